#pragma once

// Which font files draw a text: the faces each language tries first to
// last, and the face of the shared CJK collection. Both back ends use it.

#include <cstdint>
#include <string>

namespace engine::drawing {

std::string Lower(std::string s);

// UTF-8: the next code point (U+FFFD for a bad sequence), and one appended.
uint32_t NextCodepoint(const std::string& s, size_t& i);
void AppendUtf8(uint32_t cp, std::string& out);
// Characters that stay in the font of the run they follow when it has them:
// spaces, ASCII punctuation and combining marks, so that a run does not
// break around them.
bool StaysInRun(uint32_t cp);
bool IsHangul(uint32_t cp);
bool IsKana(uint32_t cp);

enum FontFace { kLatinFace = 0, kCjkFace = 1, kThaiFace = 2, kFaceCount = 3 };

// Faces of the shared CJK collection, in the order the collection holds them.
enum CjkRegion {
  kCjkJapanese = 0,
  kCjkKorean = 1,
  kCjkSimplified = 2,
  kCjkTraditional = 3,
  kCjkHongKong = 4
};

struct FaceFiles {
  const char* regular;
  const char* bold;
  const char* systemDir;
};
extern const FaceFiles kFaceFiles[kFaceCount];

// Which fonts a language tries, first to last, and which CJK face it uses.
struct FontChoice {
  FontFace chain[kFaceCount] = {kLatinFace, kCjkFace, kThaiFace};
  int cjkIndex = kCjkSimplified;
  std::string Key() const {
    return std::to_string(chain[0]) + std::to_string(chain[1]) + std::to_string(chain[2]) +
           std::to_string(cjkIndex);
  }
};

FontChoice ChooseFonts(const std::string& language, const std::string& text);

}  // namespace engine::drawing
