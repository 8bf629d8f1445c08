/*
 * Checks the JSON reader and writer generated for plain structs, using two records declared here,
 * one of which nests the other. Good text is written, read back and written again, so both
 * directions are held against each other. Bad text runs through one parameterised test that
 * expects no value and a reason.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/util/Json.h"

namespace {

using testing::HasSubstr;

// Field names out of alphabetical order, to see the declared order kept.
struct SaveRecord {
  int zeta = 0;
  std::string alpha;
  std::vector<int> middle;
  bool flag = false;
  float ratio = 0;
};
PADDLENOVA_JSON_RECORD(SaveRecord, zeta, alpha, middle, flag, ratio)

struct Outer {
  std::string name;
  std::vector<SaveRecord> records;
};
PADDLENOVA_JSON_RECORD(Outer, name, records)

TEST(JsonTest, WritesCompactTextInDeclaredOrder) {
  // Aggregate initialisation fills the fields by position, so these values follow the declaration
  // order. 0.5 is exact in binary and therefore prints without stray digits.
  SaveRecord r{42, "Nova \"one\"", {3, 1, 2}, true, 0.5f};
  EXPECT_EQ(engine::ToJson(r),
            R"({"zeta":42,"alpha":"Nova \"one\"","middle":[3,1,2],"flag":true,"ratio":0.5})");
}

TEST(JsonTest, RoundTripsARecordAndNestedRecords) {
  // The second alpha is one Korean syllable in UTF-8, which has to come back as the same three
  // bytes.
  Outer o{"stage", {{1, "a", {}, false, 0.25f}, {-7, "\xed\x95\x9c", {9}, true, 2.0f}}};
  std::string text = engine::ToJson(o);
  std::string error;
  auto back = engine::FromJson<Outer>(text, &error);
  // The ASSERT ends the test here, because the lines below dereference the optional.
  ASSERT_TRUE(back.has_value()) << error;
  EXPECT_EQ(back->name, "stage");
  ASSERT_EQ(back->records.size(), 2u);
  EXPECT_EQ(back->records[1].zeta, -7);
  EXPECT_EQ(back->records[1].alpha, "\xed\x95\x9c");
  EXPECT_EQ(back->records[1].middle, std::vector<int>{9});
  EXPECT_TRUE(back->records[1].flag);
  EXPECT_FLOAT_EQ(back->records[0].ratio, 0.25f);
  // Comparing the rewritten text also covers the fields not checked one by one above.
  EXPECT_EQ(engine::ToJson(*back), text);
}

TEST(JsonTest, ReadsFieldsInAnyOrderAndWithSpaces) {
  // The integer 1 is accepted for the float field, and "[ ]" with a space inside is an empty list.
  auto r = engine::FromJson<SaveRecord>(
      "{ \"flag\": false, \"ratio\": 1, \"middle\": [ ], \"alpha\": \"x\", \"zeta\": 3 }");
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->zeta, 3);
  EXPECT_EQ(r->alpha, "x");
}

struct BadCase {
  const char* name;
  const char* text;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class JsonErrorTest : public testing::TestWithParam<BadCase> {};

TEST_P(JsonErrorTest, BadTextIsRefusedWithAReason) {
  std::string error;
  auto r = engine::FromJson<SaveRecord>(GetParam().text, &error);
  EXPECT_FALSE(r.has_value());
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(engine::FromJson<SaveRecord>(GetParam().text).has_value());  // no error sink needed
}

// The lambda turns the case name into the test's suffix, so names must be unique and hold just
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonErrorTest,
    testing::Values(BadCase{"Empty", ""}, BadCase{"Truncated", "{\"zeta\":1,"}, BadCase{"NotJson", "zeta=1"},
                    BadCase{"WrongType", R"({"zeta":"one","alpha":"a","middle":[],"flag":true,"ratio":0})"},
                    BadCase{"Array", "[1,2]"}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST(JsonTest, AnAbsentFieldKeepsItsDefault) {
  std::string error;
  auto r = engine::FromJson<SaveRecord>(R"({"zeta":1,"alpha":"a","middle":[],"flag":true})", &error);
  ASSERT_TRUE(r.has_value()) << error;
  EXPECT_EQ(r->ratio, SaveRecord{}.ratio);
  EXPECT_EQ(r->zeta, 1);
}

TEST(JsonTest, ErrorNamesTheFieldOfTheWrongType) {
  std::string error;
  engine::FromJson<SaveRecord>(R"({"zeta":"one","alpha":"a","middle":[],"flag":true,"ratio":0})", &error);
  EXPECT_THAT(error, HasSubstr("number"));
}

}  // namespace
