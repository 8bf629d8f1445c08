#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// Term tables of every language and the language being shown. The tables
// are one JSON file in the content folder: {"languages": ["en", "ko", ...],
// "terms": {"Term": {"en": "...", "ko": "..."}}}. A term without a text in
// the current language falls back to English, and a term not in the table
// at all shows the term itself (logged once).
class Localization {
 public:
  static constexpr const char* kDefaultTable = "lang/terms.json";
  static constexpr const char* kFallbackLanguage = "en";

  // Reads the table from text; on a malformed table nothing changes and
  // the reason goes to `error`.
  static bool LoadFromText(const std::string& text, std::string* error);
  // Reads kDefaultTable from the content folder.
  static bool LoadDefault(std::string* error);
  static void Clear();
  static bool IsLoaded();

  static const std::vector<std::string>& Languages();
  static bool HasLanguage(const std::string& code);
  static const std::string& CurrentLanguage();
  // Switches the shown language; every localised label redraws. An unknown
  // code is refused (false) and logged.
  static bool SetLanguage(const std::string& code);
  // Bumps on every switch (and reload); labels compare it to redraw.
  static unsigned long long Revision();

  static bool HasTerm(const std::string& term);
  // The text of `term` in the current language.
  static std::string GetTerm(const std::string& term);
  static std::string GetTerm(const std::string& term, const std::string& language);
};

class Text;

// Shows a term on the object's Text, redrawn when the language changes.
class LocalizedText : public Component {
 public:
  const std::string& Term() const { return term_; }
  void SetTerm(std::string term);
  // Plain text that is not a term (cleared by SetTerm).
  void SetPlainText(std::string text);
  void Redraw();

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  std::string term_;
  std::string plain_;
  bool isTerm_ = false;
  unsigned long long shownRevision_ = 0;
};

}  // namespace engine
