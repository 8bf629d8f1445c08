/*
 * Maps an English language name to a language code and applies that code to the text fonts first,
 * then to the localization table.
 */
#include "engine/lang/LanguageSwitch.h"

#include "engine/lang/Localization.h"
#include "engine/render/Graphic.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

struct NamedLanguage {
  const char* name;
  const char* code;
};

// Several names may share a code, but each name should appear once, since the search stops at the
// first match.
constexpr NamedLanguage kNames[] = {
    {"English", "en"},
    {"French", "fr"},
    {"German", "de"},
    {"Spanish", "es"},
    {"Italian", "it"},
    {"Russian", "ru"},
    {"Portuguese", "pt"},
    {"Turkish", "tr"},
    {"Korean", "ko"},
    {"Japanese", "ja"},
    {"ChineseSimplified", "zh-Hans"},
    {"Chinese (SW)", "zh-Hans"},
    {"ChineseTraditional", "zh-Hant"},
    {"Chinese (TW)", "zh-Hant"},
    {"Indonesian", "id"},
    {"Malay", "ms"},
    {"Thai", "th"},
};

}  // namespace

std::string LanguageSwitch::CodeOfName(const std::string& name) {
  // The comparison is exact, including case: "French" gives "fr", "french" gives an empty string,
  // which Apply takes as unknown.
  for (const NamedLanguage& n : kNames)
    if (name == n.name) return n.code;
  return {};
}

bool LanguageSwitch::Apply() const {
  std::string code = CodeOfName(name_);
  if (code.empty()) {
    Log::Once(LogLevel::Warning, "lang.name." + name_, "unknown language name \"" + name_ + "\"");
    return false;
  }
  // The fonts follow even when the table lacks the language, so names in
  // their own script still draw.
  Text::SetLanguageHint(code);
  return Localization::SetLanguage(code);
}

}  // namespace engine
