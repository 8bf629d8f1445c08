#pragma once

// Makes the stages of a plan: hand-made set pieces where the plan names
// one, otherwise a board drawn from the plan's curve at that stage. The same
// plan, pieces and shapes give the same stage files, byte for byte.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/stages/SetPiece.h"
#include "tools/stages/Shapes.h"
#include "tools/stages/StagePlan.h"

namespace stagetools {

// What a stage is made of, for the listing and the tests.
struct StageRecipe {
  int stage = 0;
  std::string source;  // "piece rocket", "boss", "curve"
  std::string family;
  int size = 1;
  int work = 0;       // hit points the curve asks for
  int hpTenths = 10;  // their mean
  int hpMax = 1;
  int barricades = 0;
  int moving = 0;
  int relics = 0, lamps = 0, spawners = 0;
  int bossHp = 0;
  int quota = 0;  // percent of the blocks the block mission asks for; 0 = all
  bool channels = false;
  int topGap = 0;
  int variant = 0;
};

struct GeneratedStage {
  StageRecipe recipe;
  std::string label;  // what was drawn
  game::MapData data;
};

class StageGenerator {
 public:
  // `pieces` by name, as the plan's piece lines name them.
  StageGenerator(StagePlan plan, ShapeLibrary shapes, std::map<std::string, SetPiece> pieces);

  // Checks the plan against the pieces: every named piece exists, pieces
  // show no obstacle before the stage that introduces it, a boss stage's
  // piece has a boss. Empty when all is well.
  std::string CheckPlan() const;

  std::optional<GeneratedStage> Build(int stage, std::string* error) const;
  const StagePlan& Plan() const { return plan_; }

 private:
  StageRecipe Recipe(int stage) const;
  std::optional<GeneratedStage> BuildPiece(const StageRecipe& recipe, const PiecePlan& piece,
                                           std::string* error) const;
  std::optional<GeneratedStage> BuildDrawn(const StageRecipe& recipe, std::string* error) const;
  std::vector<int> Missions(const StageBoard& board, const StageRecipe& recipe) const;
  std::optional<GeneratedStage> Finish(const StageRecipe& recipe, const StageBoard& board, std::string label,
                                       std::string* error) const;

  StagePlan plan_;
  ShapeLibrary shapes_;
  std::map<std::string, SetPiece> pieces_;
  std::vector<std::string> families_;  // the family of each stage, index 0 for stage 1
};

// Reads the plan, shapes.txt and the pieces it names from a folder laid out
// as tools/stages is (plan.txt, shapes.txt, pieces/NAME.txt).
std::optional<StageGenerator> LoadGenerator(const std::string& folder, const std::string& planPath,
                                            std::string* error);

}  // namespace stagetools
