/*
 * Runs WrapText on a table of texts and compares the whole result, inserted line breaks included.
 * Each WrapCase row supplies a text, a width and the expected string, and Measure stands in for a
 * font. As every character measures ten, a width of 120 holds twelve characters, so the expected
 * breaks can be counted by hand.
 */
#include "engine/render/TextWrap.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Ten pixels for every character (not byte), marks included.
float Measure(const std::string& s) {
  float n = 0;
  // UTF-8 continuation bytes have the top bits 10 and add nothing, so the three bytes e3 83 9c
  // measure 10, not 30.
  for (unsigned char c : s)
    if ((c & 0xc0) != 0x80) n += 10;
  return n;
}

struct WrapCase {
  // Becomes the suffix of the test's name, so it must be unique in the table and hold no spaces.
  const char* name;
  std::string text;
  float width;
  std::string wrapped;
};

class TextWrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(TextWrapTest, BreaksIntoLinesThatFit) {
  const WrapCase& c = GetParam();
  EXPECT_EQ(WrapText(c.text, c.width, Measure), c.wrapped);
}

// In the "a Geschwindigkeit b" row six characters fit: the long word starts its own line, is cut
// after six and twelve, and its rest "eit" still shares a line with "b".
INSTANTIATE_TEST_SUITE_P(
    Table, TextWrapTest,
    ::testing::Values(
        WrapCase{"FitsAsItIs", "Tap to start", 120, "Tap to start"},
        WrapCase{"AtSpaces", "Drag above the ball to aim", 120, "Drag above\nthe ball to\naim"},
        WrapCase{"KeepsItsOwnBreaks", "One two\nthree four five", 100, "One two\nthree four\nfive"},
        WrapCase{"LongWordBetweenCharacters", "Supercalifragilistic", 80, "Supercal\nifragili\nstic"},
        WrapCase{"LongWordAmongShortOnes", "a Geschwindigkeit b", 60, "a\nGeschw\nindigk\neit b"},
        WrapCase{"NoSpacesBetweenCharacters", "\xe3\x83\x9c\xe3\x83\xbc\xe3\x83\xab\xe3\x82\x92\xe7\x8b\x99\xe3\x81\x86",
                 40, "\xe3\x83\x9c\xe3\x83\xbc\xe3\x83\xab\xe3\x82\x92\n\xe7\x8b\x99\xe3\x81\x86"},
        // Closing punctuation stays at the end of its line.
        WrapCase{"ClosingMarkStays", "\xe6\x89\x93\xe7\x90\x83\xe3\x80\x82\xe5\xa5\xbd", 30,
                 "\xe6\x89\x93\xe7\x90\x83\xe3\x80\x82\n\xe5\xa5\xbd"},
        // Thai: the vowel mark above stays on its consonant.
        WrapCase{"ThaiMarksStayWithTheirLetter", "\xe0\xb8\x81\xe0\xb8\xb4\xe0\xb8\x99\xe0\xb8\x82", 30,
                 "\xe0\xb8\x81\xe0\xb8\xb4\xe0\xb8\x99\n\xe0\xb8\x82"},
        WrapCase{"NoWidthNoChange", "Drag above the ball", 0, "Drag above the ball"},
        WrapCase{"Empty", "", 50, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
