/*
 * Turns a notice number into a localization term for the label and, after a finished load,
 * refreshes the objects around it that show loaded values.
 */
#include "game/popups/result/TextLogPopup.h"

#include "engine/lang/Localization.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/boot/LoadingPopup.h"
#include "game/scenes/map/DynamicScrollList.h"
#include "game/scenes/map/SectionMap.h"
#include "game/services/LanguageManager.h"

namespace game {

std::string TextLogPopup::TermOf(int num) {
  switch (num) {
    case 0:
      return "SuccessSave";
    case 1:
      return "SuccessLoad";
    case 2:
      return "Failed Save";
    case 3:
      return "Failed Load";
    case 4:
      return "LoadDataSelect";
    case 5:
      return "NotConnectNetwork";
    default:
      return {};
  }
}

void TextLogPopup::SetString(int num) {
  std::string term = TermOf(num);
  // A number outside 0 to 5 has no term, so the label keeps its text and no refresh follows.
  if (term.empty()) return;
  if (_localization) _localization->SetTerm(term);
  if (num != 1) return;
  // A finished cloud load: the busy spinner goes, and what shows the loaded
  // values is brought up to date.
  if (engine::Object* parent = GetObject().Parent()) {
    for (engine::Object* sibling : parent->Children()) {
      // The parent's children include this popup, which is passed over like any destroyed sibling;
      // the search ends at the first spinner.
      if (sibling == &GetObject() || sibling->IsDestroyed()) continue;
      if (auto* spinner = sibling->GetComponent<LoadingPopup>()) {
        spinner->OffPopupSetting();
        break;
      }
    }
  }
  // Each target is looked up and tested on its own, so one that is absent does not hold back the
  // others.
  if (PopupManager* manager = Manager()) manager->GoldFix();
  if (LanguageManager* languages = LanguageManager::GetInstance()) languages->Init();
  if (DynamicScrollList* map = GetWorld().FindObjectOfType<DynamicScrollList>()) map->ResettingButton();
  if (auto* sections = GetWorld().FindObjectOfType<DynamicScrollList_Wobbleton>()) sections->ResettingButton();
}

}  // namespace game
