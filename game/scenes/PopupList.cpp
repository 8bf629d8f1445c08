#include "game/scenes/PopupList.h"

namespace game {
namespace {

const char* const kSlotNames[kPopupSlotCount] = {
    "Popup_Shop_Main",
    "Popup_Shop_Play",
    "Popup_Setup_AOS",
    "Popup_Setup_IOS",
    "Popup_Tutorial",
    "Popup_MiniTutorial",
    "Popup_Language",
    "Popup_MoreGame",
    "Popup_StageInfo",
    "Popup_PrivacyPolicy_KR",
    "Popup_PrivacyPolicy_EU",
    "Popup_DailyBonus",
    "Popup_Rate_Us",
    "Popup_GamePause",
    "Popup_Packages",
    "Popup_ItemReinForce",
    "Popup_ReinForceLog",
    "Popup_MissionGuid",
    "Popup_BuyToRemainMove",
    "Popup_MoveWarring",
    "Popup_RemainMovePlus",
    "Popup_ImpossibleMission",
    "Popup_MissionFail",
    "Popup_CongratulationClear",
    "Popup_CongratulationClear_2",
    "Popup_MissionClear",
    "Popup_Combo_Nice",
    "Popup_Combo_Perfect",
    "Popup_Combo_Fantastic",
    "Popup_Shuffle",
    "Popup_ItemUse",
    "Popup_ItemBuy",
    "Popup_StarChestOpen",
    "GetCoin",
    "Popup_GetStarAnimation",
    "Popup_Loading",
    "Popup_TextLog",
    "Popup_LoadQuestion",
    "Popup_LoadingTutorial",
    "Popup_WeeklyBonus",
    "Popup_Roulette",
    "Pop_GameExit",
    "Pop_RewardExcption",
    "Popup_NotRewardedAds",
};

const engine::Template kEmpty{};

}  // namespace

const char* PopupList::SlotName(EPopup slot) {
  int i = static_cast<int>(slot);
  return i >= 0 && i < kPopupSlotCount ? kSlotNames[i] : "";
}

EPopup PopupList::SlotOf(const std::string& name) {
  for (int i = 0; i < kPopupSlotCount; ++i)
    if (name == kSlotNames[i]) return static_cast<EPopup>(i);
  return EPopup::LAST;
}

void PopupList::Set(EPopup slot, engine::Template recipe) {
  int i = static_cast<int>(slot);
  if (i < 0 || i >= kPopupSlotCount) return;
  slots_[i] = std::move(recipe);
}

const engine::Template& PopupList::Get(EPopup slot) const {
  int i = static_cast<int>(slot);
  return i >= 0 && i < kPopupSlotCount ? slots_[i] : kEmpty;
}

bool PopupList::Has(EPopup slot) const { return static_cast<bool>(Get(slot)); }

}  // namespace game
