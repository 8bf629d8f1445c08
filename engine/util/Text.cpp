/*
 * Walks the bytes once, copying whole valid UTF-8 sequences and escaping the rest one byte at a
 * time.
 */
#include "engine/util/Text.h"

namespace engine {
namespace {

// Length of the valid UTF-8 sequence at `at`, or 0 when there is none.
size_t SequenceAt(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  size_t length = 0;
  unsigned low = 0x80, high = 0xBF;  // allowed range of the second byte
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII; 0x80 to 0xBF
  // never lead.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  // Also keeps the reads below inside the text when it ends mid-sequence.
  if (at + length > text.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  return length;
}

}  // namespace

std::string EscapeForLog(std::string_view text) {
  static const char* const hex = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    const size_t length = SequenceAt(text, at);
    if (length == 0 || c < 0x20 || c == 0x7f || c == '\\') {
      // Doubled, so a backslash in the text can't be mistaken for the start of an escape.
      if (c == '\\') {
        out += "\\\\";
      } else {
        out += "\\x";
        out += hex[c >> 4];
        out += hex[c & 0xf];
      }
      // Moves one byte, not a sequence: E2 82 41 gives \xe2\x82A, keeping the letter.
      ++at;
      continue;
    }
    out.append(text.substr(at, length));
    at += length;
  }
  return out;
}

}  // namespace engine
