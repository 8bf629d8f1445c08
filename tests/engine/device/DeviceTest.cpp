/*
 * Checks the Device functions that turn a locale into a language code, decide which addresses may
 * be opened, and hold settings such as the screen and frame rate. Much of what they touch belongs
 * to the whole process: environment variables, the log capture and the Device settings. The
 * fixtures therefore save the old values before a test and put them back afterwards, so that tests
 * can run in any order. The mapping and address rules are tables of parameters, one test for each
 * row.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/device/Device.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
 public:
  ScopedEnv() = default;
  // Each copy would put the environment back in its own destructor, so copying is off.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  // Goes backwards so that the oldest value is restored last. If A was unset and is set to "1" and
  // then "2", the saved values are none and "1"; the loop writes "1" and then unsets A.
  ~ScopedEnv() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
  }

  // nullptr unsets the variable.
  void Set(const std::string& name, const char* value) {
    const char* old = std::getenv(name.c_str());
    // Copies the old value before the change, since setenv may invalidate the pointer that getenv
    // returned. An empty optional means unset, which is not the same as set to "".
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value)
      setenv(name.c_str(), value, 1);
    else
      unsetenv(name.c_str());
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

struct LocaleCase {
  const char* locale;
  const char* language;
};

class LanguageFromLocaleTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LanguageFromLocaleTest, MapsToTheGamesLanguageCode) {
  EXPECT_EQ(Device::LanguageFromLocale(GetParam().locale), GetParam().language)
      << "locale \"" << GetParam().locale << "\"";
}

// A suffix after "." or "@" is dropped and case is ignored. The region only matters for Chinese
// here: TW, HK and MO give zh-Hant, while CN, SG and a bare zh give zh-Hans. "C", "POSIX", an
// empty string and text without a usable language part, such as "x" or "_US", fall back to en.
INSTANTIATE_TEST_SUITE_P(
    Locales, LanguageFromLocaleTest,
    ::testing::Values(LocaleCase{"en_US.UTF-8", "en"}, LocaleCase{"en_GB", "en"}, LocaleCase{"ko_KR", "ko"},
                      LocaleCase{"ko_KR.UTF-8", "ko"}, LocaleCase{"ja_JP", "ja"},
                      LocaleCase{"ja_JP.eucJP", "ja"}, LocaleCase{"zh_CN", "zh-Hans"},
                      LocaleCase{"zh_CN.UTF-8", "zh-Hans"}, LocaleCase{"zh_SG", "zh-Hans"},
                      LocaleCase{"zh", "zh-Hans"}, LocaleCase{"zh_TW", "zh-Hant"},
                      LocaleCase{"zh_TW.Big5", "zh-Hant"}, LocaleCase{"zh_HK", "zh-Hant"},
                      LocaleCase{"zh_MO", "zh-Hant"}, LocaleCase{"zh-Hant", "zh-Hant"},
                      LocaleCase{"th_TH", "th"}, LocaleCase{"pt_BR", "pt"}, LocaleCase{"de_DE@euro", "de"},
                      LocaleCase{"fil_PH", "fil"}, LocaleCase{"FR_fr", "fr"}, LocaleCase{"C", "en"},
                      LocaleCase{"C.UTF-8", "en"}, LocaleCase{"POSIX", "en"}, LocaleCase{"", "en"},
                      LocaleCase{"x", "en"}, LocaleCase{"_US", "en"}));

class SystemLanguageTest : public ::testing::Test {
 protected:
  // Keeps the locale of the machine out of the tests. It also records all three variables in env_,
  // so the tests can call setenv directly and still have everything restored.
  void SetUp() override {
    env_.Set("LC_ALL", nullptr);
    env_.Set("LC_MESSAGES", nullptr);
    env_.Set("LANG", nullptr);
  }
  ScopedEnv env_;
};

TEST_F(SystemLanguageTest, ReadsLcAllThenLcMessagesThenLang) {
  EXPECT_EQ(Device::SystemLanguage(), "en");  // nothing set
  // The variables are set from the weakest to the strongest and stay set, so each step shows the
  // new one overriding those before it.
  setenv("LANG", "ja_JP.UTF-8", 1);
  EXPECT_EQ(Device::SystemLanguage(), "ja");
  setenv("LC_MESSAGES", "ko_KR.UTF-8", 1);
  EXPECT_EQ(Device::SystemLanguage(), "ko");
  setenv("LC_ALL", "zh_TW.UTF-8", 1);
  EXPECT_EQ(Device::SystemLanguage(), "zh-Hant");
}

TEST_F(SystemLanguageTest, EmptyVariablesAreSkipped) {
  // Set but empty. If this counted as a value, the result would be the fallback "en" and not "th".
  setenv("LC_ALL", "", 1);
  setenv("LC_MESSAGES", "", 1);
  setenv("LANG", "th_TH.UTF-8", 1);
  EXPECT_EQ(Device::SystemLanguage(), "th");
}

struct UrlCase {
  // A std::string and not a char pointer, so that an address can hold a zero byte.
  std::string url;
  bool openable;
};

class OpenableUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(OpenableUrlTest, OnlyWebAndMailAddressesWithoutControlCharacters) {
  EXPECT_EQ(Device::IsOpenableUrl(GetParam().url), GetParam().openable)
      << "address \"" << GetParam().url << "\"";
}

// The scheme must stand at the very start, in any case, so a leading space, "httpx:" and a bare
// "mailto" all fail. Spaces and UTF-8 bytes are allowed further on, but control characters and
// 0x7f are refused anywhere. The last row passes the length 11 to keep the text after the zero
// byte; as a plain C string it would end after 9 characters and be accepted.
INSTANTIATE_TEST_SUITE_P(
    Addresses, OpenableUrlTest,
    ::testing::Values(UrlCase{"http://example.com/", true}, UrlCase{"https://example.com/a?b=c&d=e#f", true},
                      UrlCase{"mailto:support@example.com?subject=Hello%20there&body=Device:%20PC", true},
                      UrlCase{"HTTPS://EXAMPLE.COM", true}, UrlCase{"Http://example.com", true},
                      UrlCase{"MailTo:someone@example.com", true}, UrlCase{"https://example.com/a b", true},
                      UrlCase{"https://example.com/\xed\x95\x9c", true},  // UTF-8 path
                      UrlCase{"", false}, UrlCase{"example.com", false}, UrlCase{"file:///etc/passwd", false},
                      UrlCase{"javascript:alert(1)", false}, UrlCase{"ftp://example.com/", false},
                      UrlCase{"-h", false}, UrlCase{"--help", false}, UrlCase{" https://example.com", false},
                      UrlCase{"httpx://example.com", false}, UrlCase{"mailto", false},
                      UrlCase{"https://example.com/\nsecond line", false},
                      UrlCase{"https://example.com/\r", false}, UrlCase{"https://example.com/\ttab", false},
                      UrlCase{"https://example.com/\x1b[31m", false},
                      UrlCase{"https://example.com/\x7f", false},
                      UrlCase{std::string("https://a\0b", 11), false}));

// Refused addresses never reach the opener. A fake opener that leaves a mark
// stands first on the PATH so that a regression could not start a real one.
class OpenUrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "device-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and pattern holds
    // the real name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    mark_ = dir_ / "opened";
    fs::path opener = dir_ / "xdg-open";
    {
      // The inner block closes the file, so the script is completely written before it is made
      // executable.
      std::ofstream out(opener);
      out << "#!/bin/sh\necho \"$1\" >> '" << mark_.string() << "'\n";
    }
    fs::permissions(opener, fs::perms::owner_all);
    // Replaces the PATH with this one directory, so a lookup of the opener by name can find only
    // the script above.
    env_.Set("PATH", dir_.c_str());
    Log::SetCapture(&log_);
  }
  void TearDown() override {
    // Ends the capture while log_ still exists; the log would otherwise keep a pointer to a
    // destroyed string.
    Log::SetCapture(nullptr);
    std::error_code error;
    // Passing an error code keeps a failed clean-up from throwing out of TearDown.
    fs::remove_all(dir_, error);
  }

  ScopedEnv env_;
  fs::path dir_, mark_;
  std::string log_;
};

TEST_F(OpenUrlTest, RefusesBadAddressesWithoutStartingAnything) {
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "-h", "https://x/\nrm -rf ~", ""}) {
    // Cleared each time, so that every address has to produce its own refusal message.
    log_.clear();
    EXPECT_FALSE(Device::OpenURL(url)) << url;
    EXPECT_NE(log_.find("refused to open"), std::string::npos) << log_;
  }
  EXPECT_FALSE(fs::exists(mark_));
}

TEST_F(OpenUrlTest, ALongRefusedAddressIsShortenedInTheLog) {
  std::string url = "file:///" + std::string(500, 'a');
  EXPECT_FALSE(Device::OpenURL(url));
  EXPECT_EQ(log_.find(url), std::string::npos);
  EXPECT_NE(log_.find(url.substr(0, 80)), std::string::npos) << log_;
}

// The device state is process-wide: each test puts back what it changed.
class DeviceSettingsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Device::SetNetworkReachable(reachable_);
    Device::SetScreen(screen_, safeArea_);
    Device::SetTargetFrameRate(frameRate_);
    Device::SetVSync(vsync_);
    Device::SetSleepTimeout(sleep_);
  }

  // These initialisers run when the fixture is built, once for each test and before its body, so
  // they hold the values from before the test.
  bool reachable_ = Device::IsNetworkReachable();
  Vec2 screen_ = Device::ScreenSize();
  Rect safeArea_ = Device::SafeArea();
  int frameRate_ = Device::TargetFrameRate();
  bool vsync_ = Device::VSync();
  int sleep_ = Device::SleepTimeout();
};

// The screen and its safe area are set together; what a platform overlay
// covers at the top is left out of the safe area. (Whether the network is
// reachable is a setting too; the advertising stand-in's tests show what it
// changes.)
TEST_F(DeviceSettingsTest, ACoveredTopIsLeftOutOfTheSafeArea) {
  // Rect is x, y, width and height, with y counted up from the bottom. With {0, 34, 450, 722} on a
  // screen 800 high, the safe area ends at 756 and leaves 44 free. Covering 66 moves the end down
  // to 734, so the height is 734 - 34 = 700; covering 20 fits within the 44 and changes nothing.
  struct Case {
    Rect safe;
    float covered;
    Rect expected;
    Vec2 screen = {450, 800};
  } cases[] = {
      {{0, 80, 1080, 2200}, 0, {0, 80, 1080, 2200}, {1080, 2340}},  // a phone with a notch
      {{0, 0, 450, 800}, 0, {0, 0, 450, 800}},
      {{0, 0, 450, 800}, 66, {0, 0, 450, 734}},
      {{0, 34, 450, 722}, 66, {0, 34, 450, 700}},  // a notch larger than nothing, smaller than the banner
      {{0, 34, 450, 722}, 20, {0, 34, 450, 722}},  // within the notch: nothing more to leave out
      {{0, 0, 450, 800}, 900, {0, 0, 450, 0}},     // never below nothing
      {{0, 0, 450, 800}, -5, {0, 0, 450, 800}},
  };
  for (const Case& c : cases) {
    Device::SetScreen(c.screen, c.safe);
    Device::SetCoveredTop(c.covered);
    EXPECT_EQ(Device::SafeArea(), c.expected) << c.covered;
    EXPECT_EQ(Device::ScreenSize(), c.screen) << "the screen stays whole";
  }
  // TearDown does not reset the covered top, so it has to be done here or later tests would get a
  // smaller safe area.
  Device::SetCoveredTop(0);
  Device::SetScreen({450, 800}, {0, 0, 450, 800});
}

TEST_F(DeviceSettingsTest, FrameRateFallsBackTo60WhenNotPositive) {
  Device::SetTargetFrameRate(30);
  EXPECT_EQ(Device::TargetFrameRate(), 30);
  // The rate was 30 just before, so getting 60 shows a fixed fallback and not the last good value.
  for (int bad : {0, -1}) {
    Device::SetTargetFrameRate(bad);
    EXPECT_EQ(Device::TargetFrameRate(), 60) << bad;
  }
  Device::SetVSync(false);
  EXPECT_FALSE(Device::VSync());
  // Zero is kept as it is here, unlike for the frame rate.
  Device::SetSleepTimeout(0);
  EXPECT_EQ(Device::SleepTimeout(), 0);
}

TEST(DeviceInfoTest, DescribesTheMachine) {
  EXPECT_FALSE(Device::PlatformName().empty());
  EXPECT_FALSE(Device::ApplicationVersion().empty());
  EXPECT_FALSE(Device::DeviceModel().empty());
  // The model name has to be a single line, without a line break left over from wherever it was
  // read.
  EXPECT_EQ(Device::DeviceModel().find('\n'), std::string::npos);
  EXPECT_FALSE(Device::OperatingSystem().empty());
}

}  // namespace
}  // namespace engine
