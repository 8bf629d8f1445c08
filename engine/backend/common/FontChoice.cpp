/*
 * Decodes and encodes UTF-8, classifies code points and picks the order in which font faces are
 * tried for a text. ChooseFonts lowercases the language tag and matches its prefix; for a tag that
 * is not Japanese, Korean or Chinese it walks the text with NextCodepoint and lets IsHangul and
 * IsKana settle the regional CJK face. Nothing here keeps state between calls.
 */
#include "engine/backend/common/FontChoice.h"

#include <cctype>

namespace engine::drawing {

std::string Lower(std::string s) {
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which bytes above 0x7f can be as plain char.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Needs i < s.size() and always advances i, so a loop over a string ends. For the bytes e2 82 ac
// the lead gives extra = 2 and cp = 2, then 0x82, then 0x20ac, and i moves by 3.
uint32_t NextCodepoint(const std::string& s, size_t& i) {
  auto byte = [&s](size_t at) { return static_cast<unsigned char>(s[at]); };
  unsigned char c = byte(i);
  int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : -1;
  // A stray continuation byte or a sequence cut off by the end of the string consumes one byte, so
  // decoding resumes at the next.
  if (extra < 0 || (extra > 0 && i + extra >= s.size())) {
    ++i;
    return 0xfffd;
  }
  uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1f) : extra == 2 ? (c & 0x0f) : (c & 0x07);
  for (int k = 1; k <= extra; ++k) {
    unsigned char b = byte(i + k);
    if ((b & 0xc0) != 0x80) {
      ++i;
      return 0xfffd;
    }
    cp = (cp << 6) | (b & 0x3f);
  }
  i += extra + 1;
  // Rejects overlong forms, surrogates and values past U+10FFFF; c0 80 decodes to 0, below the
  // two-byte minimum 0x80. The whole sequence is already consumed here.
  static const uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0xfffd;
  return cp;
}

void AppendUtf8(uint32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xc0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3f));
  } else if (cp < 0x10000) {
    out += char(0xe0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3f));
    out += char(0x80 | (cp & 0x3f));
  } else {
    out += char(0xf0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3f));
    out += char(0x80 | ((cp >> 6) & 0x3f));
    out += char(0x80 | (cp & 0x3f));
  }
}

bool StaysInRun(uint32_t cp) {
  if (cp < 0x80) return !std::isalnum(static_cast<int>(cp));
  // Beyond the general combining marks: Thai vowel and tone marks, zero-width characters,
  // variation selectors and the combining kana voicing marks.
  return (cp >= 0x0300 && cp <= 0x036f) || cp == 0x0e31 || (cp >= 0x0e34 && cp <= 0x0e3a) ||
         (cp >= 0x0e47 && cp <= 0x0e4e) || (cp >= 0x200b && cp <= 0x200d) || (cp >= 0xfe00 && cp <= 0xfe0f) ||
         cp == 0x3099 || cp == 0x309a;
}

bool IsHangul(uint32_t cp) {
  return (cp >= 0x1100 && cp <= 0x11ff) || (cp >= 0x3130 && cp <= 0x318f) || (cp >= 0xac00 && cp <= 0xd7af);
}
bool IsKana(uint32_t cp) { return (cp >= 0x3040 && cp <= 0x30ff) || (cp >= 0x31f0 && cp <= 0x31ff); }

// Rows must stay in the order of FontFace, Latin, CJK, Thai.
const FaceFiles kFaceFiles[kFaceCount] = {
    {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu"},
    {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", "/usr/share/fonts/opentype/noto"},
    {"Loma.ttf", "Loma-Bold.ttf", "/usr/share/fonts/truetype/tlwg"},
};

FontChoice ChooseFonts(const std::string& language, const std::string& text) {
  FontChoice choice;
  std::string lang = Lower(language);
  auto startsWith = [&lang](const char* p) { return lang.rfind(p, 0) == 0; };
  bool cjk = true;
  if (startsWith("ja")) {
    choice.cjkIndex = kCjkJapanese;
  } else if (startsWith("ko")) {
    choice.cjkIndex = kCjkKorean;
  } else if (startsWith("zh")) {
    bool hongKong = lang.find("hk") != std::string::npos || lang.find("mo") != std::string::npos;
    bool traditional = lang.find("hant") != std::string::npos || lang.find("tw") != std::string::npos;
    choice.cjkIndex = hongKong ? kCjkHongKong : traditional ? kCjkTraditional : kCjkSimplified;
  } else {
    // Tags such as "en" or "th" come here too; the scan sets only cjkIndex, and the chain is
    // decided below. Hangul wins over kana, and text with neither gets the simplified forms.
    cjk = false;
    // No language given: the letters tell which regional forms to use.
    size_t i = 0;
    bool hangul = false, kana = false;
    while (i < text.size()) {
      uint32_t cp = NextCodepoint(text, i);
      hangul = hangul || IsHangul(cp);
      kana = kana || IsKana(cp);
    }
    choice.cjkIndex = hangul ? kCjkKorean : kana ? kCjkJapanese : kCjkSimplified;
  }
  if (cjk) {
    // Swapping the first two entries leaves the default kThaiFace last, so the chain still holds
    // each face once.
    choice.chain[0] = kCjkFace;
    choice.chain[1] = kLatinFace;
  } else if (startsWith("th")) {
    choice.chain[0] = kThaiFace;
    choice.chain[1] = kLatinFace;
    choice.chain[2] = kCjkFace;
  }
  return choice;
}

}  // namespace engine::drawing
