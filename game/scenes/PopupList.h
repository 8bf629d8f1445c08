#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "game/scenes/Singleton.h"

namespace game {

// The templates of every popup, in the registry's fixed slot order.
enum class EPopup {
  Popup_Shop_Main = 0,
  Popup_Shop_Play,
  Popup_Setup_AOS,
  Popup_Setup_IOS,
  Popup_Tutorial,
  Popup_MiniTutorial,
  Popup_Language,
  Popup_MoreGame,
  Popup_StageInfo,
  Popup_PrivacyPolicy_KR,
  Popup_PrivacyPolicy_EU,
  Popup_DailyBonus,
  Popup_Rate_Us,
  Popup_GamePause,
  Popup_Packages,
  Popup_ItemReinForce,
  Popup_ReinForceLog,
  Popup_MissionGuid,
  Popup_BuyToRemainMove,
  Popup_MoveWarring,
  Popup_RemainMovePlus,
  Popup_ImpossibleMission,
  Popup_MissionFail,
  Popup_CongratulationClear,
  Popup_CongratulationClear_2,
  Popup_MissionClear,
  Popup_Combo_Nice,
  Popup_Combo_Perfect,
  Popup_Combo_Fantastic,
  Popup_Shuffle,
  Popup_ItemUse,
  Popup_ItemBuy,
  Popup_StarChestOpen,
  GetCoin,
  Popup_GetStarAnimation,
  Popup_Loading,
  Popup_TextLog,
  Popup_LoadQuestion,
  Popup_LoadingTutorial,
  Popup_WeeklyBonus,
  Popup_Roulette,
  Pop_GameExit,
  Pop_RewardExcption,
  Popup_NotRewardedAds,
  LAST
};

inline constexpr int kPopupSlotCount = static_cast<int>(EPopup::LAST);  // 44

// One registry per scene. A slot left empty makes its opening operation do
// nothing (the popup comes with a later part of the game).
class PopupList : public Singleton<PopupList> {
 public:
  static const char* SlotName(EPopup slot);
  // The slot of a template name, or LAST when there is none.
  static EPopup SlotOf(const std::string& name);
  // The scenes in which the game opens a slot (none for the slots no
  // operation opens): each such scene's registry must hold its template.
  static constexpr unsigned kInMainScene = 1, kInGameScene = 2;
  static unsigned OpenedIn(EPopup slot);

  void Set(EPopup slot, engine::Template recipe);
  const engine::Template& Get(EPopup slot) const;
  bool Has(EPopup slot) const;

  // Extra tutorial templates; no operation opens them.
  std::vector<engine::Template> TutorialsPopupList;

 private:
  std::array<engine::Template, kPopupSlotCount> slots_;
};

}  // namespace game
