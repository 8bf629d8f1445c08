#pragma once

#include <string>
#include <string_view>

namespace engine {

// Text from outside (a file, an error that quotes one) made safe for a log
// line: valid UTF-8 stays as it is; control characters and bytes that are
// not UTF-8 become \xNN, so a line stays one line and stays readable.
std::string EscapeForLog(std::string_view text);

}  // namespace engine
