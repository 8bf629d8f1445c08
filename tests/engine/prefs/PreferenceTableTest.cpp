/*
 * Checks the two halves of the preference table: turning a stored entry into a typed value, and
 * keeping values in memory while noting which keys changed. Decoding is driven by a table of
 * cases, each pairing a stored entry with the value it must yield or with nothing. The table test
 * walks one PreferenceTable through loading, setting, erasing and clearing, so each step depends
 * on the state the earlier ones left.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceTable.h"

namespace engine {
namespace {

using Form = StoredPreference::Form;

// Only the field that matches the form carries the value under test; the others keep their
// defaults, so a text entry passes 0 and 0 before its text.
StoredPreference Entry(int type, Form form, long long integer = 0, double real = 0, std::string text = "") {
  StoredPreference e;
  e.type = type;
  e.form = form;
  e.integer = integer;
  e.real = real;
  e.text = std::move(text);
  return e;
}

TEST(PreferenceTableTest, StoredEntriesDecodeByTheirTypeTag) {
  struct Case {
    const char* name;
    StoredPreference stored;
    std::optional<PreferenceValue> expected;
  };
  // Tag 0 is int, 1 is float and 2 is string. A whole number is accepted for a float, yet a real
  // is refused for an int even when it is 3.0. The two range cases lie one past INT_MAX and one
  // below INT_MIN, so a narrowing cast would wrap them into valid ints.
  const std::vector<Case> cases = {
      {"int", Entry(0, Form::Integer, 500), PreferenceValue(500)},
      {"lowest int", Entry(0, Form::Integer, INT_MIN), PreferenceValue(INT_MIN)},
      {"highest int", Entry(0, Form::Integer, INT_MAX), PreferenceValue(INT_MAX)},
      {"int above int's range", Entry(0, Form::Integer, 2147483648LL), std::nullopt},
      {"int below int's range", Entry(0, Form::Integer, -2147483649LL), std::nullopt},
      {"int kept as a real", Entry(0, Form::Real, 0, 3.0), std::nullopt},
      {"int kept as text", Entry(0, Form::Text, 0, 0, "3"), std::nullopt},
      {"float", Entry(1, Form::Real, 0, 0.5), PreferenceValue(0.5f)},
      {"float written as a whole number", Entry(1, Form::Integer, 2), PreferenceValue(2.0f)},
      {"float kept as text", Entry(1, Form::Text, 0, 0, "0.5"), std::nullopt},
      {"string", Entry(2, Form::Text, 0, 0, "h\xc3\xa9llo"), PreferenceValue(std::string("h\xc3\xa9llo"))},
      {"empty string", Entry(2, Form::Text), PreferenceValue(std::string())},
      {"string kept as a number", Entry(2, Form::Integer, 7), std::nullopt},
      {"unknown type tag", Entry(3, Form::Integer, 1), std::nullopt},
      {"negative type tag", Entry(-1, Form::Integer, 1), std::nullopt},
      {"value of no known form", Entry(0, Form::Other), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodePreference(c.stored), c.expected) << c.name;
}

TEST(PreferenceTableTest, TracksOnlyTheChangesItIsAskedTo) {
  PreferenceTable table;
  table.Load("Gold", 10);
  EXPECT_TRUE(table.Changed().empty());
  ASSERT_NE(table.Find<int>("Gold"), nullptr);
  EXPECT_EQ(*table.Find<int>("Gold"), 10);
  EXPECT_EQ(table.Find<float>("Gold"), nullptr);  // another type reads as absent

  // Gold is tracked and Name is not, which is why one change is counted although two keys were
  // set.
  table.Set("Gold", 20, /*track=*/true);
  table.Set("Name", std::string("Ann"), /*track=*/false);
  table.Erase("Never", /*track=*/true);  // nothing to erase: no change
  EXPECT_EQ(table.Changed().size(), 1u);
  EXPECT_EQ(table.Changed().count("Gold"), 1u);

  table.Erase("Gold", /*track=*/true);
  EXPECT_FALSE(table.Has("Gold"));
  EXPECT_EQ(table.Get("Gold"), nullptr);
  EXPECT_EQ(table.Changed().count("Gold"), 1u);  // an erase is a change too

  table.ClearChanges();
  EXPECT_TRUE(table.Changed().empty());
  EXPECT_TRUE(table.Has("Name"));
  // Gives Clear both an entry and a pending change to drop; ClearChanges above dropped the changes
  // alone.
  table.Set("Name", 3, /*track=*/true);
  table.Clear();
  EXPECT_FALSE(table.Has("Name"));
  EXPECT_TRUE(table.Changed().empty());
}

}  // namespace
}  // namespace engine
