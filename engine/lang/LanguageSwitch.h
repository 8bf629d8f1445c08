#pragma once

#include <string>

namespace engine {

// The localisation layer's language switch: a language is named, then
// applied. Names are the layer's English language names ("French",
// "Japanese", ...); both spellings of the two Chinese scripts are known
// ("ChineseSimplified" and "Chinese (SW)", "ChineseTraditional" and
// "Chinese (TW)").
class LanguageSwitch {
 public:
  const std::string& LanguageName() const { return name_; }
  void SetLanguageName(std::string name) { name_ = std::move(name); }
  // Shows every term in the named language and picks its fonts; a name the
  // layer does not know, or whose language the table lacks, changes
  // nothing and returns false (logged).
  bool Apply() const;

  // The table's code of a language name ("Chinese (SW)" -> "zh-Hans"), or
  // "" for an unknown name.
  static std::string CodeOfName(const std::string& name);

 private:
  std::string name_;
};

}  // namespace engine
