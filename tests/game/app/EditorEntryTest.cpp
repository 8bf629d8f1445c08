// The level editor within the game: opened by --editor, left for the map,
// and opened again from a stage button's editor entry.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "engine/app/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/DataFolder.h"
#include "engine/util/Resources.h"
#include "game/app/GameApp.h"
#include "game/editor/EditorManager.h"
#include "game/scenes/map/StageButton.h"
#include "game/stage/StageStatus.h"

namespace game {
namespace {

TEST(EditorEntryTest, TheEditorLeavesForTheMapAndAStageButtonOpensItAgain) {
  // SDL reads its driver names when it starts up, so both must be set before the application
  // opens.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "paddlenova-editor-entry";
  // The folder has a fixed name, so whatever a run that stopped early left in it is cleared before
  // the game can read it as saved data.
  std::filesystem::remove_all(folder);
  engine::DataFolder::Set(folder.string());
  engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
  engine::ApplicationOptions options;
  options.headless = true;
  options.contentDir = PADDLENOVA_SOURCE_CONTENT_DIR;
  auto app = std::make_unique<engine::Application>(options);
  ASSERT_TRUE(app->Open());
  engine::World& world = app->GetWorld();
  // Steps the game at 60 frames a second without drawing.
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) app->Frame(1.0f / 60, false);
  };

  // The third argument opens the editor on stage 40, as the two checks after the first frames
  // show.
  SetUpGameWorld(world, 0, 40);
  frames(2);
  ASSERT_EQ(world.Scenes().ActiveSceneName(), "PC_EditorScene");
  EXPECT_EQ(StageStatus::StageNumber, 40);
  ASSERT_TRUE(EditorManager::GetInstance());
  // Nothing changed: it leaves without asking.
  EditorManager::GetInstance()->Leave();
  // The scene change is not immediate: 30 frames give it half a second.
  frames(30);
  ASSERT_EQ(world.Scenes().ActiveSceneName(), "MainScene");

  StageButton* seven = nullptr;
  // The search goes through every root because the buttons sit somewhere below them; there is no
  // early exit, so the last match is kept.
  for (engine::Object* root : world.Roots())
    for (StageButton* button : root->GetComponentsInChildren<StageButton>(true))
      if (button->_getStageNum() == 7) seven = button;
  ASSERT_TRUE(seven) << "no button of stage 7 on the map";
  seven->EditorSceneStart();
  frames(2);
  EXPECT_EQ(world.Scenes().ActiveSceneName(), "PC_EditorScene");
  EXPECT_EQ(StageStatus::StageNumber, 7);
  ASSERT_TRUE(EditorManager::GetInstance());
  EXPECT_EQ(EditorManager::GetInstance()->EditingStageNumber->GetText(), "Stage 7");

  // The application goes first, while its data folder still exists. StageNumber and the folder
  // setting are static and would otherwise carry over into later tests of the same process.
  app.reset();
  StageStatus::StageNumber = 0;
  engine::DataFolder::Set("");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace game
