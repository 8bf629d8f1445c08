/*
 * Turns the program's arguments into a CommandLine, or into a reason why they cannot be used.
 * ParseCommandLine walks the words once from left to right and sends numbers, sizes and stage
 * lists through the small parsers before it stores them. The first fault ends the walk, even after
 * --help, so a caller gets either a complete result or an error text. Rules that involve two
 * options are tested after the walk, which lets the options come in any order.
 */
#include "game/app/CommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/games/GameServices.h"

namespace game {
namespace {

// Succeeds when the entire text is one decimal number in lo..hi, both ends included, and writes
// `out` only then. A null text is a failure, so callers can pass a missing option value straight
// in.
bool ParseInt(const char* text, long long lo, long long hi, long long* out) {
  if (!text || !*text) return false;
  // strtoll reports overflow through errno but does not reset it, so a value left by an earlier
  // call would reject a good number.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text, &end, 10);
  // With "12a" `end` stops at the 'a', and with "abc" it never leaves the start, so the one test
  // for leftover text covers both.
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  *out = v;
  return true;
}

bool ParseSeconds(const char* text, double* out) {
  if (!text || !*text) return false;
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(text, &end);
  // The form !(v > 0) also turns away "nan", which strtod reads and which compares false with
  // everything; "inf" fails at the upper bound instead.
  if (errno != 0 || *end != '\0' || !(v > 0) || v > 1e7) return false;
  *out = v;
  return true;
}

// Splits at the first 'x': "450x800" gives 450 and 800, while "450x800x2" fails because "800x2" is
// no number. The outputs are written only once both sides are good.
bool ParseWindow(const char* text, int* w, int* h) {
  if (!text) return false;
  const char* x = std::strchr(text, 'x');
  if (!x) return false;
  std::string left(text, x);
  long long lw = 0, lh = 0;
  if (!ParseInt(left.c_str(), 100, 10000, &lw) || !ParseInt(x + 1, 100, 10000, &lh)) return false;
  *w = static_cast<int>(lw);
  *h = static_cast<int>(lh);
  return true;
}

}  // namespace

// Cuts the text at commas and appends the stages of one part after another, a single stage being a
// range of one: "5,10,20-22" becomes 5, 10, 20, 21, 22. One bad part rejects the whole list.
std::optional<std::vector<int>> ParseStageList(const std::string& text, int total, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<std::vector<int>> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (text.empty()) return fail("the list is empty");
  std::vector<int> stages;
  size_t at = 0;
  // The `<=` gives a trailing comma one last empty part, which ParseInt refuses: for "5," the size
  // is 2 and `at` reaches 2. With `<` the list would pass as 5.
  while (at <= text.size()) {
    size_t comma = text.find(',', at);
    std::string part = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    // Only the first dash splits, so "1-2-3" leaves "2-3" as the end and is refused, as is "-5"
    // for its empty start.
    size_t dash = part.find('-');
    long long first = 0, last = 0;
    bool ok = dash == std::string::npos ? ParseInt(part.c_str(), 1, total, &first)
                                        : ParseInt(part.substr(0, dash).c_str(), 1, total, &first) &&
                                              ParseInt(part.substr(dash + 1).c_str(), 1, total, &last);
    if (!ok) return fail("'" + part + "' is not a stage 1-" + std::to_string(total) + " or a range of them");
    if (dash == std::string::npos) last = first;
    if (last < first) return fail("the range '" + part + "' runs backwards");
    // The list is ascending so far, so its last entry is enough to rule out repeats and overlaps:
    // after "1-5" the part "5-8" fails because 5 <= 5.
    if (!stages.empty() && first <= stages.back())
      return fail("'" + part + "' does not come after the stages before it");
    for (long long n = first; n <= last; ++n) stages.push_back(static_cast<int>(n));
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return stages;
}

// The ranges and window sizes here are written by hand and have to change together with the limits
// in ParseCommandLine and the defaults in CommandLine.
const char* UsageText() {
  return "Usage: paddlenova [options]\n"
         "  --help               show this help and exit\n"
         "  --version            show the version and exit\n"
         "  --stage N            start straight in the game with stage N (1-500)\n"
         "  --headless           run without a window (no sound, 1/60 s per frame)\n"
         "  --fixed-step         in a window too, advance 1/60 s of game time a frame, so\n"
         "                       that a window replays a headless run (tests)\n"
         "  --seconds S          stop after S seconds of game time\n"
         "  --screenshot FILE    write the last frame as PNG on exit\n"
         "  --seed N             seed of the random numbers\n"
         "  --data-dir DIR       where the game keeps its data\n"
         "  --cloud-dir DIR      the saved-games folder (default: cloud in the data folder);\n"
         "                       installations sharing a synced folder share the cloud save\n"
         "  --content-dir DIR    where the game's content is\n"
         "  --window WxH         window size in pixels (default 450x800; 600x1067 for --editor)\n"
         "  --editor [N]         open the level editor on stage N (1-9999), or on a new stage\n"
         "  --offline            behave as if there were no network\n"
         "  --map grid|sections  the lobby's stage map: the grid or the sections\n"
         "                       (default: the player's choice in the settings)\n"
         "  --autoplay           let the built-in player play; without --stage it goes from\n"
         "                       the title through the map from stage to stage (headless:\n"
         "                       until --seconds)\n"
         "  --safe-area L,T,R,B  simulate a phone: pixels covered at each edge, or a profile\n"
         "                       (none, notch, punch-hole, rounded)\n"
         "  --prefs-dump         print the stored player values of --data-dir and exit\n"
         "  --player NAME        start signed in to the game services as NAME\n"
         "  --cloud-save         copy the progress of --data-dir to the cloud slot and exit\n"
         "  --cloud-load         replace the progress of --data-dir with the cloud slot and exit\n"
         "  --check-stages [DIR] check the stage files (default: the content's MapData) and exit\n"
         "  --clear-report       play every stage headless with the built-in player and report\n"
         "                       (--seconds bounds each stage, default 900; --seed is the base seed)\n"
         "  --report-stages LIST only these stages, e.g. 1-100 or 5,10,20-30\n"
         "  --report-every K     only every K-th of the stages this build can play\n"
         "  --report-blocks-only only stages of blocks and barricades whose missions are all blocks\n";
}

std::optional<CommandLine> ParseCommandLine(int argc, const char* const* argv, std::string* error) {
  CommandLine cl;
  bool windowGiven = false;
  auto fail = [&](const std::string& why) -> std::optional<CommandLine> {
    if (error) *error = why;
    return std::nullopt;
  };
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Moves `i` on as it reads, so the loop does not take the value for an option; call it once
    // per value. After the last word it returns null, which each caller has to handle.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (arg == "--help" || arg == "-h") {
      cl.help = true;
    } else if (arg == "--version") {
      cl.version = true;
    } else if (arg == "--headless") {
      cl.headless = true;
    } else if (arg == "--fixed-step") {
      cl.fixedStep = true;
    } else if (arg == "--offline") {
      cl.offline = true;
    } else if (arg == "--autoplay") {
      cl.autoplay = true;
    } else if (arg == "--editor") {
      cl.editor = true;
      // The stage is optional: a next word that is not an option names it.
      if (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) {
        long long n = 0;
        if (!ParseInt(value(), 1, 9999, &n)) return fail("--editor needs a stage number from 1 to 9999");
        // When no number follows, this stays 0 and RunGame picks the stage after
        // StageStatus::TotalStage.
        cl.editorStage = static_cast<int>(n);
      }
    } else if (arg == "--prefs-dump") {
      cl.prefsDump = true;
    } else if (arg == "--cloud-save") {
      cl.cloudSave = true;
    } else if (arg == "--cloud-load") {
      cl.cloudLoad = true;
    } else if (arg == "--player") {
      const char* v = value();
      if (!v || !platform::games::GameServices::ValidPlayerName(v))
        return fail("--player needs a name of 1 to 16 letters, digits, spaces, '-', '_' or '.'");
      cl.player = v;
    } else if (arg == "--check-stages") {
      cl.checkStages = true;
      // The folder is optional: a next word that is not an option names it.
      if (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) cl.checkStagesDir = argv[++i];
    } else if (arg == "--clear-report") {
      cl.clearReport = true;
    } else if (arg == "--report-blocks-only") {
      cl.reportBlocksOnly = true;
    } else if (arg == "--report-stages") {
      const char* v = value();
      std::string why;
      auto list = ParseStageList(v ? v : "", 500, &why);
      if (!list) return fail("--report-stages needs a list like 1-500 or 5,10,20-30: " + why);
      cl.reportStages = *list;
    } else if (arg == "--report-every") {
      long long n = 0;
      if (!ParseInt(value(), 1, 500, &n)) return fail("--report-every needs a whole number from 1 to 500");
      cl.reportEvery = static_cast<int>(n);
    } else if (arg == "--stage") {
      long long n = 0;
      if (!ParseInt(value(), 1, 500, &n)) return fail("--stage needs a stage number from 1 to 500");
      cl.stage = static_cast<int>(n);
    } else if (arg == "--seconds") {
      if (!ParseSeconds(value(), &cl.seconds)) return fail("--seconds needs a positive number of seconds");
    } else if (arg == "--screenshot") {
      const char* v = value();
      if (!v || !*v) return fail("--screenshot needs a file name");
      cl.screenshot = v;
    } else if (arg == "--seed") {
      long long n = 0;
      // The bound is the largest 32-bit unsigned value. The field is optional so that an explicit
      // 0 counts as a seed, while without --seed a normal game takes one from the clock.
      if (!ParseInt(value(), 0, 4294967295LL, &n))
        return fail("--seed needs a whole number from 0 to 4294967295");
      cl.seed = static_cast<unsigned>(n);
    } else if (arg == "--data-dir") {
      const char* v = value();
      if (!v || !*v) return fail("--data-dir needs a folder");
      cl.dataDir = v;
    } else if (arg == "--cloud-dir") {
      const char* v = value();
      if (!v || !*v) return fail("--cloud-dir needs a folder");
      cl.cloudDir = v;
    } else if (arg == "--content-dir") {
      const char* v = value();
      if (!v || !*v) return fail("--content-dir needs a folder");
      cl.contentDir = v;
    } else if (arg == "--safe-area") {
      const char* v = value();
      std::string why;
      // Whether it fits the window is tested only after the loop, because --window may still
      // follow.
      cl.safeArea = ParseSafeAreaSetting(v ? v : "", &why);
      if (!cl.safeArea) return fail(why);
    } else if (arg == "--map") {
      const char* style = value();
      if (!style || (std::string(style) != "grid" && std::string(style) != "sections"))
        return fail("--map needs grid or sections");
      cl.sectionMap = std::string(style) == "sections";
      // Without this flag RunGame clears the forced style, so a false `sectionMap` alone does not
      // mean that the grid was asked for.
      cl.mapGiven = true;
    } else if (arg == "--window") {
      windowGiven = true;
      if (!ParseWindow(value(), &cl.windowWidth, &cl.windowHeight))
        return fail("--window needs a size like 450x800 (100 to 10000 pixels each way)");
      cl.windowGiven = true;
    } else {
      return fail("unknown option: " + arg);
    }
  }
  if (cl.editor && cl.stage > 0) return fail("--editor and --stage cannot be used together");
  // This has to precede the safe-area test, which must measure the editor's size. `cl.windowGiven`
  // stays false, so RunGame may still put a remembered window size in its place.
  if (cl.editor && !windowGiven) {
    // The designer's desk needs more room than a phone.
    cl.windowWidth = 600;
    cl.windowHeight = 1067;
  }
  if (cl.safeArea && !SafeAreaRect(*cl.safeArea, {float(cl.windowWidth), float(cl.windowHeight)}))
    return fail("--safe-area leaves no room inside a " + std::to_string(cl.windowWidth) + "x" +
                std::to_string(cl.windowHeight) + " window");
  // RunCloudCommand looks at `cloudSave` first, so with both set the load would be silently left
  // out.
  if (cl.cloudSave && cl.cloudLoad) return fail("--cloud-save and --cloud-load go one at a time");
  return cl;
}

}  // namespace game
