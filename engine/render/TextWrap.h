#pragma once

#include <functional>
#include <string>

namespace engine {

// Breaks a text into lines no wider than `width` (as `measure` gives a line's
// width): at spaces where the text has them, otherwise between characters, as
// in scripts written without spaces. Breaks already in the text stay; a
// character's combining marks stay with it; a single word wider than the line
// is broken between its characters. Nothing changes when `width` is not
// positive.
std::string WrapText(const std::string& text, float width,
                     const std::function<float(const std::string&)>& measure);

}  // namespace engine
