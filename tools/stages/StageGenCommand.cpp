/*
 * Reads the command line, loads a generator from the inputs folder and then shows one stage or
 * builds a range of them. Each built stage is turned into JSON and checked, and the texts are held
 * in memory until the whole range has passed; only then are files written. Bad arguments end with
 * status 2, later faults with 1.
 */
#include "tools/stages/StageGenCommand.h"

#include <filesystem>
#include <fstream>
#include <ostream>

#include "engine/util/Json.h"
#include "tools/stages/StageGenerator.h"
#include "game/stage/check/StageValidator.h"

namespace stagetools {
namespace {

const char* const kUsage =
    "Usage: stagegen --out DIR [--stage N] [--plan FILE] [--inputs DIR]\n"
    "       stagegen --list | --show N [--plan FILE] [--inputs DIR]\n"
    "  --out DIR      write the stage files NNNN.json into DIR\n"
    "  --stage N      only stage N\n"
    "  --list         one line per stage: what it is made of\n"
    "  --show N       draw stage N as text\n"
    "  --plan FILE    the stage plan (default: plan.txt in the inputs)\n"
    "  --inputs DIR   the folder with plan.txt, shapes.txt and pieces/\n";

// Five digits at most keep std::stoi within int, and digits alone rule out signs and spaces. Zero
// is refused, which leaves 0 free to mean "not given" for --stage and --show.
bool ParseStage(const std::string& text, int* out) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  *out = std::stoi(text);
  return *out >= 1;
}

std::string Describe(const GeneratedStage& g) {
  const StageRecipe& r = g.recipe;
  std::string missions;
  for (int m : g.data.MissionData) {
    if (!missions.empty()) missions += ",";
    missions += std::to_string(m);
  }
  int blocks = 0, hp = 0, barricades = 0, moving = 0, others = 0;
  for (size_t i = 0; i < g.data.ObjectID.size(); ++i) {
    const int id = g.data.ObjectID[i], color = g.data.ObjectColor[i];
    // Barricades share id 1 with plain blocks and differ by colour, so they must be picked out
    // first or their hit points would join the sum.
    if (id == 1 && color == 14) {
      ++barricades;
    } else if (id == 1 || id == 2) {
      ++blocks;
      hp += g.data.ObjectHP[i];
      // Moving blocks are counted among the blocks as well.
      if (id == 2) ++moving;
    } else {
      ++others;
    }
  }
  char line[320];
  // A line longer than 319 characters is cut, not overrun.
  std::snprintf(line, sizeof line,
                "%04d %-12s size=%d blocks=%d hp=%d moving=%d barricades=%d obstacles=%d missions=%s  %s",
                r.stage, r.source.c_str(), g.data.MapSize, blocks, hp, moving, barricades, others,
                missions.c_str(), g.label.c_str());
  return line;
}

}  // namespace

int StageGenCommand(const std::vector<std::string>& args, const std::string& inputsDefault, std::ostream& out,
                    std::ostream& err) {
  auto usage = [&](const std::string& why) {
    err << "stagegen: " << why << "\n\n" << kUsage;
    return 2;
  };
  auto fault = [&](const std::string& why) {
    err << "stagegen: " << why << "\n";
    return 1;
  };
  std::string outDir, plan, inputs = inputsDefault;
  int only = 0, show = 0;
  bool list = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the argument after the option and moves i past it, so the loop does not read the value
    // as an option. A missing or empty value leaves the target as it was.
    auto value = [&](std::string* into) {
      if (i + 1 >= args.size() || args[i + 1].empty()) return false;
      *into = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      out << kUsage;
      return 0;
    } else if (a == "--out") {
      if (!value(&outDir)) return usage("--out needs a folder");
    } else if (a == "--plan") {
      if (!value(&plan)) return usage("--plan needs a file");
    } else if (a == "--inputs") {
      if (!value(&inputs)) return usage("--inputs needs a folder");
    } else if (a == "--stage") {
      if (!value(&v) || !ParseStage(v, &only)) return usage("--stage needs a stage number");
    } else if (a == "--show") {
      if (!value(&v) || !ParseStage(v, &show)) return usage("--show needs a stage number");
    } else if (a == "--list") {
      list = true;
    } else {
      return usage("unknown option: " + a);
    }
  }
  if (outDir.empty() && !list && show == 0) return usage("say --out DIR, --list or --show N");

  std::string error;
  std::optional<StageGenerator> generator = LoadGenerator(inputs, plan, &error);
  if (!generator) return fault(error);
  const int total = generator->Plan().stages;
  // The upper bound is known only once the plan is loaded; an option not given is 0 and passes.
  if ((only > total) || (show > total)) return fault("the plan has stages 1.." + std::to_string(total));

  // --show returns before the writing step, so --out beside it writes nothing.
  if (show > 0) {
    std::optional<GeneratedStage> g = generator->Build(show, &error);
    if (!g) return fault(error);
    out << Describe(*g) << "\n" << BoardPicture(g->data);
    return 0;
  }

  // Everything is made and checked before anything is written: a fault
  // leaves the folder as it was.
  std::vector<std::pair<int, std::string>> files;
  // With --stage 7 the loop runs from 7 to 7; without it, from 1 to the plan's last stage.
  for (int s = only ? only : 1; s <= (only ? only : total); ++s) {
    std::optional<GeneratedStage> g = generator->Build(s, &error);
    if (!g) return fault(error);
    // Lines go out as stages are built, so those before a faulty stage have already been printed.
    if (list) out << Describe(*g) << "\n";
    std::string text = engine::ToJson(g->data);
    // The check reads the very text that will be written, so it covers the JSON step too.
    std::vector<std::string> faults = CheckStageText(text, s);
    if (!faults.empty()) return fault("stage " + std::to_string(s) + " fails its check: " + faults[0]);
    files.push_back({s, std::move(text)});
  }
  // --list alone ends here, after the stages have been built and checked.
  if (outDir.empty()) return 0;

  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  if (ec) return fault("cannot make the folder " + outDir + ": " + ec.message());
  for (const auto& [s, text] : files) {
    const std::filesystem::path path = std::filesystem::path(outDir) / StageFileName(s);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;  // no line end after the text, as the editor writes it
    // Closing flushes the buffer, so the test below also catches a write that fails at the end.
    // Files written earlier in the loop stay in place.
    file.close();
    if (!file) return fault("cannot write " + path.string());
  }
  // The summary goes to err, which keeps out for the listing when --list and --out are used
  // together.
  err << "stagegen: wrote " << files.size() << (files.size() == 1 ? " stage file" : " stage files") << " to "
      << outDir << "\n";
  return 0;
}

}  // namespace stagetools
