/*
 * Turns the text of a plan into a StagePlan and looks values up in its columns. Load reads the
 * file and hands the text to Parse, which runs one Reader over it; each line loses its comment, is
 * split into words and is handled by its first word. The handlers fill one shared plan, so a line
 * is checked against what came before it, while checks that need the whole plan wait for Finish.
 * The first fault ends the reading with a message and no plan. At and MixAt rely on the rising key
 * stages that the Reader enforces.
 */
#include "tools/stages/StagePlan.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace stagetools {
namespace {

// Takes the whole word or nothing: characters left after the digits, a value too big for long long
// or one outside lo..hi give false and leave *out alone. The bounds passed in must fit an int,
// since the result is cast to one.
bool ToInt(const std::string& text, long long lo, long long hi, int* out) {
  if (text.empty()) return false;
  // strtoll sets errno on overflow but does not clear it on success, so an old error would refuse
  // a good number.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  *out = static_cast<int>(v);
  return true;
}

// "1.4" -> 14, "2" -> 20.
bool ToTenths(const std::string& text, int lo, int hi, int* out) {
  size_t dot = text.find('.');
  int whole = 0, tenth = 0;
  if (dot == std::string::npos) {
    if (!ToInt(text, 0, 1000, &whole)) return false;
  } else {
    // Exactly one digit must follow the point: in "1.4" the dot is at 1 and 1 + 2 is the length,
    // 3, while "1." and "1.45" fail. ".5" fails too, as ToInt refuses the empty whole part.
    if (dot + 2 != text.size() || !ToInt(text.substr(0, dot), 0, 1000, &whole) ||
        !ToInt(text.substr(dot + 1), 0, 9, &tenth))
      return false;
  }
  int v = whole * 10 + tenth;
  if (v < lo || v > hi) return false;
  *out = v;
  return true;
}

// "3" or "1-4".
bool ToRange(const std::string& text, int lo, int hi, int* low, int* high) {
  size_t dash = text.find('-');
  if (dash == std::string::npos) {
    if (!ToInt(text, lo, hi, low)) return false;
    *high = *low;
    return true;
  }
  // A leading dash leaves the low end empty, so "-3" is refused. *low may already be written when
  // the high end fails, so neither value counts after false.
  return ToInt(text.substr(0, dash), lo, hi, low) && ToInt(text.substr(dash + 1), lo, hi, high) &&
         *low <= *high;
}

const char* const kObstacles[] = {"moving", "relic", "spawner", "lamp"};

bool KnownObstacle(const std::string& kind) {
  return std::find(std::begin(kObstacles), std::end(kObstacles), kind) != std::end(kObstacles);
}

// Holds the state of one parse. The plan and the line number are not reset between texts, so each
// text needs a fresh Reader, as Parse makes.
class Reader {
 public:
  Reader(const std::string& name, std::string* error) : name_(name), error_(error) {}

  std::optional<StagePlan> Read(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      // Counted before blank and comment lines are skipped, so a message names the line as an
      // editor shows it.
      ++lineNumber_;
      size_t hash = line.find('#');
      if (hash != std::string::npos) line.erase(hash);
      std::vector<std::string> w = SplitWords(line);
      if (w.empty()) continue;
      if (!Line(w)) return std::nullopt;
    }
    if (!Finish()) return std::nullopt;
    return plan_;
  }

 private:
  bool Fail(const std::string& why) {
    if (error_) *error_ = name_ + ":" + std::to_string(lineNumber_) + ": " + why;
    return false;
  }
  bool FailAt(const std::string& why) {  // a fault of the whole plan
    if (error_) *error_ = name_ + ": " + why;
    return false;
  }

  // The upper bound is the count read so far, so the 'stages' line has to come before the lines
  // whose stage numbers depend on it.
  bool Stage(const std::string& text, int* out) {
    if (!ToInt(text, 1, plan_.stages, out))
      return Fail("'" + text + "' is not a stage number 1.." + std::to_string(plan_.stages));
    return true;
  }

  bool Count(const std::vector<std::string>& w, size_t n, const char* form) {
    if (w.size() != n) return Fail("'" + w[0] + "' takes " + form);
    return true;
  }

  // Equal stages are refused as well as falling ones: StagePlan::At divides by the distance
  // between neighbouring keys, which would then be zero.
  bool Keyed(std::vector<KeyValue>& column, const std::string& what, int stage, int value) {
    if (!column.empty() && column.back().stage >= stage)
      return Fail(what + " key stages must rise: " + std::to_string(stage) + " follows " +
                  std::to_string(column.back().stage));
    column.push_back({stage, value});
    return true;
  }

  bool Line(const std::vector<std::string>& w) {
    const std::string& word = w[0];
    int stage = 0, v = 0;
    if (word == "seed") {
      if (!Count(w, 2, "a number")) return false;
      errno = 0;
      char* end = nullptr;
      unsigned long long s = std::strtoull(w[1].c_str(), &end, 10);
      // strtoull accepts "-1" and wraps it to a huge value, hence the test for the sign. ToInt
      // cannot serve here, because it parses through the signed type and would refuse the upper
      // half of the range.
      if (errno != 0 || *end != '\0' || w[1][0] == '-')
        return Fail("seed '" + w[1] + "' is not a whole number");
      plan_.seed = s;
      return true;
    }
    if (word == "stages") {
      if (!Count(w, 2, "a number")) return false;
      if (!ToInt(w[1], 1, 9999, &plan_.stages)) return Fail("stages needs a number 1..9999");
      return true;
    }
    if (word == "key") {
      if (!Count(w, 7, "a stage, size, work, hp, barricades and moving")) return false;
      int size = 0, work = 0, hp = 0, barricades = 0, moving = 0;
      if (!Stage(w[1], &stage)) return false;
      if (!ToInt(w[2], 1, 5, &size)) return Fail("size '" + w[2] + "' is not 1..5");
      if (!ToInt(w[3], 1, 999, &work)) return Fail("work '" + w[3] + "' is not 1..999 hit points");
      if (!ToTenths(w[4], 10, 40, &hp)) return Fail("hp '" + w[4] + "' is not a mean of 1.0..4.0 hit points");
      if (!ToInt(w[5], 0, 100, &barricades)) return Fail("barricades '" + w[5] + "' is not 0..100");
      if (!ToInt(w[6], 0, 40, &moving)) return Fail("moving '" + w[6] + "' is not 0..40");
      // One key line adds an entry to all five columns, so their key stages stay in step and
      // Finish need only test one of them for being empty.
      return Keyed(plan_.size, "key", stage, size) && Keyed(plan_.work, "key", stage, work) &&
             Keyed(plan_.hpTenths, "key", stage, hp) && Keyed(plan_.barricades, "key", stage, barricades) &&
             Keyed(plan_.moving, "key", stage, moving);
    }
    if (word == "relic-hits" || word == "mobs" || word == "channels" || word == "smaller" ||
        word == "top-gap") {
      if (!Count(w, 3, "a stage and a number")) return false;
      if (!Stage(w[1], &stage)) return false;
      const bool percent = word == "channels" || word == "smaller" || word == "top-gap";
      if (!ToInt(w[2], percent ? 0 : 1, percent ? 100 : 999, &v))
        return Fail(word + " value '" + w[2] + "' is not " +
                    (percent ? "a percent 0..100" : "a count 1..999"));
      // The test above lets five words in, so the last branch can only mean top-gap. A word added
      // there needs its own branch here, or its values land in topGap.
      std::vector<KeyValue>& column = word == "relic-hits" ? plan_.relicHits
                                      : word == "mobs"     ? plan_.mobs
                                      : word == "channels" ? plan_.channels
                                      : word == "smaller"  ? plan_.smaller
                                                           : plan_.topGap;
      return Keyed(column, word, stage, v);
    }
    if (word == "intro") {
      if (!Count(w, 3, "an obstacle and a stage")) return false;
      if (!KnownObstacle(w[1])) return Fail("unknown obstacle '" + w[1] + "' (moving, relic, spawner, lamp)");
      if (!Stage(w[2], &stage)) return false;
      if (plan_.intro.count(w[1])) return Fail(w[1] + " is introduced twice");
      plan_.intro[w[1]] = stage;
      return true;
    }
    if (word == "mix" || word == "quota") {
      const bool isQuota = word == "quota";
      // Index of the stage word: 'mix' names an obstacle first, 'quota' does not. In "quota 10 30
      // 70-85" base is 1, so the stage is w[1], the share w[2] and the range w[3], and the line
      // has base + 3 = 4 words.
      size_t base = isQuota ? 1 : 2;
      if (!Count(
              w, base + 3,
              isQuota ? "a stage, a share and a percent range" : "an obstacle, a stage, a share and a count"))
        return false;
      // moving is a known obstacle, but its amount is set by the 'key' and 'stage' lines, so it is
      // refused here.
      if (!isQuota && (!KnownObstacle(w[1]) || w[1] == "moving"))
        return Fail("unknown obstacle '" + w[1] + "' for mix (relic, spawner, lamp)");
      MixPoint p;
      if (!Stage(w[base], &p.stage)) return false;
      if (!ToInt(w[base + 1], 0, 100, &p.share))
        return Fail("share '" + w[base + 1] + "' is not a percent 0..100");
      // A mix count may be 0, but a quota range starts at 1, as a recipe's quota of 0 means all
      // the blocks.
      if (!ToRange(w[base + 2], isQuota ? 1 : 0, isQuota ? 100 : 20, &p.low, &p.high))
        return Fail("'" + w[base + 2] + "' is not a " +
                    (isQuota ? "percent range like 70-85" : "count range like 1-3"));
      // Each obstacle has its own list, made on first use, so stages must rise per obstacle and
      // not across all 'mix' lines.
      std::vector<MixPoint>& points = isQuota ? plan_.quota : plan_.mix[w[1]];
      if (!points.empty() && points.back().stage >= p.stage) return Fail(word + " key stages must rise");
      points.push_back(p);
      return true;
    }
    if (word == "boss") {
      if (!Count(w, 3, "a stage and its hit points")) return false;
      if (!Stage(w[1], &stage)) return false;
      if (!ToInt(w[2], 1, 999, &v)) return Fail("boss hit points '" + w[2] + "' are not 1..999");
      // Without this check the assignment below would silently replace the first boss.
      if (plan_.bosses.count(stage)) return Fail("stage " + w[1] + " has two bosses in the plan");
      plan_.bosses[stage] = v;
      return true;
    }
    if (word == "piece") {
      if (w.size() < 3) return Fail("'piece' takes a stage, a name and options (hp+N, mirror, quota=P)");
      PiecePlan p;
      if (!Stage(w[1], &p.stage)) return false;
      p.name = w[2];
      // Options may come in any order, and a repeated one takes the later value.
      for (size_t i = 3; i < w.size(); ++i) {
        if (w[i] == "mirror") {
          p.mirror = true;
        } else if (w[i].rfind("hp+", 0) == 0) {
          if (!ToInt(w[i].substr(3), 1, 3, &p.hpAdd)) return Fail("'" + w[i] + "' is not hp+1..hp+3");
        } else if (w[i].rfind("quota=", 0) == 0) {
          if (!ToInt(w[i].substr(6), 1, 100, &p.quota)) return Fail("'" + w[i] + "' is not quota=1..100");
        } else {
          return Fail("unknown piece option '" + w[i] + "' (hp+N, mirror, quota=P)");
        }
      }
      if (plan_.pieces.count(p.stage)) return Fail("stage " + w[1] + " has two pieces");
      plan_.pieces[p.stage] = p;
      return true;
    }
    if (word == "family") {
      if (!Count(w, 4, "a name, a first stage and a weight")) return false;
      FamilyPlan f;
      f.name = w[1];
      if (!Stage(w[2], &f.first)) return false;
      if (!ToInt(w[3], 1, 100, &f.weight)) return Fail("weight '" + w[3] + "' is not 1..100");
      plan_.families.push_back(f);
      return true;
    }
    if (word == "words") {
      // Several 'words' lines add up to one list, in the order of the text.
      for (size_t i = 1; i < w.size(); ++i) plan_.words.push_back(w[i]);
      return true;
    }
    if (word == "stage") return TuningLine(w);
    return Fail("unknown line '" + word + "'");
  }

  bool TuningLine(const std::vector<std::string>& w) {
    if (w.size() < 3) return Fail("'stage' takes a stage and settings like work=85%");
    int stage = 0;
    if (!Stage(w[1], &stage)) return false;
    // Finds or makes the entry, so several 'stage' lines for one stage add up and a repeated
    // setting takes the later value. An entry left half filled by a bad setting does not matter,
    // as Read then returns no plan.
    StageTuning& t = plan_.tuning[stage];
    for (size_t i = 2; i < w.size(); ++i) {
      size_t eq = w[i].find('=');
      if (eq == std::string::npos) return Fail("'" + w[i] + "' is not a setting like work=85%");
      std::string key = w[i].substr(0, eq), value = w[i].substr(eq + 1);
      int v = 0;
      if (key == "work") {
        // The test for empty must come first, since back() on an empty string is undefined. "85%"
        // loses its sign and is kept as 85; a bare "85" is refused.
        if (value.empty() || value.back() != '%' || !ToInt(value.substr(0, value.size() - 1), 10, 300, &v))
          return Fail("work needs a percent of the curve, 10%..300%");
        t.workPercent = v;
      } else if (key == "variant") {
        if (!ToInt(value, 0, 999, &v)) return Fail("variant needs 0..999");
        t.variant = v;
      } else if (key == "size") {
        if (!ToInt(value, 1, 5, &v)) return Fail("size needs 1..5");
        t.size = v;
      } else if (key == "quota") {
        if (!ToInt(value, 1, 100, &v)) return Fail("quota needs a percent 1..100");
        t.quota = v;
      } else if (key == "barricades") {
        if (!ToInt(value, 0, 100, &v)) return Fail("barricades needs 0..100");
        t.barricades = v;
      } else if (key == "moving") {
        if (!ToInt(value, 0, 40, &v)) return Fail("moving needs 0..40");
        t.moving = v;
      } else if (key == "family") {
        // Stored unchecked, because the matching 'family' line may stand further down;
        // CheckTuningFamilies looks the name up at the end.
        t.family = value;
      } else if (key == "channels") {
        if (value != "yes" && value != "no") return Fail("channels needs yes or no");
        t.channels = value == "yes";
      } else {
        return Fail("unknown stage setting '" + key + "'");
      }
    }
    return true;
  }

  // Runs after the last line. Some family has to start at stage 1, or the first stage would have
  // none to draw from; finding one leads on to the check of the tuned names.
  bool Finish() {
    if (plan_.size.empty()) return FailAt("no 'key' line: the curve needs at least one key stage");
    if (plan_.families.empty()) return FailAt("no 'family' line: the generator has no shapes to draw");
    for (const FamilyPlan& f : plan_.families)
      if (f.first == 1) return CheckTuningFamilies();
    return FailAt("no family may appear from stage 1");
  }

  bool CheckTuningFamilies() {
    for (const auto& [stage, t] : plan_.tuning) {
      if (!t.family) continue;
      const std::string& family = *t.family;  // clang 14 cannot capture a structured binding
      bool known = std::any_of(plan_.families.begin(), plan_.families.end(),
                               [&family](const FamilyPlan& f) { return f.name == family; });
      if (!known)
        return FailAt("stage " + std::to_string(stage) + " asks for unknown family '" + *t.family + "'");
    }
    return true;
  }

  StagePlan plan_;
  std::string name_;
  // Not owned, and may be null: a fault then still stops the reading, but without a message.
  std::string* error_;
  int lineNumber_ = 0;
};

}  // namespace

// Splits at runs of white space, so no word is ever empty and the carriage return of a Windows
// line ending disappears too.
std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

std::optional<StagePlan> StagePlan::Parse(const std::string& text, const std::string& name,
                                          std::string* error) {
  return Reader(name, error).Read(text);
}

std::optional<StagePlan> StagePlan::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = path + ": cannot be read";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path, error);
}

// Straight lines between the keys, flat before the first and after the last; a column without keys
// gives 0.
int StagePlan::At(const std::vector<KeyValue>& keys, int stage) {
  if (keys.empty()) return 0;
  if (stage <= keys.front().stage) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    const KeyValue& a = keys[i - 1];
    const KeyValue& b = keys[i];
    // Here a.stage < stage <= b.stage. Multiplying first keeps the fraction until the division,
    // which cuts toward zero: keys 1:20 and 11:45 give 20 + 25 * 3 / 10 = 27 at stage 4.
    if (stage <= b.stage) return a.value + (b.value - a.value) * (stage - a.stage) / (b.stage - a.stage);
  }
  return keys.back().value;
}

// Steps instead of blending: with points at 5 and 20, stage 12 gets the one at 5, and stage 4 gets
// null. The last match wins, which is why the stages must rise. The result points into `points`
// and is good only while that vector stays unchanged.
const MixPoint* StagePlan::MixAt(const std::vector<MixPoint>& points, int stage) {
  const MixPoint* found = nullptr;
  for (const MixPoint& p : points)
    if (p.stage <= stage) found = &p;
  return found;
}

}  // namespace stagetools
