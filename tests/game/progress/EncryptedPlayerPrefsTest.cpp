/*
 * Checks preferences that carry a check digest, so that a value edited outside the game is read as
 * the caller's default. A write stores the value under its name, an MD5 digest under
 * "_encryption_check" and the index of the key string used under "_used_key"; a read works the
 * digest out again and compares. The tests write through Prefs and then change single entries
 * through Store, which knows nothing of the checks. Both share one store and one installed key
 * table, so a test that needs certain keys installs them first. The last tests load the key table
 * from a setting file, with the built-in keys as the fallback.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "game/progress/EncryptedPlayerPrefs.h"
#include "tests/game/progress/ProgressFixture.h"

namespace game::progress_test {
namespace {

using Prefs = EncryptedPlayerPrefs;
using Store = engine::PreferenceStore;
using testing::HasSubstr;

// Keys of a build other than this one, with digests worked out apart from
// the game's code.
TamperKeys OtherBuildKeys() {
  // The third string must be 7 characters long, and the private key 20 letters or digits. The
  // setting files in the tests below spell out the same values, so both places have to change
  // together.
  return {"TestPrivateKey000001", {"KeyAlpha", "KeyBravo", "KeyChar", "KeyDelt", "KeyEcho"}};
}
// MD5 of "int_TestPrivateKey000001_<key string i>_500", i = 0..4.
const char* const kDigests500[] = {"31079750c88aa42161a65db9da1b5891", "f40ded250f95d3b8a1e7d681a40333ed",
                                   "63ff29f1ee8ea0612c47500f5075b53e", "d20bd6d5e42b87755c1c64f15ab1cead",
                                   "49d654fe3ae3a879e1ac03caf9db2810"};

using EncryptedPlayerPrefsTest = ProgressFixture;

// The last case holds a two-byte UTF-8 character, which shows that the digest runs over bytes and
// not over characters.
TEST_F(EncryptedPlayerPrefsTest, Md5IsTheLowercaseHexDigestOfTheUtf8Bytes) {
  struct Case {
    const char* text;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"h\xc3\xa9llo", "be50e8478cf24ff3595bc7307fb91b50"},
  };
  for (const Case& c : cases) EXPECT_EQ(Prefs::Md5(c.text), c.digest) << c.text;
}

TEST_F(EncryptedPlayerPrefsTest, AWriteStoresTheValueItsCheckAndTheKeyIndex) {
  // The expected digests hold for these keys alone, so they are installed before the write.
  Prefs::Install(OtherBuildKeys());
  Prefs::SetInt("Gold", 500);
  EXPECT_EQ(Store::GetInt("Gold"), 500);
  // The default of -1 keeps a missing index apart from the valid index 0.
  int index = Store::GetInt("Gold_used_key", -1);
  ASSERT_GE(index, 0);
  ASSERT_LT(index, 5);
  // The key string is chosen at write time, so the index just read tells which of the five digests
  // to expect.
  EXPECT_EQ(Store::GetString("Gold_encryption_check"), kDigests500[index]);
  EXPECT_EQ(Prefs::GetInt("Gold", 0), 500);

  // What another build wrote with the same keys reads back here.
  Prefs::Install(OtherBuildKeys());
  // One value as another build left it: the raw store call, the key index and the digest that
  // belong to it, and the read that must accept it.
  struct Written {
    const char* type;
    std::function<void()> store;
    int index;
    const char* digest;
    std::function<void()> expect;
  } written[] = {
      {"int", [] { Store::SetInt("A", -42); }, 0, "0f994c3b7b77ed636c037cd1dffe8141",
       [] { EXPECT_EQ(Prefs::GetInt("A", 7), -42); }},
      {"float", [] { Store::SetFloat("A", 1.5f); }, 4, "1e06e19f93ba0633d13d2a36055b3d89",
       [] { EXPECT_EQ(Prefs::GetFloat("A", 7), 1.5f); }},
      {"string", [] { Store::SetString("A", "h\xc3\xa9llo"); }, 1, "b054e92ed5ceacf77f165e7abc56d148",
       [] { EXPECT_EQ(Prefs::GetString("A", "x"), "h\xc3\xa9llo"); }},
  };
  // All three entries are written through Store, so no digest worked out by this build can hide a
  // difference in the format. The name "A" is used again for each type, and each round overwrites
  // the entries of the last.
  for (const Written& w : written) {
    SCOPED_TRACE(w.type);
    w.store();
    Store::SetInt("A_used_key", w.index);
    Store::SetString("A_encryption_check", w.digest);
    w.expect();
  }
}

TEST_F(EncryptedPlayerPrefsTest, NeverWrittenKeysGiveTheDefault) {
  EXPECT_EQ(Prefs::GetInt("Never", 3), 3);
  // Without a default argument the reads give 0, 0.0 or an empty text.
  EXPECT_EQ(Prefs::GetInt("Never"), 0);
  EXPECT_EQ(Prefs::GetFloat("Never", 2.5f), 2.5f);
  EXPECT_EQ(Prefs::GetFloat("Never"), 0.0f);
  EXPECT_EQ(Prefs::GetString("Never", "none"), "none");
  EXPECT_EQ(Prefs::GetString("Never"), "");
  EXPECT_FALSE(Prefs::HasKey("Never"));
  // A zero stored without a check is no exception.
  Store::SetInt("Bare", 0);
  EXPECT_EQ(Prefs::GetInt("Bare", 3), 3);
}

// INT_MAX and INT_MIN show that the sign and the full range survive the way into the digest's text
// and back.
TEST_F(EncryptedPlayerPrefsTest, IntegersRoundTripIncludingNegatives) {
  for (int v : {0, 1, -1, 500, -273, INT_MAX, INT_MIN}) {
    Prefs::SetInt("Value", v);
    EXPECT_EQ(Prefs::GetInt("Value", 12345), v);
  }
  // The loop's last write was INT_MIN, so that is what the reopened store must give.
  Reopen();
  EXPECT_EQ(Prefs::GetInt("Value", 12345), INT_MIN);
}

TEST_F(EncryptedPlayerPrefsTest, AnyChangeMadeOutsideGivesTheDefault) {
  struct Case {
    const char* name;
    std::function<void()> tamper;
  } cases[] = {
      {"value changed", [] { Store::SetInt("Gold", 900); }},
      {"value as another type", [] { Store::SetFloat("Gold", 500.0f); }},
      {"check deleted", [] { Store::DeleteKey("Gold_encryption_check"); }},
      {"check altered",
       [] {
         std::string check = Store::GetString("Gold_encryption_check");
         // The replacement always differs from the old character, so the digest is sure to change.
         check[5] = check[5] == '0' ? '1' : '0';
         Store::SetString("Gold_encryption_check", check);
       }},
      {"check in upper case",
       [] {
         std::string check = Store::GetString("Gold_encryption_check");
         // The cast matters: toupper is undefined for negative values, which a plain char may
         // hold.
         for (char& c : check) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
         Store::SetString("Gold_encryption_check", check);
       }},
      {"index moved to another key",
       [] { Store::SetInt("Gold_used_key", (Store::GetInt("Gold_used_key") + 1) % 5); }},
      {"index negative", [] { Store::SetInt("Gold_used_key", -1); }},
      {"index past the table", [] { Store::SetInt("Gold_used_key", 5); }},
      {"index huge", [] { Store::SetInt("Gold_used_key", INT_MAX); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh, valid write. Otherwise the damage done by the case before
    // would make this one pass by itself.
    Prefs::SetInt("Gold", 500);
    ASSERT_EQ(Prefs::GetInt("Gold", 0), 500);
    c.tamper();
    EXPECT_EQ(Prefs::GetInt("Gold", 0), 0);
    // Reading with two different defaults shows that the caller's default comes back and not a
    // fixed 0.
    EXPECT_EQ(Prefs::GetInt("Gold", 3), 3);
    EXPECT_TRUE(Prefs::HasKey("Gold"));  // the check entries are not consulted
  }
  // The next write makes the value good again.
  Prefs::SetInt("Gold", 501);
  EXPECT_EQ(Prefs::GetInt("Gold", 0), 501);
  // A failed check is silent.
  EXPECT_EQ(log, "");
}

// The value is multiplied by 1000 and rounded towards minus infinity: -0.0005 gives -0.5 and so
// -1, while 0.0009 gives 0.9 and so 0. From ten million on the text turns to exponent form with at
// most seven digits, so 12345.678 becomes 1.234568E+07. The digest depends on this text, so
// another format would invalidate stored floats.
TEST_F(EncryptedPlayerPrefsTest, FloatValueTextIsTheWholeThousandthsRoundedDown) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {1.5f, "1500"},
      {0.0f, "0"},
      {-0.0f, "0"},
      {-0.0005f, "-1"},
      {0.0009f, "0"},
      {-2.25f, "-2250"},
      {9999.999f, "9999999"},
      {10000.0f, "1E+07"},
      {12345.678f, "1.234568E+07"},
      {-20000.5f, "-2.00005E+07"},
  };
  for (const Case& c : cases) EXPECT_EQ(Prefs::FloatText(c.value), c.text) << c.value;
}

// The digest covers the text of the thousandths and not the float's bits. 1.5 and 1.5009 both give
// 1500 and pass; 1.501 gives 1501 and 1.4999 gives 1499, so they fail. Below zero, -0.0005 and
// -0.0009 both give -1, but 0 does not.
TEST_F(EncryptedPlayerPrefsTest, AFloatPassesWhileItsThousandthsStayTheSame) {
  struct Case {
    float written, changedTo;
    bool passes;
  } cases[] = {
      {1.5f, 1.5004f, true},  {1.5f, 1.5009f, true},      {1.5f, 1.501f, false},
      {1.5f, 1.4999f, false}, {-0.0005f, -0.0009f, true}, {-0.0005f, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.written) + " -> " + std::to_string(c.changedTo));
    Prefs::SetFloat("Volume", c.written);
    EXPECT_EQ(Prefs::GetFloat("Volume", 9.0f), c.written);
    Store::SetFloat("Volume", c.changedTo);
    // When the check passes, the read returns the changed value as it now stands in the store, not
    // the one first written.
    EXPECT_EQ(Prefs::GetFloat("Volume", 9.0f), c.passes ? c.changedTo : 9.0f);
  }
}

// The accented letter is replaced by a plain one, a change that shows only when the text's bytes
// enter the digest.
TEST_F(EncryptedPlayerPrefsTest, StringsRoundTripAndDetectChanges) {
  Prefs::SetString("Name", "h\xc3\xa9llo_world");
  EXPECT_EQ(Prefs::GetString("Name", "x"), "h\xc3\xa9llo_world");
  Store::SetString("Name", "hello_world");
  EXPECT_EQ(Prefs::GetString("Name", "x"), "x");
  // A value read as another type than it was written fails its check.
  Prefs::SetInt("Count", 4);
  EXPECT_EQ(Prefs::GetFloat("Count", -1.0f), -1.0f);
  EXPECT_EQ(Prefs::GetString("Count", "none"), "none");
}

// A digest or index left behind would be stale data for the next value of that name. "Other" must
// stay untouched, also after the store is reopened.
TEST_F(EncryptedPlayerPrefsTest, DeleteKeyRemovesAllThreeEntries) {
  Prefs::SetInt("Gold", 500);
  Prefs::SetInt("Other", 1);
  Prefs::DeleteKey("Gold");
  EXPECT_FALSE(Prefs::HasKey("Gold"));
  EXPECT_FALSE(Store::HasKey("Gold_encryption_check"));
  EXPECT_FALSE(Store::HasKey("Gold_used_key"));
  EXPECT_EQ(Prefs::GetInt("Gold", 3), 3);
  EXPECT_EQ(Prefs::GetInt("Other", 0), 1);
  Reopen();
  EXPECT_FALSE(Prefs::HasKey("Gold"));
  EXPECT_EQ(Prefs::GetInt("Other", 0), 1);
}

// The same value is written 60 times, so a different digest can come only from a different key
// string. Seeing a single index in 60 draws from five is practically impossible if the choice is
// random.
TEST_F(EncryptedPlayerPrefsTest, EachWriteChoosesItsKeyAfresh) {
  std::set<int> used;
  std::set<std::string> checks;
  for (int i = 0; i < 60; ++i) {
    Prefs::SetInt("Gold", 500);
    used.insert(Store::GetInt("Gold_used_key"));
    checks.insert(Store::GetString("Gold_encryption_check"));
    ASSERT_EQ(Prefs::GetInt("Gold", 0), 500);
  }
  EXPECT_GT(used.size(), 1u);
  // One digest for each index used: the same value with the same key string gives the same digest
  // again, and different key strings give different ones.
  EXPECT_EQ(checks.size(), used.size());
}

TEST_F(EncryptedPlayerPrefsTest, DataOfOtherKeysDoesNotPass) {
  Prefs::Install(OtherBuildKeys());
  Prefs::SetInt("Gold", 500);
  Prefs::Install(TamperKeys::Defaults());
  EXPECT_EQ(Prefs::GetInt("Gold", 0), 0);
  // Without any table installed nothing passes, and a write says so.
  Prefs::SetKeys({});
  EXPECT_EQ(Prefs::GetInt("Gold", 7), 7);
  Prefs::SetInt("Gold", 600);
  EXPECT_EQ(Store::GetInt("Gold"), 600);
  // The first write of this test left a digest under this name. A write without keys must
  // therefore remove it, or an old digest would stand beside the new value.
  EXPECT_FALSE(Store::HasKey("Gold_encryption_check"));
  EXPECT_EQ(Prefs::GetInt("Gold", 7), 7);
}

TEST_F(EncryptedPlayerPrefsTest, TheKeySettingOfTheDataFolder) {
  EXPECT_EQ(TamperKeys::Defaults().Problem(), "");
  std::filesystem::create_directories(folder);
  const auto file = folder / TamperKeys::FileName();
  // One setting file: its text, whether its keys are taken, and a part of the expected message. An
  // empty message means that nothing is to be reported, which also holds when there is no file.
  struct Case {
    const char* name;
    const char* text;  // null: no file
    bool loaded;
    const char* error;
  } cases[] = {
      {"no file", nullptr, false, ""},
      {"valid",
       R"({"privateKey":"TestPrivateKey000001","keys":["KeyAlpha","KeyBravo","KeyChar","KeyDelt","KeyEcho"]})",
       true, ""},
      {"not JSON", "{privateKey", false, "is not valid JSON"},
      {"not an object", "[1,2]", false, "is not a JSON object"},
      {"no private key", R"({"keys":["KeyAlpha","KeyBravo","KeyChar","KeyDelt","KeyEcho"]})", false,
       "has no \"privateKey\""},
      {"short private key",
       R"({"privateKey":"short","keys":["KeyAlpha","KeyBravo","KeyChar","KeyDelt","KeyEcho"]})", false,
       "must be 20 letters or digits"},
      {"four keys",
       R"({"privateKey":"TestPrivateKey000001","keys":["KeyAlpha","KeyBravo","KeyChar","KeyDelt"]})", false,
       "must hold 5 key strings"},
      {"key of the wrong length",
       R"({"privateKey":"TestPrivateKey000001","keys":["KeyAlpha","KeyBravo","KeyCharl","KeyDelt","KeyEcho"]})",
       false, "key string 3 must be 7"},
      {"not letters or digits",
       R"({"privateKey":"TestPrivateKey00000_","keys":["KeyAlpha","KeyBravo","KeyChar","KeyDelt","KeyEcho"]})",
       false, "must be 20 letters or digits"},
      {"keys not texts", R"({"privateKey":"TestPrivateKey000001","keys":[1,2,3,4,5]})", false,
       "must hold texts"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the file of the case before, which the "no file" case depends on.
    std::filesystem::remove(file);
    if (c.text) std::ofstream(file) << c.text;
    // Starting from "unset" shows that Load clears the message itself when there is nothing to
    // report.
    std::string error = "unset";
    TamperKeys keys = TamperKeys::Load(folder.string(), &error);
    // A setting is taken whole or not at all: one wrong key string brings back the built-in
    // private key too, never a mixture of both.
    TamperKeys expected = c.loaded ? OtherBuildKeys() : TamperKeys::Defaults();
    EXPECT_EQ(keys.privateKey, expected.privateKey);
    EXPECT_EQ(keys.keys, expected.keys);
    if (*c.error) {
      EXPECT_THAT(error, HasSubstr(c.error));
      // The message names the file, so that a player can find the setting that was refused.
      EXPECT_THAT(error, HasSubstr(file.string()));
    } else {
      EXPECT_EQ(error, "");
    }
  }
}

// Things that stand in the file's place but cannot be read as a setting. The device link matters
// most: /dev/zero never ends, so a loader that simply read to the end would hang. The 70000 spaces
// exceed the limit of 65536 bytes.
TEST_F(EncryptedPlayerPrefsTest, AKeySettingThatIsNoFileSaysWhatItIs) {
  namespace fs = std::filesystem;
  fs::create_directories(folder);
  const auto file = folder / TamperKeys::FileName();
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* error;
  } cases[] = {
      {"a folder", [&] { fs::create_directories(file); }, "tamper-keys.json: is a folder, not a file"},
      {"a device", [&] { fs::create_symlink("/dev/zero", file); }, "tamper-keys.json: is not a regular file"},
      {"too large", [&] { std::ofstream(file) << std::string(70000, ' '); },
       "tamper-keys.json: is 70000 bytes, more than the 65536 allowed"},
      {"not UTF-8", [&] { std::ofstream(file) << "{\"privateKey\":\xff}"; }, "last read: '\"privateKey\":\\xff'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // remove_all also clears the folder made by the first case, and it removes the link to the
    // device without touching the device.
    fs::remove_all(file);
    c.make();
    std::string error;
    TamperKeys keys = TamperKeys::Load(folder.string(), &error);
    EXPECT_EQ(keys.privateKey, TamperKeys::Defaults().privateKey);
    EXPECT_THAT(error, HasSubstr(c.error));
    EXPECT_THAT(error, HasSubstr("the built-in keys are used"));
  }
}

}  // namespace
}  // namespace game::progress_test
