#pragma once

// The stage plan: the readable file (plan.txt) that says which stage
// introduces what, how boards grow and how dense they get. Values given at
// key stages hold for the stages between them on a straight line.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace stagetools {

// A value at a key stage; tenths where the plan writes decimals.
struct KeyValue {
  int stage = 0;
  int value = 0;
};

// How often an obstacle appears from a key stage on, and how many.
struct MixPoint {
  int stage = 0;
  int share = 0;  // percent of stages
  int low = 0, high = 0;
};

struct PiecePlan {
  int stage = 0;
  std::string name;
  int hpAdd = 0;
  bool mirror = false;
  int quota = 0;  // percent of the blocks the block mission asks for; 0 = all
};

struct FamilyPlan {
  std::string name;
  int first = 1;   // first stage it may appear on
  int weight = 1;  // chances against the other families
};

// One stage's departures from the curve, written after the clear report.
struct StageTuning {
  std::optional<int> workPercent;  // of the curve's work
  std::optional<int> variant;      // another draw of the same recipe
  std::optional<int> size;
  std::optional<int> quota;
  std::optional<int> barricades;
  std::optional<int> moving;
  std::optional<std::string> family;
  std::optional<bool> channels;
};

// The words of a line, split at white space.
std::vector<std::string> SplitWords(const std::string& line);

class StagePlan {
 public:
  uint64_t seed = 1;
  int stages = 500;

  // Curve columns, each a list of key values.
  std::vector<KeyValue> size, work, hpTenths, barricades, moving, relicHits, mobs, channels, smaller, topGap;
  std::map<std::string, int> intro;  // "moving", "relic", "spawner", "lamp" -> first stage
  std::map<std::string, std::vector<MixPoint>> mix;
  std::vector<MixPoint> quota;  // share of stages with a block quota, and its percent range
  std::map<int, int> bosses;    // stage -> boss hit points
  std::map<int, PiecePlan> pieces;
  std::vector<FamilyPlan> families;
  std::vector<std::string> words;
  std::map<int, StageTuning> tuning;

  // Reads a plan; on a fault returns empty and says where in `error`
  // ("plan.txt:12: ...").
  static std::optional<StagePlan> Parse(const std::string& text, const std::string& name, std::string* error);
  static std::optional<StagePlan> Load(const std::string& path, std::string* error);

  // The value of a curve column at a stage (straight line between keys).
  static int At(const std::vector<KeyValue>& keys, int stage);
  // The mix point in force at a stage, or null before the first.
  static const MixPoint* MixAt(const std::vector<MixPoint>& points, int stage);
};

}  // namespace stagetools
