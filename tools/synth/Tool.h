#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace synth {

// The command line of paddlenova_synth; returns the process status
// (0 done, 1 a check failed, 2 bad usage or unreadable input).
int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
const char* ToolUsage();

}  // namespace synth
