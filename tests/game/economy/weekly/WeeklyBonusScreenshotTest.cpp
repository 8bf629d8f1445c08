// Draws the weekly calendar in the lobby through the headless back end, on
// an ordinary day mid-flight and on the last day. The pictures are kept for
// a look (paddlenova-weekly-<name>.png in the temp folder).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/app/Application.h"
#include "engine/lang/Localization.h"
#include "engine/render/Graphic.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/util/Random.h"
#include "engine/util/Resources.h"
#include "game/economy/weekly/WeeklyBonusPop.h"
#include "game/economy/weekly/WeeklyBonusWidgets.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/PopupList.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/SceneRecords.h"
#include "game/scenes/boot/BootScenes.h"
#include "game/scenes/boot/LoadManager.h"
#include "tests/game/economy/LobbyShot.h"
#include "tests/game/progress/ProgressFixture.h"
#include "tests/support/HeadlessPhone.h"
#include "tests/support/Screenshot.h"

namespace game {
namespace {

class WeeklyBonusScreenshotTest : public progress_test::ProgressFixture {};

struct Shot {
  const char* name;
  int streak;
  float seconds;  // shown this long before the picture is taken
};

TEST_F(WeeklyBonusScreenshotTest, TheCalendarDrawsInTheLobby) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
  engine::Localization::SetLanguage("en");
  // Collect is tapped half a second after opening, except in "waiting".
  const Shot shots[] = {{"waiting", 3, 3.0f},
                        {"flight", 3, 1.45f},
                        {"lastday", 6, 1.5f},
                        {"collected", 0, 1.6f}};
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.name);
    engine::Random::Seed(3);
    LoadingImageManager::CallLoadingPopup = false;
    engine::Application app(test_support::HeadlessPhone());
    ASSERT_TRUE(app.Open());
    engine::World& world = app.GetWorld();
    PlayerData* data = PlayerData::Create(world);
    data->SetGold(1250);
    data->SetPresentLevel(6);
    PopupManager* popups = economy_test::OpenLobby(app);
    ASSERT_NE(popups, nullptr);
    PopupList* list = PopupList::GetInstance();
    ASSERT_NE(list, nullptr);
    FillWeeklyBonusPopups(*list);
    for (int i = 0; i < 3; ++i) app.Frame(1.0f / 60, false);
    data->SetDailyYear(0), data->SetDailyMonth(0), data->SetDailyDay(0);
    data->SetWeeklyXDay(shot.streak);
    engine::Object* opened = popups->CallWeeklyBonus();
    ASSERT_NE(opened, nullptr);
    auto* pop = opened->GetComponent<WeeklyBonusPop>();
    ASSERT_NE(pop, nullptr);
    // Only the frame the picture shows is drawn.
    const std::string name = shot.name;
    bool tapped = name == "waiting";
    for (float t = 0; t < shot.seconds; t += 1.0f / 60) {
      if (!tapped && t >= 0.5f) {
        pop->ConfirmButton->GetComponent<engine::Button>()->Click();
        tapped = true;
      }
      app.Frame(1.0f / 60, false);
    }
    app.Frame(1.0f / 60, true);
    std::string path =
        (std::filesystem::temp_directory_path() / ("paddlenova-weekly-" + std::string(shot.name) + ".png"))
            .string();
    auto picture = test_support::Screenshot::Take(app, path);
    ASSERT_TRUE(picture->Ok());
    using test_support::Screenshot;
    // The green Collect button of the calendar, left of its label.
    ASSERT_NE(pop->ConfirmButton, nullptr);
    const engine::Vec2 button = Screenshot::CentreOf(*pop->ConfirmButton);
    test_support::Pixel collect = picture->MeanAround(engine::Vec2{button.x - 0.55f, button.y}, 2);
    if (name == "collected") {
      // Collect gives way to what was paid: the coin picture and "+100".
      EXPECT_FALSE(pop->ConfirmButton->ActiveSelf());
      ASSERT_TRUE(pop->CollectedPanel->ActiveSelf());
      EXPECT_EQ(pop->CollectedAmounts[0]->GetText(), "+100");
      EXPECT_FALSE(pop->CollectedAmounts[1]->GetObject().ActiveSelf());
      EXPECT_TRUE(pop->CollectedPictures[0]->GetObject().ActiveSelf());
      EXPECT_FALSE(pop->CollectedPictures[1]->GetObject().ActiveSelf());
      continue;
    }
    EXPECT_GT(collect.g, collect.r + 40) << "the Collect button";
    EXPECT_GT(collect.g, collect.b + 40) << "the Collect button";
    if (name == "waiting") {
      EXPECT_FALSE(pop->RevealStarted()) << "no reveal without a tap";
    } else {
      WeeklyGetItem* flying = name == "flight" ? pop->getItem.get() : pop->LastGetItem[0].get();
      ASSERT_NE(flying, nullptr);
      EXPECT_TRUE(flying->IsMoving());
      // The reward's picture in flight: an orange fire ball or a coin, not the dark card.
      test_support::Pixel item = picture->MeanAround(Screenshot::CentreOf(flying->GetObject()), 4);
      EXPECT_GT(item.r, item.b + 60) << name;
      EXPECT_GE(picture->ColoursAround(Screenshot::CentreOf(flying->GetObject()), 12), 12) << name;
    }
  }
  LoadingImageManager::CallLoadingPopup = false;
}

}  // namespace
}  // namespace game
