// Renders the game scene through the headless back end and checks that the
// board, the paddle and the ball appear where the layout puts them.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/app/Application.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/Random.h"
#include "engine/util/Resources.h"
#include "game/play/Ball.h"
#include "game/play/BallManager.h"
#include "game/play/PlayerManager.h"
#include "game/scenes/GameScene.h"
#include "game/stage/BlockManager.h"
#include "game/stage/GameBlock.h"
#include "game/stage/StageStatus.h"
#include "tests/support/HeadlessPhone.h"
#include "tests/support/Screenshot.h"

namespace game {
namespace {

using test_support::Pixel;
using test_support::Screenshot;

TEST(GameSceneScreenshotTest, BoardPaddleAndBallAreDrawnWhereTheLayoutPutsThem) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
  engine::Random::Seed(3);
  StageStatus::StageNumber = 1;

  engine::Application app(test_support::HeadlessPhone());
  ASSERT_TRUE(app.Open());
  engine::World& world = app.GetWorld();
  RegisterGameScene(world.Scenes());
  ASSERT_TRUE(world.Scenes().LoadSceneNow(kGameSceneName));
  // Only the frame the picture shows is drawn.
  app.Frame(1.0f / 60, false);
  app.Frame(1.0f / 60, false);
  app.Frame(1.0f / 60, true);

  std::string path = (std::filesystem::temp_directory_path() / "paddlenova-scene-test.png").string();
  ASSERT_TRUE(app.Backend().SaveScreenshot(path));
  Screenshot shot(path);
  ASSERT_TRUE(shot.Ok());
  ASSERT_EQ(shot.Width(), 450);
  ASSERT_EQ(shot.Height(), 800);
  engine::ViewportMapping mapping = engine::ViewportMapping::Letterbox(450, 800);

  // Stage 1: its top rows are red single-hit blocks.
  BlockManager* board = BlockManager::GetInstance();
  ASSERT_TRUE(board);
  ASSERT_FALSE(board->Blocks().empty());
  GameBlock* block = board->Blocks().front();
  Pixel blockPixel = shot.At(mapping.ToPixels(block->GetBlockCenter()));
  EXPECT_GT(blockPixel.r, blockPixel.g + 60) << "a red block at its cell";

  // The paddle on its line, the ball resting on it: both bright against the board.
  PlayerManager* paddle = PlayerManager::GetInstance();
  ASSERT_TRUE(paddle);
  engine::Vec2 paddleCentre = paddle->GetObject().WorldPosition().xy();
  EXPECT_GT(shot.At(mapping.ToPixels(paddleCentre)).Brightness(), 120) << "paddle";
  Ball* ball = BallManager::GetInstance()->GetBall();
  ASSERT_TRUE(ball);
  engine::Vec2 ballCentre = ball->GetObject().WorldPosition().xy();
  EXPECT_GT(ballCentre.y, paddleCentre.y);
  EXPECT_GT(shot.At(mapping.ToPixels(ballCentre)).Brightness(), 150) << "ball";

  // Between the blocks and the paddle lies the dark board background.
  engine::Vec2 empty{paddleCentre.x + 2.0f, (paddleCentre.y + block->GetBlockCenter().y) * 0.5f - 1.0f};
  Pixel background = shot.At(mapping.ToPixels(empty));
  EXPECT_LT(background.Brightness(), 80) << "board background";
  EXPECT_GE(background.b, background.r) << "a blue-dark board";
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace game
