// Draws the map with the star chest in its top strip, and the chest popup
// in the middle of its show, through the headless back end. The pictures
// are kept for a look (paddlenova-starchest-<name>.png in the temp folder).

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
#include "game/economy/starchest/StarChest.h"
#include "game/economy/starchest/StarChestWidgets.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/CoinCounter.h"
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

class StarChestScreenshotTest : public progress_test::ProgressFixture {};

TEST_F(StarChestScreenshotTest, TheChestAndItsPopupDraw) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
  engine::Localization::SetLanguage("en");
  struct Shot {
    const char* name;
    bool open;
    float seconds;
  };
  const Shot shots[] = {{"map", false, 0.5f}, {"rewards", true, 1.2f}, {"offer", true, 3.0f}};
  for (const Shot& shot : shots) {
    engine::Random::Seed(5);
    LoadingImageManager::CallLoadingPopup = false;
    engine::Application app(test_support::HeadlessPhone());
    ASSERT_TRUE(app.Open());
    engine::World& world = app.GetWorld();
    PlayerData* data = PlayerData::Create(world);
    data->SetGold(1250);
    data->SetPresentLevel(16);
    for (int level = 1; level <= 15; ++level) data->SetLevelStartCount(level, 3);
    PopupManager* popups = economy_test::OpenLobby(app);
    ASSERT_NE(popups, nullptr);
    auto* list = popups->GetObject().GetComponent<PopupList>();
    ASSERT_NE(list, nullptr);
    FillStarChestPopups(*list);
    ASSERT_NE(popups->gold, nullptr);
    engine::Object* strip = popups->gold->GetObject().Parent();
    ASSERT_NE(strip, nullptr);
    StarChestStatus* chest = BuildStarChest(*strip, {0, 0});
    for (int i = 0; i < 3; ++i) app.Frame(1.0f / 60, false);
    EXPECT_EQ(chest->StarText->GetText(), "45 / 20");
    if (shot.open) chest->chestButton->Click();
    // Only the frame the picture shows is drawn.
    for (float t = 0; t < shot.seconds; t += 1.0f / 60) app.Frame(1.0f / 60, false);
    app.Frame(1.0f / 60, true);
    std::string path =
        (std::filesystem::temp_directory_path() / ("paddlenova-starchest-" + std::string(shot.name) + ".png"))
            .string();
    auto picture = test_support::Screenshot::Take(app, path);
    ASSERT_TRUE(picture->Ok()) << shot.name;
    using test_support::Pixel;
    using test_support::Screenshot;
    const std::string name = shot.name;
    if (!shot.open) {
      // The wooden chest on the strip.
      Pixel wood = picture->MeanAround(Screenshot::CentreOf(chest->chestButton->GetObject()), 3);
      EXPECT_GT(wood.r, wood.b + 50) << "the chest";
      continue;
    }
    EXPECT_EQ(data->StarBoxOpenCount(), 1) << name;
    engine::Object* top = popups->TopPopup();
    auto* popup = top ? top->GetComponent<StarChestPopup>() : nullptr;
    ASSERT_NE(popup, nullptr) << name;
    ASSERT_FALSE(popup->rewardImages.empty());
    // The first reward, a gold coin, in its row (beside the star in its middle).
    const engine::Vec2 reward = Screenshot::CentreOf(popup->rewardImages[0]->GetObject());
    Pixel coin = picture->MeanAround(engine::Vec2{reward.x - 0.25f, reward.y}, 2);
    EXPECT_GT(coin.r, coin.b + 80) << name;
    EXPECT_GT(coin.g, coin.b + 40) << name;
    if (name == "offer") {
      // The next chest is offered: its green Open button, left of the label.
      ASSERT_NE(popup->openButton, nullptr);
      const engine::Vec2 open = Screenshot::CentreOf(*popup->openButton);
      Pixel button = picture->MeanAround(engine::Vec2{open.x - 0.7f, open.y}, 2);
      EXPECT_GT(button.g, button.r + 40) << "the Open button";
      EXPECT_GT(button.g, button.b + 40) << "the Open button";
    }
  }
  LoadingImageManager::CallLoadingPopup = false;
}

}  // namespace
}  // namespace game
