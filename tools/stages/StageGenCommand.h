#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace stagetools {

// stagegen's command line:
//   stagegen --out DIR [--plan FILE] [--inputs DIR] [--stage N]
//   stagegen --list [--plan FILE] [--inputs DIR]
//   stagegen --show N [--plan FILE] [--inputs DIR]
// `inputsDefault` is the folder with plan.txt, shapes.txt and pieces/.
// Returns the process status: 0 done, 1 a fault in the inputs or the
// output, 2 a bad command line.
int StageGenCommand(const std::vector<std::string>& args, const std::string& inputsDefault, std::ostream& out,
                    std::ostream& err);

}  // namespace stagetools
