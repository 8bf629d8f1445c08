/*
 * Runs a table of strings through the log escaping and compares the exact result. Valid UTF-8
 * passes unchanged, control bytes and malformed sequences become \x and two hex digits a byte, and
 * a backslash is doubled so that it can't be mistaken for the start of an escape.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/util/Text.h"

namespace {

TEST(EscapeForLog, KeepsUtf8AndEscapesEverythingElse) {
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"plain text", "plain text"},
      {"\xed\x95\x9c\xea\xb8\x80 \xc3\xa9", "\xed\x95\x9c\xea\xb8\x80 \xc3\xa9"},  // Korean, e acute
      {"\xf0\x9f\x8e\xae", "\xf0\x9f\x8e\xae"},                                    // four bytes
      {"line\nbreak\ttab", "line\\x0abreak\\x09tab"},
      {"back\\slash", "back\\\\slash"},
      {"\xff\xfe", "\\xff\\xfe"},
      {"cut \xe2\x82", "cut \\xe2\\x82"},          // a sequence cut short
      {"\xc0\xaf", "\\xc0\\xaf"},                  // overlong '/'
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},         // a surrogate
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // above U+10FFFF
      {std::string("nul\0here", 8), "nul\\x00here"},
      {"del\x7f", "del\\x7f"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::EscapeForLog(c.in), c.out) << c.out;
}

}  // namespace
