#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/sequence/Sequence.h"
#include "game/scenes/Singleton.h"
#include "platform/ads/AdUnit.h"

namespace engine {
class World;
}

namespace game {

// The rewarded-video placements.
enum class ERewardType { MAIN = 0, PLAY = 1, MOVE = 2, RESULT = 3, ROULETTE = 4, SHOP = 5, CONTINUE = 6 };

// Shows the game's advertisements for the whole run: the top banner, the
// rectangle of the exit popup, three interstitials between stages and the
// rewarded videos. The no-ads product silences banners and interstitials;
// rewarded videos stay.
class AdsManager : public Singleton<AdsManager> {
 public:
  using Banner = platform::ads::Banner;
  using Interstitial = platform::ads::Interstitial;
  using RewardedVideo = platform::ads::RewardedVideo;

  static constexpr float kRewardCheckInterval = 0.5f;
  static constexpr int kClearStageFrom = 5;

  // Adds the manager, which survives scene loads, and gives the boot its
  // advertising step.
  static AdsManager* Create(engine::World& world);

  std::unique_ptr<Banner> _admobBanner;
  std::unique_ptr<Banner> _admobEndBanner;
  std::unique_ptr<Interstitial> _adMobInterstitial;
  std::unique_ptr<Interstitial> _adMobStageInterstitial;
  std::unique_ptr<Interstitial> _adMobContinueStageInterstitial;
  std::unique_ptr<RewardedVideo> mainRewardedAd;
  std::unique_ptr<RewardedVideo> rouletteRewardedAd;
  std::unique_ptr<RewardedVideo> shopRewardedAd;
  std::unique_ptr<RewardedVideo> inGamePlayMoveRewardedAd;
  std::unique_ptr<RewardedVideo> inGameResultRewardedAd;
  // The slot of PLAY: never created.
  std::unique_ptr<RewardedVideo> inGamePlayItemRewardedAd;
  std::function<void(bool)> onVideoRewarded;

  int ClearBannerCount = 0;
  int ContinueCount = 0;

  bool IsInitialised() const { return initialised_; }
  bool IsBannerShow() const { return _isBannerShow; }
  bool IsBannerEndShow() const { return _isBannerEndShow; }
  // Set by the kit's reward report until the main thread has paid it.
  bool IsRewardVideoShown() const;

  void InitAds();
  void ShowBanner();
  void HideBanner();
  void ShowEndBanner();
  void HideEndBanner();
  // Each interstitial slot, by the member it lives in.
  void ShowInterstitialAds(std::unique_ptr<Interstitial>& interstitial);
  void ShowClearStage();
  void ShowContinueStage();
  bool IsNewVideoLoaded(ERewardType type) const;
  void ShowNewRewardVideo(std::function<void(bool)> callback, ERewardType type);
  void LoadRewardAds();

  // The video slot of a type, or nullptr (PLAY, MOVE, anything else).
  std::unique_ptr<RewardedVideo>* SlotOf(ERewardType type);
  const std::unique_ptr<RewardedVideo>* SlotOf(ERewardType type) const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Sequence RewardCheck();
  void PayReward();
  void CreateInterstitial(std::unique_ptr<Interstitial>& slot, const std::string& unit);
  void CreateRewarded(std::unique_ptr<RewardedVideo>& slot, const std::string& unit);
  std::unique_ptr<Banner> CreateBanner(const std::string& unit, platform::ads::BannerSize size,
                                       platform::ads::BannerEdge edge, bool top);
  void ApplyBannerWish(bool top);
  void AdInFront(bool inFront);
  static bool AdsFree();

  mutable std::mutex threadLock;
  bool _isRewardVideoShown = false;  // guarded by threadLock
  bool reloadAsked_ = false;         // guarded by threadLock
  std::string earnedNote_;           // guarded by threadLock
  bool _isBannerShow = false;
  bool _isBannerEndShow = false;
  bool initialised_ = false;
};

// The house advertisement shown in every placement: one of the maker's
// other games, picked at random.
platform::ads::Creative CrossPromotionCreative();

}  // namespace game
