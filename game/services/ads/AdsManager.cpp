/*
 * Runs the advertising units from creation to reward. InitAds starts the kit once and creates the
 * banners, interstitials and videos, each wired with callbacks before it loads. Banners follow a
 * remembered wish, so one that loads late still ends up shown or hidden correctly. For a reward,
 * ShowNewRewardVideo keeps the requester's callback, the kit's report sets flags under threadLock,
 * and the RewardCheck sequence polls them so that PayReward can run the callback on the main
 * thread.
 */
#include "game/services/ads/AdsManager.h"

#include <cctype>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/lang/Localization.h"
#include "engine/util/Log.h"
#include "game/economy/OtherGame.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/SoundManager.h"
#include "game/scenes/boot/LoadManager.h"
#include "game/services/ads/Config.h"
#include "game/stage/StageStatus.h"

namespace game {
namespace {

constexpr const char* kHousePicture = "art/ui/map/frame_more_games.svg";

// Keeps the first character and lowers the rest, so "SPACE RUN" becomes "Space run". The cast to
// unsigned char is needed because tolower is undefined for negative values.
std::string Titled(const char* name) {
  std::string s(name);
  for (size_t i = 1; i < s.size(); ++i)
    s[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
  return s;
}

}  // namespace

platform::ads::Creative CrossPromotionCreative() {
  // Turn about rather than at random: showing an advertisement must not
  // move the game's own random sequence.
  static size_t next = 0;
  std::vector<OtherGame> games = OtherGames();
  std::string body = engine::Localization::GetTerm("Ads_HouseBody");
  // This return also protects the modulo below from dividing by zero.
  if (games.empty()) return {kHousePicture, "Paddle Nova", body};
  // With three games the calls give 0, 1, 2, 0 and so on. The counter is shared by all placements,
  // so units created one after another advertise different games when there is more than one.
  const OtherGame& game = games[next++ % games.size()];
  return {game.sprite.empty() ? kHousePicture : game.sprite, Titled(OtherGameName(game.gameID)), body};
}

AdsManager* AdsManager::Create(engine::World& world) {
  engine::Object* holder = world.CreateObject("AdsManager");
  holder->SetDontDestroyOnLoad(true);
  auto* manager = holder->AddComponent<AdsManager>();
  // The boot step looks the manager up when it runs instead of capturing it, so it does nothing if
  // there is no manager by then.
  BootServices::Installed().InitAds = [] {
    if (AdsManager* ads = AdsManager::GetInstance()) ads->InitAds();
  };
  return manager;
}

// Polling starts before InitAds; until a video reports a reward, each check finds the flags clear
// and does nothing.
void AdsManager::Awake() { StartSequence(RewardCheck()); }

void AdsManager::OnDestroy() {
  // The units go while the world still holds what they show.
  for (auto* banner : {&_admobBanner, &_admobEndBanner}) banner->reset();
  for (auto* ad : {&_adMobInterstitial, &_adMobStageInterstitial, &_adMobContinueStageInterstitial})
    ad->reset();
  for (auto* video : {&mainRewardedAd, &rouletteRewardedAd, &shopRewardedAd, &inGamePlayMoveRewardedAd,
                      &inGameResultRewardedAd, &inGamePlayItemRewardedAd})
    video->reset();
  // Dropping the callback also releases whatever the requester captured in it.
  onVideoRewarded = nullptr;
}

bool AdsManager::AdsFree() {
  PlayerData* data = PlayerData::GetInstance();
  return data && data->IsAdsFree();
}

bool AdsManager::IsRewardVideoShown() const {
  std::lock_guard<std::mutex> lock(threadLock);
  return _isRewardVideoShown;
}

void AdsManager::InitAds() {
  // A repeated boot step must not start the kit or replace the units a second time.
  if (initialised_) return;
  initialised_ = true;
  platform::ads::AdKit::Start(Config::Admob_ID);
  // A phone's kit would also pause the game behind an advertisement; here
  // the overlay swallows the touches and the music goes quiet instead.
  _admobBanner = CreateBanner(Config::TopBanner, platform::ads::BannerSize::Standard,
                              platform::ads::BannerEdge::Top, true);
  // An ads-free player gets no end banner at all, while the top one is still created and
  // ApplyBannerWish keeps it hidden.
  if (!AdsFree())
    _admobEndBanner = CreateBanner(Config::Admob_Banner_End, platform::ads::BannerSize::MediumRectangle,
                                   platform::ads::BannerEdge::Bottom, false);
  CreateInterstitial(_adMobInterstitial, Config::Admob_FrontBanner_Play);
  CreateInterstitial(_adMobStageInterstitial, Config::Admob_FrontBanner_Stage);
  CreateInterstitial(_adMobContinueStageInterstitial, Config::Admob_FrontBanner_ContinueStage);
  LoadRewardAds();
}

std::unique_ptr<platform::ads::Banner> AdsManager::CreateBanner(const std::string& unit,
                                                                platform::ads::BannerSize size,
                                                                platform::ads::BannerEdge edge, bool top) {
  auto banner = std::make_unique<Banner>(unit, size, edge);
  banner->SetCreative(CrossPromotionCreative());
  // A loaded banner shows itself; the wish of the moment decides.
  banner->OnLoaded = [this, top] { ApplyBannerWish(top); };
  banner->OnOpening = [] { engine::LogDebug("AdmobBanner_OnAdOpening event received"); };
  banner->OnFailedToLoad = [](const std::string& message) {
    engine::LogDebug("AdmobBanner_OnAdFailedToLoad event received with message : ", message);
  };
  banner->Load();
  return banner;
}

// Called when a banner finishes loading. It reads the wish at that moment, so a HideBanner made
// during loading wins over the earlier ShowBanner.
void AdsManager::ApplyBannerWish(bool top) {
  Banner* banner = top ? _admobBanner.get() : _admobEndBanner.get();
  if (!banner) return;
  bool wanted = (top ? _isBannerShow : _isBannerEndShow) && !AdsFree();
  if (wanted)
    banner->Show();
  else
    banner->Hide();
}

void AdsManager::ShowBanner() {
  if (AdsFree()) return;
  // The wish is recorded even when the banner doesn't exist yet; its OnLoaded handler picks it up
  // later.
  _isBannerShow = true;
  if (_admobBanner) _admobBanner->Show();
}

void AdsManager::HideBanner() {
  _isBannerShow = false;
  if (_admobBanner) _admobBanner->Hide();
}

void AdsManager::ShowEndBanner() {
  if (AdsFree()) return;
  _isBannerEndShow = true;
  if (_admobEndBanner) _admobEndBanner->Show();
}

void AdsManager::HideEndBanner() {
  _isBannerEndShow = false;
  if (_admobEndBanner) _admobEndBanner->Hide();
}

void AdsManager::AdInFront(bool inFront) {
  if (SoundManager* sound = SoundManager::GetInstance()) sound->IsAdsTime = inFront;
}

// The slot must be a member that outlives its ad, because the close handler keeps the slot's
// address. Without a network the slot keeps whatever it held.
void AdsManager::CreateInterstitial(std::unique_ptr<Interstitial>& slot, const std::string& unit) {
  if (!engine::Device::IsNetworkReachable()) return;
  if (slot) slot->Destroy();
  slot = std::make_unique<Interstitial>(unit);
  slot->SetCreative(CrossPromotionCreative());
  slot->OnOpening = [this] { AdInFront(true); };
  // The next one is fetched as soon as this one is closed.
  std::unique_ptr<Interstitial>* where = &slot;
  slot->OnClosed = [this, where, unit] {
    AdInFront(false);
    CreateInterstitial(*where, unit);
  };
  slot->Load();
}

void AdsManager::ShowInterstitialAds(std::unique_ptr<Interstitial>& interstitial) {
  // An ad that isn't ready is skipped without waiting, so the caller can carry on at once.
  if (!interstitial || !interstitial->IsLoaded() || AdsFree()) return;
  interstitial->Show();
}

void AdsManager::ShowClearStage() {
  PlayerData* data = PlayerData::GetInstance();
  int reached = data ? data->PresentLevel() : 0;
  int stage = StageStatus::StageNumber;
  // Both the furthest level and the stage being left must be at least 5; earlier stages don't
  // count towards an ad.
  if (reached < kClearStageFrom || stage < kClearStageFrom) return;
  ++ClearBannerCount;
  // Leaving stage 6 always shows one.
  if (stage == 6) ++ClearBannerCount;
  if (ClearBannerCount < 2) return;
  // The count restarts before the attempt, so an ad that isn't loaded is passed over rather than
  // tried again next stage.
  ClearBannerCount = 0;
  ShowInterstitialAds(_adMobInterstitial);
}

// Every second continue asks for an ad, by a count separate from the one for cleared stages.
void AdsManager::ShowContinueStage() {
  ++ContinueCount;
  if (ContinueCount < 2) return;
  ContinueCount = 0;
  ShowInterstitialAds(_adMobContinueStageInterstitial);
}

std::unique_ptr<platform::ads::RewardedVideo>* AdsManager::SlotOf(ERewardType type) {
  switch (type) {
    case ERewardType::MAIN:
      return &mainRewardedAd;
    case ERewardType::PLAY:
      return &inGamePlayItemRewardedAd;
    case ERewardType::RESULT:
      return &inGameResultRewardedAd;
    case ERewardType::ROULETTE:
      return &rouletteRewardedAd;
    case ERewardType::SHOP:
      return &shopRewardedAd;
    case ERewardType::CONTINUE:
      return &inGamePlayMoveRewardedAd;
    // MOVE has no slot, so a request for it is answered as a video that isn't available.
    default:
      return nullptr;
  }
}

const std::unique_ptr<platform::ads::RewardedVideo>* AdsManager::SlotOf(ERewardType type) const {
  // Sharing one switch keeps both overloads in agreement; the cast only finds the slot and changes
  // nothing.
  return const_cast<AdsManager*>(this)->SlotOf(type);
}

bool AdsManager::IsNewVideoLoaded(ERewardType type) const {
  const std::unique_ptr<RewardedVideo>* slot = SlotOf(type);
  return slot && *slot && (*slot)->IsLoaded();
}

// Either a loaded video is shown and the callback waits for the reward, or the callback gets false
// at once and missing videos are requested for a later try. Closing a video early sends no false.
void AdsManager::ShowNewRewardVideo(std::function<void(bool)> callback, ERewardType type) {
  onVideoRewarded = callback;
  std::unique_ptr<RewardedVideo>* slot = SlotOf(type);
  if (slot && *slot && (*slot)->IsLoaded()) {
    (*slot)->Show();
    return;
  }
  LoadRewardAds();
  if (callback) callback(false);
}

void AdsManager::LoadRewardAds() {
  struct Row {
    std::unique_ptr<RewardedVideo>* slot;
    const std::string* unit;
  };
  // The slot for PLAY isn't in this table, so loading never fills it.
  const Row rows[] = {{&mainRewardedAd, &Config::Admob_Reward_Main},
                      {&rouletteRewardedAd, &Config::Admob_Reward_Roulette},
                      {&shopRewardedAd, &Config::Admob_Reward_Shop},
                      {&inGamePlayMoveRewardedAd, &Config::Admob_Reward_AdsContinue},
                      {&inGameResultRewardedAd, &Config::Admob_Reward_Result}};
  for (const Row& row : rows) {
    RewardedVideo* video = row.slot->get();
    // A video on screen or still on its way is left to finish.
    if (video && (video->IsLoaded() || video->IsLoading() || video->IsShowing())) continue;
    CreateRewarded(*row.slot, *row.unit);
  }
}

void AdsManager::CreateRewarded(std::unique_ptr<RewardedVideo>& slot, const std::string& unit) {
  if (slot) slot->Destroy();
  slot = std::make_unique<RewardedVideo>(unit);
  slot->SetCreative(CrossPromotionCreative());
  slot->OnLoaded = [] { engine::LogDebug("HandleRewardedAdLoaded event received"); };
  slot->OnFailedToLoad = [](const std::string& message) {
    engine::LogDebug("HandleRewardedAdFailedToLoad event received with message : ", message);
  };
  slot->OnOpening = [this] { AdInFront(true); };
  // Any thread: only the flag, under the lock; the main thread does the rest.
  slot->OnEarned = [this](const platform::ads::RewardGrant& grant) {
    // PayReward takes these same fields on another thread, so the flags and the note must change
    // together under the lock.
    std::lock_guard<std::mutex> lock(threadLock);
    _isRewardVideoShown = true;
    reloadAsked_ = true;
    earnedNote_ = std::to_string(grant.amount) + " " + grant.type;
  };
  slot->OnClosed = [this] {
    engine::LogDebug("HandleRewardedAdClosed event received");
    AdInFront(false);
    LoadRewardAds();
  };
  slot->Load();
}

engine::Sequence AdsManager::RewardCheck() {
  for (;;) {
    // Real seconds keep the checks going when game time is stopped. A reward is paid up to about
    // half a second after it is reported.
    co_await engine::WaitRealSeconds(kRewardCheckInterval);
    PayReward();
  }
}

void AdsManager::PayReward() {
  bool pay = false;
  bool reload = false;
  std::string note;
  {
    // The fields are taken and cleared in one locked step, so a reward is paid once and a report
    // arriving later waits for the next check. The work happens after unlocking: a callback that
    // calls IsRewardVideoShown would otherwise block on a mutex its own thread holds.
    std::lock_guard<std::mutex> lock(threadLock);
    pay = _isRewardVideoShown;
    _isRewardVideoShown = false;
    reload = reloadAsked_;
    reloadAsked_ = false;
    note = std::move(earnedNote_);
    earnedNote_.clear();
  }
  if (!note.empty()) engine::LogDebug("HandleRewardedAdRewarded event received for ", note);
  // Reloading comes before the callback, so new videos are already on their way if the requester
  // asks for another.
  if (reload) LoadRewardAds();
  if (pay && onVideoRewarded) {
    // Copied: the requester may ask for the next video from inside.
    auto callback = onVideoRewarded;
    callback(true);
  }
}

}  // namespace game
