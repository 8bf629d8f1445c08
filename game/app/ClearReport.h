#pragma once

#include <string>
#include <vector>

#include "game/app/CommandLine.h"

namespace game {

// How one stage went with the built-in player.
struct StageRun {
  enum class Result { Cleared, Lost, OutOfTime, Skipped, Broken };
  int stage = 0;
  unsigned seed = 0;
  Result result = Result::OutOfTime;
  double time = 0;  // game seconds
  int stars = 0;
  int livesLost = 0;  // balls lost, each costing a life
  int score = 0;
  std::string note;  // the kinds this build cannot place (Skipped) or the fault (Broken)
};

// Plays one stage in a world of its own, headless, with the built-in player:
// the scene is loaded afresh, the random numbers reseeded and the records
// that outlive scenes reset, so nothing of an earlier stage carries over.
// A stage with an object or mission kind this build has no template for is
// skipped; `seconds` bounds the game time.
StageRun PlayStage(int stage, unsigned seed, double seconds, const std::string& contentDir);

// "stage=7 result=cleared time=83.2 stars=2 lives_lost=0 score=5400 seed=8"
std::string FormatStageRun(const StageRun& run);
// The closing lines: how many were played and cleared, game time, stars
// and lives lost over the set and per band of 50 stages.
std::vector<std::string> FormatReportSummary(const std::vector<StageRun>& runs, double wallSeconds);

// --clear-report: plays the chosen stages one after another (stage n with
// seed base + n), prints a line for each and the summary; 0 when every
// stage played was cleared.
int RunClearReport(const CommandLine& commandLine, const std::string& contentDir);

// --check-stages [DIR]: the stage file checks, one line per fault; 0 when
// there is none.
int RunStageCheck(const CommandLine& commandLine, const std::string& contentDir);

}  // namespace game
