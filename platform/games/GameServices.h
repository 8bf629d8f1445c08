#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Object;
}

// A local stand-in for a device's game-services platform: a player profile
// with a name the player types on the kit's own sign-in sheet, achievements
// (in steps or unlocked) and leaderboards, all kept in SQLite in the data
// folder, and the kit's own screens that show them. Answers come later, on
// the main thread (see platform/kit); offline, sign-in and posting fail.
namespace platform::games {

struct AchievementInfo {
  std::string id;
  std::string title;  // already in the player's language
  std::string description;
};

struct LeaderboardInfo {
  std::string id;
  std::string title;
};

struct AchievementState {
  std::string id;
  double percent = 0;  // 0..100
  bool unlocked = false;
};

struct ScoreEntry {
  std::string player;
  int64_t score = 0;
};

class GameServices {
 public:
  static constexpr size_t kMaxNameLength = 16;
  static constexpr const char* kDatabaseName = "games.db";
  static constexpr int kSortingOrder = 1100;  // above the advertisements

  // What the game's entry on the platform holds.
  static void Configure(std::vector<AchievementInfo> achievements, std::vector<LeaderboardInfo> boards);
  static const std::vector<AchievementInfo>& ConfiguredAchievements();
  static const std::vector<LeaderboardInfo>& ConfiguredBoards();
  // Starts the platform; the store opens in the data folder at first use.
  static void Activate();
  static bool Activated();
  // Closes the store and forgets everything of this process.
  static void Reset();

  static bool IsAuthenticated();
  // The signed-in player's name; empty when signed out.
  static std::string PlayerName();
  // The profile remembered from an earlier sign-in (signed in or not).
  static std::string RememberedName();

  // A player signed in before is signed in again without a question; else
  // the sign-in sheet asks for a name, unless `silentOnly`. Answers false
  // offline, when the player cancels, or without the platform activated.
  static void Authenticate(std::function<void(bool)> done, bool silentOnly = false);
  static void SignOut();
  // A trimmed name of 1..kMaxNameLength letters, digits, spaces, '-', '_' or '.'.
  static bool ValidPlayerName(const std::string& name);
  // Signs in as `name` at once (what the sheet's OK does).
  static bool SignInAs(const std::string& name);

  // Progress of an achievement in percent; 100 unlocks it. Progress never
  // goes back. Answers false signed out, offline or for an unknown id.
  static void ReportProgress(const std::string& id, double percent, std::function<void(bool)> done = {});
  // Keeps the player's best score on the board.
  static void PostScore(const std::string& board, int64_t score, std::function<void(bool)> done = {});

  // The signed-in player's achievements, in the configured order.
  static std::vector<AchievementState> Achievements();
  // The board's best scores, best first, one per player of this device.
  static std::vector<ScoreEntry> Scores(const std::string& board);

  // The kit's screens; each replaces the one shown before.
  static void ShowSignInSheet(std::function<void(bool)> done);
  static void ShowAchievements();
  static void ShowLeaderboard(const std::string& board);
  static engine::Object* ShownScreen();
  static void CloseScreen();
};

}  // namespace platform::games
