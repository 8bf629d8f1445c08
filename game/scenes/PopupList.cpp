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


// Where each slot's opening operation is reached: the lobby (map, title,
// settings, rewards) or a stage (its popups and notices); both for the
// popups of either.
constexpr unsigned M = PopupList::kInMainScene, G = PopupList::kInGameScene;
const unsigned kOpenedIn[kPopupSlotCount] = {
    M,      // shop of the lobby
    G,      // shop of a stage
    M,      // settings
    0,      // settings of another platform
    G,      // tutorial pages
    0,      // mini tutorial
    M,      // language, from the settings
    0,      // more games
    M | G,  // stage info: the map and the next stage or a replay
    M,      // privacy policy, at the first start and from the settings
    0,      // privacy policy of another region
    M,      // daily bonus notice
    M | G,  // rate us: the settings and the clear result
    G,      // pause
    M,      // packages, from the map
    M,      // item reinforcement
    M,      // its log
    G,      // mission guide
    G,      // continue offer
    G,      // last-ball warning
    G,      // extra-ball notice
    G,      // stage that cannot be played
    G,      // fail result
    G,      // clear ceremony
    0,      // second clear ceremony
    G,      // clear result
    G,      // combo 6
    G,      // combo 7
    G,      // combo 8 and more
    G,      // shuffle notice
    G,      // item-use notice
    M | G,  // item purchase: boosters of the stage info, items of a stage
    M | G,  // star chest: the map and the clear result
    M | G,  // coin gain
    0,      // star animation
    M,      // cloud loading, from the settings
    M | G,  // text notices
    M,      // cloud load question, from the settings
    M | G,  // loading picture of a scene change
    M,      // weekly bonus
    M,      // roulette
    M,      // exit confirmation
    M | G,  // rewarded-video note
    M | G,  // video not available
};
}  // namespace

const char* PopupList::SlotName(EPopup slot) {
  int i = static_cast<int>(slot);
  return i >= 0 && i < kPopupSlotCount ? kSlotNames[i] : "";
}

unsigned PopupList::OpenedIn(EPopup slot) {
  const int i = static_cast<int>(slot);
  return i >= 0 && i < kPopupSlotCount ? kOpenedIn[i] : 0;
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
