/*
 * Signs the player in and out of the game services and reports stages and stars. A sign-in answer
 * goes through LoginCallbackGPGS, which updates bLogin_, the saved-games switch and the player's
 * stored choice, before the caller's own callback hears it. UpdateRecord sends the stage score and
 * then walks both achievement ladders. The two Show methods report first, then open their screen
 * at once or after a sign-in.
 */
#include "game/services/gpgs/GpgsManager.h"

#include "engine/core/World.h"
#include "engine/lang/Localization.h"
#include "engine/util/Log.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/boot/LoadManager.h"
#include "game/services/gpgs/GPGSIds.h"
#include "game/stage/StageStatus.h"
#include "platform/games/GameServices.h"
#include "platform/saves/SavedGames.h"

namespace game {
namespace {

using platform::games::GameServices;

std::string WithNumber(const std::string& term, int num) {
  std::string text = engine::Localization::GetTerm(term);
  // Only the first mark is replaced, and 3 is its length: "Reach {0}" with 50 gives "Reach 50". A
  // text without the mark comes back unchanged.
  auto at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, std::to_string(num));
  return text;
}

}  // namespace

GpgsManager* GpgsManager::Create(engine::World& world) {
  engine::Object* holder = world.CreateObject("GpgsManager");
  holder->SetDontDestroyOnLoad(true);
  auto* manager = holder->AddComponent<GpgsManager>();
  BootServices::Installed().InitGPGS = [] {
    // The instance is looked up when the boot runs this step, so nothing happens if the manager is
    // gone by then.
    if (GpgsManager* gpgs = GpgsManager::GetInstance()) gpgs->InitGPGS();
  };
  return manager;
}

// Takes exact thresholds only: 100 has an identifier, 99 and 101 have none. The ladders therefore
// pass their steps here, not the player's number.
std::optional<std::string> GpgsManager::SetAchievementString(int num) {
  switch (num) {
    case 10:
      return GPGSIds::achievement_achieved_10_stage;
    case 50:
      return GPGSIds::achievement_achieved_50_stage;
    case 100:
      return GPGSIds::achievement_achieved_100_stage;
    case 300:
      return GPGSIds::achievement_achieved_300_stage;
    case 500:
      return GPGSIds::achievement_achieved_500_stage;
    case 700:
      return GPGSIds::achievement_achieved_700_stage;
    case 1000:
      return GPGSIds::achievement_achieved_1000_stage;
    default:
      return std::nullopt;
  }
}

std::optional<std::string> GpgsManager::SetAchievementStarString(int num) {
  switch (num) {
    case 100:
      return GPGSIds::achievement_collect_100_stars;
    case 300:
      return GPGSIds::achievement_collect_300_stars;
    case 500:
      return GPGSIds::achievement_collect_500_stars;
    case 700:
      return GPGSIds::achievement_collect_700_stars;
    case 900:
      return GPGSIds::achievement_collect_900_stars;
    case 1000:
      return GPGSIds::achievement_collect_1000_stars;
    case 3000:
      return GPGSIds::achievement_collect_3000_stars;
    case 5000:
      return GPGSIds::achievement_collect_5000_stars;
    default:
      return std::nullopt;
  }
}

// Rebuilds the whole list at each call. Signing in and opening a platform screen call it again, so
// a language change during the run is taken up.
void GpgsManager::ConfigurePlatform() {
  // The titles follow the player's language of the moment.
  std::vector<platform::games::AchievementInfo> achievements;
  for (int n : kStageThresholds)
    if (auto id = SetAchievementString(n))
      achievements.push_back({*id, WithNumber("GS_AchvStageTitle", n), WithNumber("GS_AchvStageText", n)});
  for (int n : kStarThresholds)
    if (auto id = SetAchievementStarString(n))
      achievements.push_back({*id, WithNumber("GS_AchvStarsTitle", n), WithNumber("GS_AchvStarsText", n)});
  GameServices::Configure(std::move(achievements), {{GPGSIds::leaderboard_the_best_score,
                                                     engine::Localization::GetTerm("GS_BoardBestStage")}});
}

void GpgsManager::InitGPGS() {
  ConfigurePlatform();
  GameServices::Activate();
  bLogin_ = GameServices::IsAuthenticated();
  platform::saves::SavedGames::SetActive(bLogin_);
  PlayerData* data = PlayerData::GetInstance();
  // Signed in already (by the device): the next start signs in again.
  if (data && bLogin_) data->SetIsGpgsLogin(true);
  // LoginGPGS returns at once for a player already signed in, so this acts only on a stored choice
  // without a present session.
  if (data && data->IsGpgsLogin()) LoginGPGS();
}

void GpgsManager::LoginGPGS(std::function<void(bool)> callBackFunction) {
  // The callback is not called in this case, so a caller that needs an answer must test for a
  // session first, as the Show methods do.
  if (GameServices::IsAuthenticated()) return;
  ConfigurePlatform();
  GameServices::Activate();
  engine::LogDebug("saved games enabled, debug log off config");
  // The answer may come after the manager is gone; the caller's callback is still called then.
  engine::Ref<GpgsManager> self(this);
  GameServices::Authenticate([self, callBackFunction](bool result) {
    if (GpgsManager* manager = self.get()) manager->LoginCallbackGPGS(result);
    if (callBackFunction) callBackFunction(result);
  });
}

void GpgsManager::LoginCallbackGPGS(bool result) {
  if (PlayerData* data = PlayerData::GetInstance()) data->SetIsGpgsLogin(result);
  // A sign-in made during the run counts at once: the leaderboard gets the
  // player's highest stage whenever the player is signed in.
  bLogin_ = result;
  platform::saves::SavedGames::SetActive(result);
  if (result) {
    engine::LogInfo("game services: signed in as ", GameServices::PlayerName());
    // Must come after bLogin_ is set, because ReportHighStage returns while it is false.
    if (PlayerData* data = PlayerData::GetInstance()) ReportHighStage(data->PresentLevel());
  } else {
    engine::LogInfo("game services: sign-in failed or refused");
  }
}

void GpgsManager::LogoutGPGS() {
  if (!GameServices::IsAuthenticated()) return;
  GameServices::SignOut();
  bLogin_ = false;
  platform::saves::SavedGames::SetActive(false);
  // Clears the stored choice, or the next InitGPGS would sign the player in again.
  if (PlayerData* data = PlayerData::GetInstance()) data->SetIsGpgsLogin(false);
}

std::optional<std::string> GpgsManager::GetNameGPGS() const {
  if (!GameServices::IsAuthenticated()) return std::nullopt;
  return GameServices::PlayerName();
}

void GpgsManager::ReportHighStage(int stage) {
  if (!bLogin_) return;
  // Noted before the call, so the log tells what was sent, not what the platform accepted.
  reported_.push_back("leaderboard " + std::to_string(stage));
  GameServices::PostScore(GPGSIds::leaderboard_the_best_score, stage);
}

void GpgsManager::UpdateRecord() {
  int n = StageStatus::StageNumber;
  ReportHighStage(n);
  Achievements(n);
  // Adds up the stars of levels 1 to n: three levels with 3, 2 and 1 give 6. Without player data
  // the sum stays 0 and no star step is reached.
  int stars = 0;
  if (PlayerData* data = PlayerData::GetInstance())
    for (int level = 1; level <= n; ++level) stars += data->GetLevelStartCount(level);
  AchievementStar(stars);
}

// The early return relies on thresholds in ascending order. With 350 stars the steps 100 and 300
// are reported and the walk stops at 500; steps passed earlier are reported again each time.
void GpgsManager::AchievementStar(int num) {
  for (int threshold : kStarThresholds) {
    if (num < threshold) return;
    if (auto id = SetAchievementStarString(threshold)) ReportProgress(*id, 100.0);
  }
}

// The same walk over the stage steps: stage 120 reports 10, 50 and 100, then stops at 300.
void GpgsManager::Achievements(int num) {
  for (int threshold : kStageThresholds) {
    if (num < threshold) return;
    if (auto id = SetAchievementString(threshold)) ReportProgress(*id, 100.0);
  }
}

// Unlike ReportHighStage this does not test bLogin_, so attempts made while signed out are logged
// too.
void GpgsManager::ReportProgress(const std::string& name, double) {
  // Fire and forget; the platform answers false while signed out.
  reported_.push_back("achievement " + name);
  GameServices::ReportProgress(name, 100.0);
}

void GpgsManager::LeaderboardCallback(bool result) {
  bLogin_ = result;
  if (result) GameServices::ShowLeaderboard(GPGSIds::leaderboard_the_best_score);
}

void GpgsManager::AchievementCallback(bool result) {
  bLogin_ = result;
  if (result) GameServices::ShowAchievements();
}

void GpgsManager::ShowLeaderboardUI() {
  // Takes up a session that bLogin_ does not know of yet; this must come before UpdateRecord, or
  // the score would be held back.
  if (GameServices::IsAuthenticated()) bLogin_ = true;
  UpdateRecord();
  ConfigurePlatform();
  // Both are tested because bLogin_ can stay true after the platform's session has ended; the
  // player is then signed in again.
  if (bLogin_ && GameServices::IsAuthenticated()) {
    GameServices::ShowLeaderboard(GPGSIds::leaderboard_the_best_score);
    return;
  }
  engine::Ref<GpgsManager> self(this);
  // When bLogin_ was false, UpdateRecord sent no score; LoginCallbackGPGS sends the player's level
  // before this callback opens the leaderboard.
  LoginGPGS([self](bool result) {
    if (GpgsManager* manager = self.get()) manager->LeaderboardCallback(result);
  });
}

void GpgsManager::ShowAchievementUI() {
  if (GameServices::IsAuthenticated()) bLogin_ = true;
  // Reported before the screen is opened, so that steps just reached are sent first.
  UpdateRecord();
  ConfigurePlatform();
  if (bLogin_ && GameServices::IsAuthenticated()) {
    GameServices::ShowAchievements();
    return;
  }
  engine::Ref<GpgsManager> self(this);
  LoginGPGS([self](bool result) {
    if (GpgsManager* manager = self.get()) manager->AchievementCallback(result);
  });
}

}  // namespace game
