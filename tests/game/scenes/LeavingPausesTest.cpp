// Leaving a desktop window in play (focus lost, minimised) opens the pause
// popup once, like a phone going to the background.

#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/app/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/Random.h"
#include "engine/util/Resources.h"
#include "game/popups/result/PausePopups.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/PopupSetting.h"
#include "game/stage/StageStatus.h"
#include "tests/support/HeadlessPhone.h"

namespace game {
namespace {

TEST(LeavingPausesTest, LeavingInPlayOpensThePausePopupOnceWithTheKeys) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
  engine::Random::Seed(5);
  StageStatus::StageNumber = 1;
  engine::Application app(test_support::HeadlessPhone());
  ASSERT_TRUE(app.Open());
  engine::World& world = app.GetWorld();
  RegisterGameScene(world.Scenes());
  ASSERT_TRUE(world.Scenes().LoadSceneNow(kGameSceneName));
  for (int i = 0; i < 30; ++i) app.Frame(1.0f / 60, false);
  PopupManager* popups = PopupManager::GetInstance();
  ASSERT_NE(popups, nullptr);
  // Close what the stage opens with (its missions) so that play is on.
  for (int tries = 0; popups->TopPopup() && tries < 5; ++tries) {
    if (auto* popup = popups->TopPopup()->GetComponent<PopupSetting>()) popup->OffPopupSetting();
    for (int i = 0; i < 60; ++i) app.Frame(1.0f / 60, false);
  }
  ASSERT_EQ(popups->TopPopup(), nullptr);

  // A leave, a return and a second leave while the popup is up: one popup.
  world.NotifyApplicationPause(true);
  app.Frame(1.0f / 60, false);
  world.NotifyApplicationPause(false);
  world.NotifyApplicationPause(true);
  for (int i = 0; i < 10; ++i) app.Frame(1.0f / 60, false);
  auto pauses = world.FindObjectsOfType<GamePausePopup>();
  ASSERT_EQ(pauses.size(), 1u);
  EXPECT_NE(pauses[0]->GetObject().FindDescendant("Keys"), nullptr) << "the pause popup shows the keys";
}

}  // namespace
}  // namespace game
