#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/scenes/PopupList.h"
#include "game/scenes/Singleton.h"

namespace game {

class CoinCounter;
class NotchHighlight;
struct ReinforceInformation;

// The outside pages the game links to; settings, not content.
struct OutsideLinks {
  static inline std::string SupportMail = "support@paddlenova.example";
  static inline std::string DeveloperPage = "https://store.paddlenova.example/developer?id=novaworks";
  static inline std::string PrivacyPolicy = "https://paddlenova.example/privacy";
  static inline std::string SocialPage = "https://social.paddlenova.example/novaworks";
  static inline std::string VideoChannel = "https://video.paddlenova.example/novaworks";
};

// Opens the popups of a scene as the last children of its own object (the
// popup stack), runs the back key, closes groups of popups and starts the
// changes between scenes. Templates come from the scene's PopupList; a
// template registered here by name takes precedence (scenes and tests that
// hold only a few popups use that).
class PopupManager : public Singleton<PopupManager> {
 public:
  static constexpr float kBackKeyInterval = 0.5f;

  void RegisterPopup(const std::string& name, engine::Template recipe);
  bool HasPopup(const std::string& name) const;
  // The new popup's root, or nullptr when there is no such template.
  engine::Object* OpenPopup(const std::string& name);
  engine::Object* Open(EPopup slot) { return OpenPopup(PopupList::SlotName(slot)); }

  // The stack: the popups now open, bottom first.
  std::vector<engine::Object*> Popups() const;
  engine::Object* TopPopup() const;
  // Whether a popup is the last one open on its stack.
  static bool IsTopOf(const engine::Object& popup);

  // Opened by the back key when no popup is open (may be empty).
  engine::Template BackKeyPop;
  std::vector<engine::Ref<NotchHighlight>> notchHighlights;
  engine::Ref<CoinCounter> gold;
  int notchCount = 0;
  float BackKeyDelay = kBackKeyInterval;

  bool IsStageClear() const { return _isStageClear; }
  void SetIsStageClear(bool v) { _isStageClear = v; }
  void SetisItemAnimation(bool v) { isItemAnimation_ = v; }
  bool IsItemAnimation() const { return isItemAnimation_; }

  // Back key.
  void OnBackKey();
  void DeleteExceptionPopup();

  // Closing groups of popups.
  void OnGamePause();
  void OnCongratulationClear();
  void UnLockTouch();

  // Opening.
  void OnClickShopMainButton() { Open(EPopup::Popup_Shop_Main); }
  void OnClickShopPlayButton() { Open(EPopup::Popup_Shop_Play); }
  void OnClickSetup() { Open(EPopup::Popup_Setup_AOS); }
  void OnTutorial() { Open(EPopup::Popup_Tutorial); }
  void OnClickLanguage() { Open(EPopup::Popup_Language); }
  void OnStageInfo(int StageNumber);
  void OnClickPrivacyPolicy_KR() { Open(EPopup::Popup_PrivacyPolicy_KR); }
  void OnClickDailyBonus() { Open(EPopup::Popup_DailyBonus); }
  void OnClickRateUs(int valutType);
  void OnPackagePopup() { Open(EPopup::Popup_Packages); }
  void OnReinForcePopup() { Open(EPopup::Popup_ItemReinForce); }
  void OnReinForceLog(const ReinforceInformation& reinforceInfo, int defalutPayValue, const std::string& sprite);
  engine::Object* OnClickMissionGuid(const std::vector<int>& missions);
  void OnBuyToRemainMove() { Open(EPopup::Popup_BuyToRemainMove); }
  void OnMoveWarring();
  void OnClickMovePlus(int type);
  void OnImpossibleMission() { Open(EPopup::Popup_ImpossibleMission); }
  engine::Object* OnMissionFail() { return Open(EPopup::Popup_MissionFail); }
  void OnMissionClear(int star, int GetCoin);
  void OnComboPop(int ComboCount);
  void OnShufflePop() { Open(EPopup::Popup_Shuffle); }
  void OnClickUseItem(int WhatItem);
  void OnClickBuyItem(int WhatItem);
  void OnClickStarChest() { Open(EPopup::Popup_StarChestOpen); }
  engine::Object* GetCoin(int value);
  void CallLoadingPop() { Open(EPopup::Popup_Loading); }
  void CallTextLog(int num);
  void OnClickLoadQuestion() { Open(EPopup::Popup_LoadQuestion); }
  void OnClickRoulette(bool _isDailySpin);
  engine::Object* CallWeeklyBonus();
  void ExceptionPopup();

  // Arguments handed to popups whose own set-up reads them from here.
  const std::vector<int>& GuideMissions() const { return guideMissions_; }
  int BuyItemNumber() const { return buyItemNumber_; }
  int UseItemNumber() const { return useItemNumber_; }
  int StageInfoNumber() const { return stageInfoNumber_; }
  int RateUsValueType() const { return rateUsValueType_; }
  bool RouletteDailySpin() const { return rouletteDailySpin_; }
  int ClearStars() const { return clearStars_; }
  int ClearCoins() const { return clearCoins_; }
  int CoinGainValue() const { return coinGainValue_; }

  // Scene change: the covering half, then (in the new scene) the uncovering half.
  void CallLoadingTutorialPop(const std::string& SceneName, int SceneImage);
  void CallLoadingTutorialPop();
  void OnClickStageSelectScene(const std::string& SceneName);
  void InputStageNumber(int num);

  // Coin counters.
  void GoldAdd(CoinCounter* counter);
  void GoldRemove(CoinCounter* counter);
  void GoldRefresh();
  void GoldFix();
  CoinCounter* GetGold(CoinCounter* counter) const;
  const std::vector<engine::Ref<CoinCounter>>& Golds() const { return golds_; }

  void SetNotchHighlight(bool value);

  // Outside links.
  static std::string EscapeURL(const std::string& url);
  static std::string ServiceCenterURL();
  void OnClickServiceCenter();
  void OnClickMoreGame();
  void OnClickPrivacyPolicy();
  void FaceBookLike();
  void ZembrafolkYoutubeCannel();
  void OpenAchievement();

 protected:
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  const engine::Template* FindTemplate(const std::string& name) const;
  void OpenLink(const std::string& url);

  std::map<std::string, engine::Template> popups_;
  std::vector<engine::Ref<CoinCounter>> golds_;
  engine::Ref<engine::Object> lastCheer_;
  bool _isStageClear = false;
  bool isItemAnimation_ = false;
  std::vector<int> guideMissions_;
  int buyItemNumber_ = 0;
  int useItemNumber_ = 0;
  int stageInfoNumber_ = 0;
  int rateUsValueType_ = 0;
  bool rouletteDailySpin_ = false;
  int clearStars_ = 0;
  int clearCoins_ = 0;
  int coinGainValue_ = 0;
};

}  // namespace game
