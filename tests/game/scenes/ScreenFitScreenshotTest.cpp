// Draws the title, the map and a 13 x 19 stage on simulated phones (notches,
// punch-holes, rounded corners, a tall inset, the top banner, shapes from
// 9:16 to 9:21) and checks that what the player reads and plays lies in the
// free part of the screen: inside the safe area, below the banner, and the
// board below the stage header. The screenshots stay in the temporary folder
// ("paddlenova-screen-fit") to be looked at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/app/Application.h"
#include "engine/device/Device.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/Random.h"
#include "engine/util/Resources.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/SafeAreaSetting.h"
#include "game/scenes/boot/BootScenes.h"
#include "game/scenes/boot/IntroController.h"
#include "game/scenes/boot/LoadManager.h"
#include "game/stage/BlockManager.h"
#include "game/stage/GameBlock.h"
#include "game/stage/StageStatus.h"
#include "tests/support/HeadlessPhone.h"

namespace game {
namespace {

struct FitCase {
  const char* name;
  const char* safeArea;  // as given to --safe-area
  int width, height;     // window pixels
  bool banner;           // the top banner is showing
};

// Pixel rectangle, y down from the top of the window.
struct Box {
  float left, top, right, bottom;
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "[" << b.left << ", " << b.top << " - " << b.right << ", " << b.bottom << "]";
}

class ScreenFitTest : public ::testing::TestWithParam<FitCase> {
 protected:
  static constexpr float kSlack = 0.75f;  // pixels of rounding

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
    engine::Random::Seed(5);
    dir_ = std::filesystem::temp_directory_path() / "paddlenova-screen-fit";
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    const engine::Vec2 screen = engine::Device::ScreenSize();
    engine::Device::SetCoveredTop(0);
    engine::Device::SetScreen(screen, {0, 0, screen.x, screen.y});
  }

  // Opens the phone and gives it the case's safe area and banner.
  bool OpenPhone(engine::Application& app) {
    if (!app.Open()) return false;
    const FitCase& c = GetParam();
    std::string why;
    auto setting = ParseSafeAreaSetting(c.safeArea, &why);
    EXPECT_TRUE(setting) << why;
    const engine::Vec2 screen = engine::Device::ScreenSize();
    if (!setting) return false;
    auto safe = SafeAreaRect(*setting, screen);
    if (!safe) return false;
    engine::Device::SetScreen(screen, *safe);
    // The stand-in banner is a strip of 110 of the 1334 canvas units.
    engine::Device::SetCoveredTop(c.banner ? screen.y * 110.0f / 1334.0f : 0.0f);
    return true;
  }

  static engine::ApplicationOptions Options() {
    engine::ApplicationOptions options = test_support::HeadlessPhone();
    options.windowWidth = GetParam().width;
    options.windowHeight = GetParam().height;
    return options;
  }

  // The part of the window nothing covers.
  static Box FreeArea() {
    const engine::Vec2 screen = engine::Device::ScreenSize();
    const engine::Rect safe = engine::Device::SafeArea();
    return {safe.x, screen.y - (safe.y + safe.h), safe.x + safe.w, screen.y - safe.y};
  }

  static Box OnScreen(const engine::Object& o, const engine::ViewportMapping& m) {
    const engine::Rect r = o.LocalRect();
    const engine::PixelPoint a = m.ToPixels(o.LocalToWorld({r.xMin(), r.yMax()}));
    const engine::PixelPoint b = m.ToPixels(o.LocalToWorld({r.xMax(), r.yMin()}));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  }

  static void ExpectInside(const Box& inner, const Box& outer, const std::string& what) {
    EXPECT_GE(inner.left, outer.left - kSlack) << what << " " << inner << " in " << outer;
    EXPECT_GE(inner.top, outer.top - kSlack) << what << " " << inner << " in " << outer;
    EXPECT_LE(inner.right, outer.right + kSlack) << what << " " << inner << " in " << outer;
    EXPECT_LE(inner.bottom, outer.bottom + kSlack) << what << " " << inner << " in " << outer;
  }

  void Save(engine::Application& app, const std::string& scene) {
    const std::string path = (dir_ / (scene + "_" + GetParam().name + ".png")).string();
    EXPECT_TRUE(app.Backend().SaveScreenshot(path)) << path;
  }

  static engine::ViewportMapping Mapping() {
    const engine::Vec2 screen = engine::Device::ScreenSize();
    return engine::ViewportMapping::Letterbox(static_cast<int>(screen.x), static_cast<int>(screen.y));
  }

  std::filesystem::path dir_;
};

TEST_P(ScreenFitTest, TheStageBoardFitsBelowTheHeaderInsideTheFreeArea) {
  StageStatus::StageNumber = 310;  // a 13 x 19 board
  engine::Application app(Options());
  ASSERT_TRUE(OpenPhone(app));
  engine::World& world = app.GetWorld();
  RegisterGameScene(world.Scenes());
  ASSERT_TRUE(world.Scenes().LoadSceneNow(kGameSceneName));
  for (int i = 0; i < 3; ++i) app.Frame(1.0f / 60, i == 2);
  Save(app, "stage");

  const engine::ViewportMapping m = Mapping();
  const Box free = FreeArea();
  engine::Object* header = world.FindObject("Header");
  engine::Object* holder = world.FindObject("Board");
  ASSERT_TRUE(header && holder);
  const Box head = OnScreen(*header, m);
  ExpectInside(head, free, "header");

  // The board from its bottom edge to the top wall, wall to wall.
  const engine::PixelPoint topLeft = m.ToPixels(holder->LocalToWorld({-375, 1040}));
  const engine::PixelPoint bottomRight = m.ToPixels(holder->LocalToWorld({375, 0}));
  const Box board{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  ExpectInside(board, free, "board");
  EXPECT_GE(board.top, head.bottom - kSlack) << "the top wall under the header " << board << " " << head;

  BlockManager* blocks = BlockManager::GetInstance();
  ASSERT_TRUE(blocks);
  ASSERT_FALSE(blocks->Blocks().empty());
  for (GameBlock* block : blocks->Blocks()) {
    const Box b = OnScreen(block->GetObject(), m);
    ASSERT_GE(b.top, head.bottom - kSlack) << "a block under the header " << b;
  }
}

TEST_P(ScreenFitTest, TheTitleAndTheMapKeepToTheFreeArea) {
  engine::Application app(Options());
  ASSERT_TRUE(OpenPhone(app));
  engine::World& world = app.GetWorld();
  world.Scenes().Register(kMainSceneName, BuildMainScene);
  ASSERT_TRUE(world.Scenes().LoadSceneNow(kMainSceneName));
  for (int i = 0; i < 3; ++i) app.Frame(1.0f / 60, i == 2);
  Save(app, "title");

  const engine::ViewportMapping m = Mapping();
  const Box free = FreeArea();
  IntroController* intro = world.FindObjectOfType<IntroController>(true);
  ASSERT_TRUE(intro);
  for (const char* name : {"Logo", "Play", "Login"}) {
    engine::Object* o = intro->GetObject().Find(name);
    ASSERT_TRUE(o) << name;
    ExpectInside(OnScreen(*o, m), free, name);
  }

  // The map under the title: the coin strip with its chest and gifts, then the stage buttons.
  if (engine::Object* title = world.FindObject("TitleOverlay")) title->SetActive(false);
  if (PopupManager* popups = PopupManager::GetInstance())
    for (engine::Object* o : popups->Popups()) world.Destroy(o);
  app.Frame(1.0f / 60, true);
  Save(app, "map");
  engine::Object* strip = world.FindObject("CoinStrip");
  engine::Object* map = world.FindObject("StageMap");
  ASSERT_TRUE(strip && map);
  const Box coins = OnScreen(*strip, m);
  ExpectInside(coins, free, "coin strip");
  const Box view = OnScreen(*map, m);
  ExpectInside(view, free, "map");
  EXPECT_GE(view.top, coins.bottom - kSlack) << "the map below the coin strip";
  engine::Object* bar = world.FindObject("StageScrollBar");
  ASSERT_TRUE(bar);
  ExpectInside(OnScreen(*bar, m), view, "scroll bar");
}

INSTANTIATE_TEST_SUITE_P(
    Phones, ScreenFitTest,
    ::testing::Values(FitCase{"None", "none", 450, 800, false}, FitCase{"NoneBanner", "none", 450, 800, true},
                      FitCase{"Notch", "notch", 450, 800, false},
                      FitCase{"NotchBanner", "notch", 450, 800, true},
                      FitCase{"PunchHole", "punch-hole", 450, 800, false},
                      FitCase{"PunchHoleBanner", "punch-hole", 450, 800, true},
                      FitCase{"Rounded", "rounded", 450, 800, false},
                      FitCase{"RoundedBanner", "rounded", 450, 800, true},
                      FitCase{"TallInset", "0,120,0,0", 450, 800, false},
                      FitCase{"TallInsetBanner", "0,120,0,0", 450, 800, true},
                      FitCase{"NotchBanner9x19", "notch", 450, 975, true},
                      FitCase{"NotchBanner9x21", "notch", 450, 1050, true},
                      FitCase{"TallInsetBanner9x21", "0,160,0,40", 450, 1050, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
