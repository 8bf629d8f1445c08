#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/scenes/Singleton.h"

namespace engine {
class World;
}

namespace game {

// Sign-in, the leaderboard of the highest stage and the two ladders of
// achievements (stages reached, stars collected) on the game-services
// platform. Survives scene loads; the boot starts it once.
class GpgsManager : public Singleton<GpgsManager> {
 public:
  // The stage ladder follows its achievements: every identifier has a step.
  static constexpr int kStageThresholds[] = {10, 50, 100, 300, 500, 700, 1000};
  static constexpr int kStarThresholds[] = {100, 300, 500, 700, 900, 1000, 3000, 5000};

  // Adds the manager and gives the boot its game-services step.
  static GpgsManager* Create(engine::World& world);

  // The identifier of a threshold's achievement, or none.
  static std::optional<std::string> SetAchievementString(int num);
  static std::optional<std::string> SetAchievementStarString(int num);

  bool bLogin() const { return bLogin_; }
  void SetbLogin(bool v) { bLogin_ = v; }

  void InitGPGS();
  // The callback, when given, hears the sign-in's answer after the manager has.
  void LoginGPGS(std::function<void(bool)> callBackFunction = {});
  void LogoutGPGS();
  std::optional<std::string> GetNameGPGS() const;
  void ReportHighStage(int stage);
  void UpdateRecord();
  void ShowLeaderboardUI();
  void ShowAchievementUI();
  void Achievements(int num);
  void AchievementStar(int num);
  void ReportProgress(const std::string& name, double progress);

  // What was reported to the platform this run, oldest first (the support log).
  const std::vector<std::string>& Reported() const { return reported_; }

 private:
  void LoginCallbackGPGS(bool result);
  void LeaderboardCallback(bool result);
  void AchievementCallback(bool result);
  static void ConfigurePlatform();

  bool bLogin_ = false;
  std::vector<std::string> reported_;
};

}  // namespace game
