// Renders the game scene through the headless back end and checks that the
// board, the paddle and the ball appear where the layout puts them.

#include <SDL.h>
#include <SDL_image.h>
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

namespace game {
namespace {

struct Pixel {
  int r, g, b;
  int Brightness() const { return (r + g + b) / 3; }
};

class Screenshot {
 public:
  explicit Screenshot(const std::string& path) : surface_(IMG_Load(path.c_str())) {
    if (surface_) converted_ = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGBA32, 0);
  }
  ~Screenshot() {
    if (converted_) SDL_FreeSurface(converted_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  bool Ok() const { return converted_ != nullptr; }
  int Width() const { return converted_->w; }
  int Height() const { return converted_->h; }
  Pixel At(engine::PixelPoint p) const {
    int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    auto* row = static_cast<const Uint8*>(converted_->pixels) + y * converted_->pitch;
    const Uint8* px = row + x * 4;
    return {px[0], px[1], px[2]};
  }

 private:
  SDL_Surface* surface_;
  SDL_Surface* converted_ = nullptr;
};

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
  for (int i = 0; i < 3; ++i) app.Frame(1.0f / 60, true);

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
