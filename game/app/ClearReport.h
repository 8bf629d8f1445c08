#pragma once

#include <set>
#include <string>
#include <vector>

#include "game/app/CommandLine.h"
#include "game/stage/StageData.h"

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

// The board object kinds this build's game scene has a template for.
std::set<EID> PlaceableKinds();
// The kinds a stage needs (its objects and its missions' kinds) that are not
// among `placeable`, comma-separated; empty when it can be played.
std::string MissingKinds(const MapData& data, const std::set<EID>& placeable);

// Plays one stage in a world of its own, headless, with the built-in player:
// the scene is loaded afresh, the random numbers reseeded, the records that
// outlive scenes reset and the player's progress kept in an empty scratch
// folder, so nothing of an earlier stage carries over.
// `seconds` bounds the game time. Reads the stage from the content folder
// set in engine::Resources.
StageRun PlayStage(int stage, unsigned seed, double seconds, const std::string& contentDir);

// "stage=7 result=cleared time=83.2 stars=2 lives_lost=0 score=5400 seed=8"
std::string FormatStageRun(const StageRun& run);
// The closing lines: how many were played and cleared, game time, stars
// and lives lost over the set and per band of 50 stages.
std::vector<std::string> FormatReportSummary(const std::vector<StageRun>& runs, double wallSeconds);

// --clear-report: plays the chosen stages one after another (stage n with
// seed base + n), prints a line for each and the summary; stages that need
// a kind this build cannot place are listed as skipped. 0 when every stage
// played was cleared.
int RunClearReport(const CommandLine& commandLine, const std::string& contentDir);

// --check-stages [DIR]: the stage file checks, one line per fault; 0 when
// there is none.
int RunStageCheck(const CommandLine& commandLine, const std::string& contentDir);

}  // namespace game
