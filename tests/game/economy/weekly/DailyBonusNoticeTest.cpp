// The lobby's calendar button: the weekly calendar while today's bonus is
// due, else the notice of the days collected (drawn for a look:
// paddlenova-daily-bonus.png in the temp folder).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/input/EventSystem.h"
#include "engine/lang/Localization.h"
#include "engine/render/Graphic.h"
#include "engine/util/Random.h"
#include "engine/util/Resources.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/SceneRecords.h"
#include "game/scenes/boot/LoadManager.h"
#include "tests/game/economy/LobbyShot.h"
#include "tests/game/progress/ProgressFixture.h"
#include "tests/support/HeadlessPhone.h"

namespace game {
namespace {

// `name` only labels failures; `opens` is the object name of the popup expected on top after the
// tap.
struct DailyCase {
  const char* name;
  bool takenToday;
  int daysCollected;
  const char* opens;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second testing::Test
// base beside the one from ProgressFixture.
class DailyBonusNoticeTest : public progress_test::ProgressFixture,
                             public ::testing::WithParamInterface<DailyCase> {};

TEST_P(DailyBonusNoticeTest, TheCalendarButtonOpensTheWeekWhenDueElseTheNotice) {
  const DailyCase& c = GetParam();
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
  engine::Localization::SetLanguage("en");
  engine::Random::Seed(3);
  LoadingImageManager::CallLoadingPopup = false;
  engine::Application app(test_support::HeadlessPhone());
  ASSERT_TRUE(app.Open());
  engine::World& world = app.GetWorld();
  const engine::LocalDateTime now{2026, 3, 10, 12, 0, 0};
  // A fixed clock keeps the result independent of the day the test runs. It is set before the
  // lobby opens, so the lobby never sees the real time.
  world.GetTime().SetClock([now] { return now; });
  PlayerData* data = PlayerData::Create(world);
  data->SetWeeklyXDay(c.daysCollected);
  if (c.takenToday) {
    // All three parts must match the clock above for today's bonus to count as taken. The due case
    // leaves them as created.
    data->SetDailyYear(2026);
    data->SetDailyMonth(3);
    data->SetDailyDay(10);
  }
  PopupManager* popups = economy_test::OpenLobby(app);
  ASSERT_NE(popups, nullptr);
  engine::Object* button = world.FindObject("Canvas")->FindDescendant("DailyBonus");
  ASSERT_NE(button, nullptr);
  // The tap goes through the event system at the button's place on screen rather than by calling
  // its handler, so it also covers hit testing. Down and up at one point with the same pointer id
  // make a click.
  const engine::Vec2 at = world.Events().WorldToViewport(button->WorldPosition().xy());
  world.Events().QueueViewportPointer(engine::PointerAction::Down, at, 0);
  world.Events().QueueViewportPointer(engine::PointerAction::Up, at, 0);
  // Half a second of frames: the queued events are handled and the popup has time to appear before
  // it is checked and drawn.
  for (int i = 0; i < 30; ++i) app.Frame(1.0f / 60, true);
  engine::Object* top = popups->TopPopup();
  ASSERT_NE(top, nullptr) << c.name;
  EXPECT_EQ(top->Name(), c.opens) << c.name;
  // The weekly calendar is only checked by name, so the due case ends here. What follows applies
  // to the notice alone.
  if (std::string(c.opens) != "Popup_DailyBonus") return;

  std::vector<std::string> days;
  // The day objects are numbered from 1. With three days collected, Day_1 to Day_3 show the lit
  // star and Day_4 to Day_7 the unlit one.
  for (int i = 1; i <= 7; ++i)
    days.push_back(top->FindDescendant("Day_" + std::to_string(i))->GetComponent<engine::Image>()->Picture());
  EXPECT_EQ(days, (std::vector<std::string>{"art/star_on.svg", "art/star_on.svg", "art/star_on.svg",
                                            "art/star_off.svg", "art/star_off.svg", "art/star_off.svg",
                                            "art/star_off.svg"}));
  std::string path = (std::filesystem::temp_directory_path() / "paddlenova-daily-bonus.png").string();
  ASSERT_TRUE(app.Backend().SaveScreenshot(path));
  // A tap anywhere closes it.
  world.Events().QueueViewportPointer(engine::PointerAction::Down, at, 0);
  // `at` is still the point over the calendar button, now with the notice open, so the notice has
  // to take this tap and close.
  world.Events().QueueViewportPointer(engine::PointerAction::Up, at, 0);
  for (int i = 0; i < 3; ++i) app.Frame(1.0f / 60, true);
  EXPECT_EQ(popups->TopPopup(), nullptr);
}

// The suffix comes from takenToday because test names allow no spaces, which "taken today" has.
// Suffixes must be unique, so another case with the same flag needs a different rule.
INSTANTIATE_TEST_SUITE_P(Days, DailyBonusNoticeTest,
                         ::testing::Values(DailyCase{"due", false, 3, "Popup_WeeklyBonus"},
                                           DailyCase{"taken today", true, 3, "Popup_DailyBonus"}),
                         [](const auto& info) { return std::string(info.param.takenToday ? "Taken" : "Due"); });

}  // namespace
}  // namespace game
