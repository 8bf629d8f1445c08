/*
 * Breaks text into lines no wider than a limit, with widths supplied by the caller's measure
 * function. WrapText splits at existing newlines and gives each line to WrapLine, which cuts it
 * into words, or into characters where a word is too wide. Fill then packs the pieces greedily.
 * Bytes are read as UTF-8 so that a break doesn't fall inside a complete character.
 */
#include "engine/render/TextWrap.h"

#include <vector>

namespace engine {
namespace {

// Length in bytes of the UTF-8 sequence that starts with `lead`.
size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xe) return 3;
  if ((lead >> 3) == 0x1e) return 4;
  // A stray continuation byte counts as one byte, so the caller still moves forward.
  return 1;
}

unsigned CodePoint(const std::string& s, size_t at, size_t length) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[at + i]); };
  // The lead byte gives its low bits and each later byte six more: E3 81 82 becomes 0x3000 + 0x40
  // + 0x02 = 0x3042.
  switch (length) {
    case 2:
      return ((byte(0) & 0x1fu) << 6) | (byte(1) & 0x3fu);
    case 3:
      return ((byte(0) & 0x0fu) << 12) | ((byte(1) & 0x3fu) << 6) | (byte(2) & 0x3fu);
    case 4:
      return ((byte(0) & 0x07u) << 18) | ((byte(1) & 0x3fu) << 12) | ((byte(2) & 0x3fu) << 6) |
             (byte(3) & 0x3fu);
    default:
      return byte(0);
  }
}

// Marks drawn on the character before them: never the start of a line.
bool IsCombining(unsigned c) {
  return (c >= 0x0300 && c <= 0x036f) || c == 0x0e31 || (c >= 0x0e34 && c <= 0x0e3a) ||
         (c >= 0x0e47 && c <= 0x0e4e) || (c >= 0x3099 && c <= 0x309a) || c == 0x200d;
}

// Punctuation that must not begin a line in the scripts without spaces.
bool IsClosing(unsigned c) {
  return c == 0x3001 || c == 0x3002 || c == 0xff0c || c == 0xff01 || c == 0xff1f || c == 0xff09 ||
         c == 0x300d || c == 0x300f || c == 0x2026 || c == ',' || c == '.' || c == '!' || c == '?' || c == ')';
}

// The text cut into pieces a line may end after: each character with its marks.
std::vector<std::string> Characters(const std::string& s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    size_t n = SequenceLength(static_cast<unsigned char>(s[i]));
    // A sequence cut off by the end of the string is shortened, which keeps CodePoint from reading
    // past it.
    if (i + n > s.size()) n = s.size() - i;
    const unsigned c = CodePoint(s, i, n);
    // Joining such a character to the piece before it means no break can come between them. At the
    // very start there is no such piece, so it stands alone.
    if (!out.empty() && (IsCombining(c) || IsClosing(c)))
      out.back() += s.substr(i, n);
    else
      out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  for (char ch : line) {
    // Runs of spaces yield no empty words, so a line that has to be rebuilt from words comes out
    // with single spaces.
    if (ch == ' ') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += ch;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// Greedy filling of lines from pieces joined by `glue`.
void Fill(const std::vector<std::string>& pieces, const std::string& glue, float width,
          const std::function<float(const std::string&)>& measure, std::vector<std::string>& lines) {
  std::string current;
  for (const std::string& piece : pieces) {
    const std::string tried = current.empty() ? piece : current + glue + piece;
    // A piece that is too wide by itself is still accepted on an empty line; otherwise an empty
    // line would be emitted before it. At one unit per character and width 10, "aaaa bbbb cccc"
    // gives "aaaa bbbb" (9) and then "cccc", since all three need 14.
    if (current.empty() || measure(tried) <= width) {
      current = tried;
      continue;
    }
    lines.push_back(current);
    current = piece;
  }
  if (!current.empty()) lines.push_back(current);
}

void WrapLine(const std::string& line, float width, const std::function<float(const std::string&)>& measure,
              std::vector<std::string>& out) {
  // A line that fits is kept untouched, repeated spaces included, and an empty one stays as a
  // blank line.
  if (line.empty() || measure(line) <= width) {
    out.push_back(line);
    return;
  }
  const std::vector<std::string> words = Words(line);
  if (words.size() <= 1) {
    Fill(Characters(line), "", width, measure, out);
    return;
  }
  // Words wider than a line are broken between their characters first.
  std::vector<std::string> pieces;
  for (const std::string& word : words) {
    if (measure(word) <= width) {
      pieces.push_back(word);
      continue;
    }
    std::vector<std::string> parts;
    // The last part of a broken word can share its line with the next word. At width 5, "abcdefg
    // hi" is cut into "abcde", "fg" and "hi", and ends as "abcde" and "fg hi".
    Fill(Characters(word), "", width, measure, parts);
    pieces.insert(pieces.end(), parts.begin(), parts.end());
  }
  Fill(pieces, " ", width, measure, out);
}

}  // namespace

std::string WrapText(const std::string& text, float width,
                     const std::function<float(const std::string&)>& measure) {
  if (width <= 0 || text.empty()) return text;
  std::vector<std::string> lines;
  size_t start = 0;
  // The comparison includes the end position so that a trailing newline still yields its empty
  // last line: "a\n" gives "a" and "", joined back to "a\n".
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    WrapLine(text.substr(start, end - start), width, measure, lines);
    start = end + 1;
  }
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) out += '\n';
    out += lines[i];
  }
  return out;
}

}  // namespace engine
