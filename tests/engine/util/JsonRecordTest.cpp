/*
 * Checks how FromJson fills records declared with PADDLENOVA_JSON_RECORD and what it says when it
 * refuses a text. The two small structs cover integers, an enum, a list, a bool, a float, a byte
 * and nested records. The tests go through refused values, accepted limits and the escaping of
 * broken input in messages.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/util/Json.h"

namespace {

using testing::HasSubstr;

enum class Kind : int { NONE = 0, ONE = 1 };

struct Inner {
  int count = 0;
};
PADDLENOVA_JSON_RECORD(Inner, count)

struct Numbers {
  int whole = 0;
  Kind kind = Kind::NONE;
  std::vector<int> list;
  bool flag = false;
  float ratio = 0;
  std::uint8_t small = 0;
  std::vector<Inner> inner;
};
PADDLENOVA_JSON_RECORD(Numbers, whole, kind, list, flag, ratio, small, inner)

TEST(JsonRecordRead, NumbersThatDoNotFitTheirFieldAreRefusedByName) {
  // Several values would look valid after a plain cast: 4294967297 wraps to 1 in 32 bits and 256
  // to 0 in a byte. Errors inside lists carry the index and the nested field, as in
  // inner[1].count.
  struct Case {
    const char* text;
    const char* field;  // what the error names
  } cases[] = {
      {R"({"whole":1e10})", "whole: 10000000000.0 is not a whole number from -2147483648 to 2147483647"},
      {R"({"whole":4294967297})", "whole: 4294967297 is not a whole number"},
      {R"({"whole":2147483648})", "whole: 2147483648 is not a whole number"},
      {R"({"whole":-2147483649})", "whole: -2147483649 is not a whole number"},
      {R"({"whole":2.9})", "whole: 2.9 is not a whole number"},
      {R"({"whole":3.0})", "whole: 3.0 is not a whole number"},
      {R"({"whole":true})", "whole: true is not a whole number"},
      {R"({"whole":null})", "whole: null is not a whole number"},
      {R"({"whole":"7"})", "whole: \"7\" is not a whole number"},
      {R"({"kind":3000000000})", "kind: 3000000000 is not a whole number"},
      {R"({"list":[1,2.5]})", "list[1]: 2.5 is not a whole number"},
      {R"({"list":[1,false]})", "list[1]: false is not a whole number"},
      {R"({"list":7})", "list: 7 is not a list"},
      {R"({"flag":1})", "flag: 1 is not true or false"},
      {R"({"ratio":1e300})", "ratio: 1e+300 is not a number within range"},
      {R"({"ratio":true})", "ratio: true is not a number"},
      {R"({"small":256})", "small: 256 is not a whole number from 0 to 255"},
      {R"({"small":-1})", "small: -1 is not a whole number from 0 to 255"},
      {R"({"inner":[{"count":1},{"count":0.5}]})", "inner[1].count: 0.5 is not a whole number"},
      {R"({"inner":[3]})", "inner[0]: 3 is not a JSON object"},
      {R"([1,2])", "[1,2] is not a JSON object"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(engine::FromJson<Numbers>(c.text, &error)) << c.text;
    // Only a part is matched, so most rows leave out the range that ends the message.
    EXPECT_THAT(error, HasSubstr(c.field)) << c.text;
  }
}

TEST(JsonRecordRead, NumbersAtTheEdgesOfTheirFieldsAreTaken) {
  std::string error;
  auto r = engine::FromJson<Numbers>(
      R"({"whole":-2147483648,"kind":1,"list":[2147483647,0,-1],"flag":true,"ratio":2,"small":255,)"
      R"("inner":[{"count":-5}]})",
      &error);
  // Stops here on failure, since the lines below dereference the result.
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(r->whole, -2147483648);
  EXPECT_EQ(r->kind, Kind::ONE);
  EXPECT_EQ(r->list, (std::vector<int>{2147483647, 0, -1}));
  EXPECT_TRUE(r->flag);
  // A whole number is fine for a float field, although 3.0 is refused for an int.
  EXPECT_FLOAT_EQ(r->ratio, 2.0f);
  EXPECT_EQ(r->small, 255);
  ASSERT_EQ(r->inner.size(), 1u);
  EXPECT_EQ(r->inner[0].count, -5);

  // The upper limit needs a text of its own, which also shows that the other fields may be absent.
  auto big = engine::FromJson<Numbers>(R"({"whole":2147483647})", &error);
  ASSERT_TRUE(big) << error;
  EXPECT_EQ(big->whole, 2147483647);
}

TEST(JsonRecordRead, QuotedBytesOfABrokenTextAreEscaped) {
  // A byte that is never valid in UTF-8, a control character, and a lead byte without its
  // continuation byte.
  struct Case {
    std::string text;
    const char* shown;
  } cases[] = {
      {"{\"whole\":\xff}", "\\xff"},
      {"{\"whole\":\x01}", "<U+0001>"},
      {"{\"whole\":\"\xc3\x28\"}", "\\xc3"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(engine::FromJson<Numbers>(c.text, &error));
    EXPECT_THAT(error, HasSubstr(c.shown)) << error;
    // The message must stay within 0x20 to 0x7f. The cast is needed because a high byte is
    // negative where char is signed.
    for (char ch : error) EXPECT_FALSE(static_cast<unsigned char>(ch) >= 0x80 || ch < 0x20) << error;
  }
}

}  // namespace
