#pragma once

#include <iosfwd>
#include <string>

namespace stagetools {

// Checks a folder of stage files: one line per fault on `out` ("0007.json:
// ..."), a closing count on `err`. Returns 0 when there is no fault, 1
// otherwise (a missing folder included).
int CheckStagesCommand(const std::string& folder, int totalStages, std::ostream& out, std::ostream& err);

}  // namespace stagetools
