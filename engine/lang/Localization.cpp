/*
 * Keeps one process-wide table of terms with their texts by language, and redraws labels when it
 * changes. Queries about terms or languages read the packaged table on first need, and a load
 * builds a complete new table before swapping it in. The revision number joins the two halves:
 * loads, clears and language switches raise it, and a label showing a term compares it in
 * LateUpdate with the number noted at its last draw.
 */
#include "engine/lang/Localization.h"

#include <nlohmann/json.hpp>

#include "engine/render/Graphic.h"
#include "engine/util/Log.h"
#include "engine/util/Resources.h"

namespace engine {
namespace {

struct Tables {
  std::vector<std::string> languages;
  std::map<std::string, std::map<std::string, std::string>> terms;  // term -> language -> text
  std::string current = Localization::kFallbackLanguage;
  // Starts above a label's initial shownRevision_ of 0, so a term label that has never drawn
  // counts as out of date.
  unsigned long long revision = 1;
  bool loaded = false;
  bool triedDefault = false;  // the packaged table is read on first use
};

Tables& TermTables() {
  static Tables t;
  return t;
}

}  // namespace

// The packaged table is read the first time anything asks about terms or
// languages, so a language chosen before the first label draws still counts.
static void EnsureLoaded() {
  Tables& s = TermTables();
  // With no content folder set yet the one attempt is not used up, so a later query tries again. A
  // table already loaded from text is not replaced by the packaged one.
  if (s.loaded || s.triedDefault || Resources::ContentDir().empty()) return;
  // Set before the load, so a missing or malformed file is read and logged once instead of on
  // every lookup.
  s.triedDefault = true;
  std::string error;
  if (!Localization::LoadDefault(&error)) LogWarning(error);
}

bool Localization::LoadFromText(const std::string& text, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  // With exceptions turned off, bad JSON comes back as a discarded value, tested next.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return fail("the term table is not a JSON object");
  if (!doc.contains("languages") || !doc["languages"].is_array())
    return fail("the term table has no \"languages\" list");
  if (!doc.contains("terms") || !doc["terms"].is_object())
    return fail("the term table has no \"terms\" object");
  // Filled apart from the live table, so each early return below leaves the live one untouched.
  Tables next;
  for (const auto& l : doc["languages"]) {
    if (!l.is_string() || l.get<std::string>().empty()) return fail("a language code is not a text");
    next.languages.push_back(l.get<std::string>());
  }
  for (auto it = doc["terms"].begin(); it != doc["terms"].end(); ++it) {
    if (!it.value().is_object()) return fail("term \"" + it.key() + "\" is not an object of texts");
    // Creates the row even when the term lists no texts: HasTerm then says true, while GetTerm
    // falls through to the term itself.
    auto& row = next.terms[it.key()];
    for (auto col = it.value().begin(); col != it.value().end(); ++col) {
      if (!col.value().is_string())
        return fail("term \"" + it.key() + "\" has a non-text entry for \"" + col.key() + "\"");
      bool known = false;
      for (const auto& l : next.languages) known = known || l == col.key();
      if (!known) return fail("term \"" + it.key() + "\" uses the undeclared language \"" + col.key() + "\"");
      row[col.key()] = col.value().get<std::string>();
    }
  }
  Tables& state = TermTables();
  // The chosen language survives a reload only if the new list still declares it: with "ko"
  // current, a list of "en" and "ja" switches back to "en".
  next.current = state.current;
  bool keep = false;
  for (const auto& l : next.languages) keep = keep || l == next.current;
  if (!keep) next.current = kFallbackLanguage;
  // Counted on from the live table, since a fresh Tables starts at 1 and labels drawn at that
  // number would miss the change.
  next.revision = state.revision + 1;
  next.loaded = true;
  state = std::move(next);
  return true;
}

bool Localization::LoadDefault(std::string* error) {
  auto text = Resources::LoadText(kDefaultTable);
  if (!text) {
    if (error) *error = std::string("no term table at ") + Resources::PathOf(kDefaultTable);
    return false;
  }
  return LoadFromText(*text, error);
}

// Carries the revision across the reset, so 5 becomes 6 and not 1. The language returns to the
// fallback and both load flags drop, so the next query may read the packaged table again.
void Localization::Clear() {
  unsigned long long rev = TermTables().revision + 1;
  TermTables() = Tables{};
  TermTables().revision = rev;
}

bool Localization::IsLoaded() { return TermTables().loaded; }
const std::vector<std::string>& Localization::Languages() {
  EnsureLoaded();
  return TermTables().languages;
}

bool Localization::HasLanguage(const std::string& code) {
  EnsureLoaded();
  for (const auto& l : TermTables().languages)
    if (l == code) return true;
  return false;
}

const std::string& Localization::CurrentLanguage() { return TermTables().current; }

bool Localization::SetLanguage(const std::string& code) {
  if (!HasLanguage(code)) {
    LogWarning("language \"", code, "\" has no term column; keeping \"", TermTables().current, "\"");
    return false;
  }
  // Choosing the language already shown leaves the revision alone and so causes no redraws.
  if (TermTables().current != code) {
    TermTables().current = code;
    ++TermTables().revision;
  }
  return true;
}

unsigned long long Localization::Revision() { return TermTables().revision; }

bool Localization::HasTerm(const std::string& term) {
  EnsureLoaded();
  return TermTables().terms.count(term) > 0;
}

std::string Localization::GetTerm(const std::string& term) { return GetTerm(term, TermTables().current); }

std::string Localization::GetTerm(const std::string& term, const std::string& language) {
  EnsureLoaded();
  const Tables& s = TermTables();
  auto row = s.terms.find(term);
  if (row == s.terms.end()) {
    Log::Once(LogLevel::Warning, "term." + term, "no text for the term \"" + term + "\"");
    return term;
  }
  auto cell = row->second.find(language);
  // An empty text counts as missing, so a blank cell also falls back.
  if (cell != row->second.end() && !cell->second.empty()) return cell->second;
  cell = row->second.find(kFallbackLanguage);
  if (cell != row->second.end() && !cell->second.empty()) return cell->second;
  Log::Once(LogLevel::Warning, "term." + term + "." + language,
            "the term \"" + term + "\" has no text in \"" + language + "\"");
  return term;
}

void LocalizedText::SetTerm(std::string term) {
  term_ = std::move(term);
  isTerm_ = true;
  Redraw();
}

void LocalizedText::SetPlainText(std::string text) {
  plain_ = std::move(text);
  isTerm_ = false;
  term_.clear();
  Redraw();
}

void LocalizedText::Redraw() {
  // Noted before GetTerm, whose first-use load can raise the revision; the label then draws once
  // more in LateUpdate. Noting it before the null check keeps an object without a Text from
  // searching for one every frame.
  shownRevision_ = Localization::Revision();
  Text* label = GetComponent<Text>();
  if (!label) return;
  if (isTerm_)
    label->SetText(Localization::GetTerm(term_));
  else if (!plain_.empty())
    label->SetText(plain_);
}

void LocalizedText::Awake() {
  // A label with no term set is left alone, so text already on its Text stays.
  if (isTerm_) Redraw();
}

void LocalizedText::LateUpdate() {
  if (isTerm_ && shownRevision_ != Localization::Revision()) Redraw();
}

}  // namespace engine
