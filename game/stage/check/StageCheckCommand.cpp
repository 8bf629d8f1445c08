/*
 * Runs the folder check, prints one line per fault and turns the result into an exit code; `out`
 * is flushed before the count goes to `err`, so on a shared terminal the faults come first.
 */
#include "game/stage/check/StageCheckCommand.h"

#include <ostream>

#include "game/stage/check/StageValidator.h"

namespace stagetools {

int CheckStagesCommand(const std::string& folder, int totalStages, std::ostream& out, std::ostream& err) {
  std::vector<std::string> faults = CheckStageFolder(folder, totalStages);
  for (const std::string& fault : faults) out << fault << "\n";
  out.flush();
  if (faults.empty()) {
    err << "checked " << totalStages << " stage files in " << folder << ": no faults\n";
    return 0;
  }
  err << "checked " << totalStages << " stage files in " << folder << ": " << faults.size()
      << (faults.size() == 1 ? " fault\n" : " faults\n");
  return 1;
}

}  // namespace stagetools
