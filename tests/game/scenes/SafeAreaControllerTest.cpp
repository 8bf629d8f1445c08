/*
 * Checks how a SafeAreaController fits canvases and cameras to the free part of the screen, and at
 * which moments it does so. Most cases put a screen size and a safe rectangle into the shared
 * engine::Device, build objects in a World, and read back anchors, sorting orders or viewports,
 * after a tick where the timing needs one. The flags on the overrider components decide what each
 * canvas or camera receives. The notch shade and the --safe-area setting are checked without a
 * controller. Rectangles count y upwards from the bottom, so the top inset is what remains above y
 * + h.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/render/Canvas.h"
#include "game/scenes/NotchHighlight.h"
#include "game/scenes/SafeAreaController.h"
#include "game/scenes/SafeAreaSetting.h"

namespace game {
namespace {

using engine::Rect;
using engine::Vec2;

constexpr Vec2 kScreen{450, 800};
// A notched phone: 43 pixels at the top, 33 at the bottom.
constexpr Rect kNotched{0, 33, 450, 724};

// The device's screen is shared by everything: each case sets it and puts
// the whole-window default back.
class SafeAreaTest : public ::testing::Test {
 protected:
  // The world is emptied before the screen is put back, so no controller is left to see that
  // change.
  void TearDown() override {
    world_.Clear();
    engine::Device::SetScreen(kScreen, {0, 0, kScreen.x, kScreen.y});
  }

  // A root canvas with the controller and a safe canvas below it.
  SafeAreaController* BuildRoot(int timing, engine::Object** safeCanvas, int additionalOrder = 2) {
    // Start-up waits for EndBatch, so the controller begins with the timing and the overrider with
    // the order assigned below. Without the batch both would start on their defaults, since
    // AddComponent runs before the fields are set.
    world_.BeginBatch();
    engine::Object* root = world_.CreateObject("Canvas");
    engine::MakeScreenCanvas(*root, 10);
    engine::Object* safe = world_.CreateObject("SafeArea", root);
    safe->AddComponent<engine::Canvas>();
    auto* overrider = safe->AddComponent<CanvasPropertyOverrider>();
    overrider->additionalSortingOrder = additionalOrder;
    auto* controller = root->AddComponent<SafeAreaController>();
    controller->UpdateTimming = timing;
    world_.EndBatch();
    *safeCanvas = safe;
    return controller;
  }

  engine::World world_;
};

// An ASSERT here leaves only this helper, not the calling test. It guards the reads below against
// an object that was never fitted and has no anchors.
void ExpectAnchors(const engine::Object& o, Vec2 min, Vec2 max) {
  ASSERT_TRUE(o.GetAnchors().has_value());
  EXPECT_NEAR(o.GetAnchors()->min.x, min.x, 1e-6);
  EXPECT_NEAR(o.GetAnchors()->min.y, min.y, 1e-6);
  EXPECT_NEAR(o.GetAnchors()->max.x, max.x, 1e-6);
  EXPECT_NEAR(o.GetAnchors()->max.y, max.y, 1e-6);
}

TEST_F(SafeAreaTest, WithoutANotchTheCanvasKeepsFullScreenAnchors) {
  engine::Device::SetScreen(kScreen, {0, 0, kScreen.x, kScreen.y});
  engine::Object* safe = nullptr;
  BuildRoot(AreaUpdateTiming::Created, &safe);
  ExpectAnchors(*safe, {0, 0}, {1, 1});
  EXPECT_FLOAT_EQ(safe->Size().x, engine::kCanvasWidth);
  EXPECT_FLOAT_EQ(safe->Size().y, engine::kCanvasHeight);
  // The root's order 10 plus the default additional order 2.
  EXPECT_EQ(safe->GetComponent<engine::Canvas>()->SortingOrder(), 12);
  EXPECT_TRUE(safe->GetComponent<engine::Canvas>()->OverrideSorting());
}

TEST_F(SafeAreaTest, ANotchShrinksTheSafeCanvasToTheSafeArea) {
  engine::Device::SetScreen(kScreen, kNotched);
  engine::Object* safe = nullptr;
  BuildRoot(AreaUpdateTiming::Created, &safe);
  // The safe area runs from y = 33 to 33 + 724 = 757, so the anchors are 0.04125 and 0.94625 and
  // the height is 0.905 of the canvas.
  ExpectAnchors(*safe, {0, 33.0f / 800}, {1, 757.0f / 800});
  EXPECT_NEAR(safe->Size().y, engine::kCanvasHeight * 724.0f / 800, 1e-3);
  // Its middle moves down by half the difference of the two strips.
  EXPECT_NEAR(safe->LocalPosition().y, engine::kCanvasHeight * (33.0f - 43.0f) / 2 / 800, 1e-3);
}

TEST_F(SafeAreaTest, ACanvasThatIsNotSafeOnlyGetsItsSortingOrder) {
  engine::Device::SetScreen(kScreen, kNotched);
  world_.BeginBatch();
  engine::Object* root = world_.CreateObject("Canvas");
  engine::MakeScreenCanvas(*root, 3);
  engine::Object* overlay = world_.CreateObject("Overlay", root);
  overlay->AddComponent<engine::Canvas>();
  auto* o = overlay->AddComponent<CanvasPropertyOverrider>();
  o->isSafeCanvas = false;
  o->additionalSortingOrder = 5;
  root->AddComponent<SafeAreaController>();
  world_.EndBatch();
  EXPECT_FALSE(overlay->GetAnchors().has_value());
  // The root's order 3 plus the additional 5: the order is applied even though the anchors stay
  // unset.
  EXPECT_EQ(overlay->GetComponent<engine::Canvas>()->SortingOrder(), 8);
}

// Each moment flag fits at its own moment and at no other.
TEST_F(SafeAreaTest, FitsAtTheMomentsItsFlagsName) {
  // The three expectations are read in turn: right after EndBatch, after the first tick, and after
  // a tick that follows a change of the screen. The per-frame timings have atFirstFrame set as
  // well, because their first fit falls in the first tick.
  struct Case {
    int timing;
    bool atCreation, atFirstFrame, everyFrame;
  } cases[] = {
      {AreaUpdateTiming::Created, true, false, false},
      {AreaUpdateTiming::FirstFrame, false, true, false},
      {AreaUpdateTiming::EveryFrame, false, true, true},
      {AreaUpdateTiming::EveryPhysicsStep, false, true, true},
      {AreaUpdateTiming::Enabled, true, false, false},  // enabled as it is created
      {AreaUpdateTiming::OnReciveMessage, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timing);
    engine::Device::SetScreen(kScreen, kNotched);
    engine::Object* safe = nullptr;
    SafeAreaController* controller = BuildRoot(c.timing, &safe);
    EXPECT_EQ(safe->GetAnchors().has_value(), c.atCreation);
    world_.Tick(0.1f);  // long enough for a physics step
    // Anchors stay once they are set, so a fit at creation still shows here.
    EXPECT_EQ(safe->GetAnchors().has_value(), c.atCreation || c.atFirstFrame);

    // The phone turns its notch away: only a controller that fits every frame follows.
    engine::Device::SetScreen(kScreen, {0, 0, kScreen.x, kScreen.y});
    world_.Tick(0.1f);
    // The notched fit left min.y at 33/800, so 0 can only come from a new fit. A controller that
    // never fitted has no anchors and counts as not following.
    bool followed = safe->GetAnchors() && safe->GetAnchors()->min.y == 0.0f;
    EXPECT_EQ(followed, c.everyFrame);
    EXPECT_TRUE(controller->haveMask(c.timing));
    // Each pass builds its own root, so this one goes before the next pass sets the notch again.
    world_.Destroy(&controller->GetObject());
    world_.Tick(0.1f);
  }
}

TEST_F(SafeAreaTest, ABannerOverTheTopFitsTheInterfaceAgainWhateverTheTiming) {
  engine::Device::SetScreen(kScreen, {0, 0, kScreen.x, kScreen.y});
  engine::Object* safe = nullptr;
  BuildRoot(AreaUpdateTiming::Created, &safe);
  world_.Tick(0.1f);
  ASSERT_TRUE(safe->GetAnchors());
  EXPECT_FLOAT_EQ(safe->GetAnchors()->max.y, 1.0f);
  // The strip is 80 of 800 pixels, which lowers the top anchor from 1 to 0.9. A Created controller
  // does not follow a changed safe area, as the timing cases show, but a changed strip makes it
  // fit again on the next tick.
  engine::Device::SetCoveredTop(kScreen.y / 10);
  world_.Tick(0.1f);
  EXPECT_FLOAT_EQ(safe->GetAnchors()->max.y, 0.9f) << "below the banner";
  engine::Device::SetCoveredTop(0);
  world_.Tick(0.1f);
  EXPECT_FLOAT_EQ(safe->GetAnchors()->max.y, 1.0f) << "the whole screen again";
}

TEST_F(SafeAreaTest, CamerasGetTheSafeViewport) {
  engine::Device::SetScreen(kScreen, kNotched);
  const Rect safeShare{0, 33.0f / 800, 1, 724.0f / 800};
  const Rect own{0.1f, 0.2f, 0.5f, 0.5f};
  // The second case starts from the camera's own viewport: x is 0 + 0.1 / 1 = 0.1, y is 0.04125 +
  // 0.2 / 0.905, about 0.262, and the size is 1 / 0.5 = 2 by 0.905 / 0.5 = 1.81, so it may exceed
  // 1. With both flags off the camera keeps the viewport it had.
  struct Case {
    bool isSafeAreaCamera, useFullSize;
    Rect expected;
  } cases[] = {
      {true, true, safeShare},
      // Over its own viewport as the base.
      {true, false, {0 + 0.1f / 1.0f, 33.0f / 800 + 0.2f / (724.0f / 800), 1 / 0.5f, (724.0f / 800) / 0.5f}},
      {false, true, {0, 0, 1, 1}},
      {false, false, own},
  };
  world_.BeginBatch();
  engine::Object* root = world_.CreateObject("Root");
  auto* controller = root->AddComponent<SafeAreaController>();
  controller->ControlType = SafeAreaMethodType::CameraBased;
  controller->UpdateTimming = AreaUpdateTiming::FirstFrame;
  // Kept in the order of cases, since the checks pair the two by index.
  std::vector<CameraPropertyOverrider*> overriders;
  for (const Case& c : cases) {
    engine::Object* camera = world_.CreateObject("Camera");  // anywhere in the scene
    camera->AddComponent<engine::Camera>()->SetViewport(own);
    auto* o = camera->AddComponent<CameraPropertyOverrider>();
    o->isSafeAreaCamera = c.isSafeAreaCamera;
    o->useFullSize = c.useFullSize;
    overriders.push_back(o);
  }
  // A camera overrider without a camera does nothing, and does not fail.
  world_.CreateObject("NoCamera")->AddComponent<CameraPropertyOverrider>();
  world_.EndBatch();
  world_.Tick(1.0f / 60);
  for (size_t i = 0; i < overriders.size(); ++i) {
    SCOPED_TRACE(i);
    Rect v = overriders[i]->myCamera->Viewport();
    EXPECT_NEAR(v.x, cases[i].expected.x, 1e-5);
    EXPECT_NEAR(v.y, cases[i].expected.y, 1e-5);
    EXPECT_NEAR(v.w, cases[i].expected.w, 1e-5);
    EXPECT_NEAR(v.h, cases[i].expected.h, 1e-5);
  }
}

TEST_F(SafeAreaTest, NotchShadeDarkensWhileAPopupOrTheTutorialShows) {
  engine::Device::SetScreen(kScreen, kNotched);
  engine::Object* root = world_.CreateObject("Canvas");
  engine::MakeScreenCanvas(*root, 0);
  NotchHighlight* notch = CreateNotchShade(world_, *root);
  ExpectAnchors(notch->GetObject(), {0, 757.0f / 800}, {1, 1});
  EXPECT_NEAR(notch->GetObject().Size().y, engine::kCanvasHeight * 43.0f / 800, 1e-3);

  // Without its tutorial parts the shade is left alone.
  notch->SetPopupActive(true);
  world_.Tick(1.0f / 60);
  EXPECT_FLOAT_EQ(notch->image->Alpha(), 0.0f);

  engine::Object* tutorial = world_.CreateObject("Tutorial", root);
  notch->tutoObj = tutorial;
  notch->tutoBackground = tutorial->AddComponent<engine::Image>();
  // Either cause alone darkens the shade, and both together make it no darker. The rows share one
  // shade, so the third also proves that it clears again after being dark.
  struct Case {
    bool popup, tutorialShown;
    float alpha;
  } cases[] = {{true, false, 191.0f / 255},
               {false, true, 191.0f / 255},
               {false, false, 0},
               {true, true, 191.0f / 255}};
  for (const Case& c : cases) {
    notch->SetPopupActive(c.popup);
    tutorial->SetActive(c.tutorialShown);
    world_.Tick(1.0f / 60);
    EXPECT_FLOAT_EQ(notch->image->Alpha(), c.alpha) << c.popup << c.tutorialShown;
    EXPECT_FLOAT_EQ(notch->image->GetColor().r, 0.0f);  // keeps its colour
  }
}

TEST(NotchStripTest, IsEmptyWithoutANotch) {
  // Both edges lie at the top of the screen, which gives a strip of no height.
  engine::Anchors a = NotchStripAnchors(kScreen, {0, 0, kScreen.x, kScreen.y});
  EXPECT_FLOAT_EQ(a.min.y, 1.0f);
  EXPECT_FLOAT_EQ(a.max.y, 1.0f);
  // A screen of size 0 cannot be divided by, so the result falls back to full anchors.
  engine::Anchors none = SafeAreaAnchors({0, 0}, kNotched);  // no screen yet: the whole of it
  EXPECT_FLOAT_EQ(none.min.y, 0.0f);
  EXPECT_FLOAT_EQ(none.max.y, 1.0f);
}

TEST(SafeAreaSettingTest, ReadsInsetsAndProfiles) {
  std::string why;
  auto insets = ParseSafeAreaSetting("0,44,0,34", &why);
  ASSERT_TRUE(insets) << why;
  auto r = SafeAreaRect(*insets, kScreen);
  ASSERT_TRUE(r);
  // The insets are left, top, right, bottom: y is the bottom 34 and the height 800 - 44 - 34 =
  // 722. At density 2 they become 88 and 68, leaving 1600 - 156 = 1444.
  EXPECT_EQ(*r, (Rect{0, 34, 450, 722}));
  // Pixel insets grow with a high-density screen.
  EXPECT_EQ(*SafeAreaRect(*insets, {900, 1600}, 2.0f), (Rect{0, 68, 900, 1444}));

  auto notch = ParseSafeAreaSetting("notch", &why);
  ASSERT_TRUE(notch) << why;
  EXPECT_EQ(notch->profile, "notch");
  Rect n = *SafeAreaRect(*notch, {375, 812});
  EXPECT_NEAR(n.y, 34, 1e-3);
  EXPECT_NEAR(n.h, 812 - 44 - 34, 1e-3);
  EXPECT_EQ(*SafeAreaRect(*ParseSafeAreaSetting("none", &why), kScreen), (Rect{0, 0, 450, 800}));

  for (const char* bad : {"", "1,2,3", "1,2,3,4,", "a,b,c,d", "-1,0,0,0", "1.5,0,0,0", "0,,0,0", "tablet"}) {
    // Cleared so that a message from the previous text cannot satisfy the check below.
    why.clear();
    EXPECT_FALSE(ParseSafeAreaSetting(bad, &why)) << bad;
    EXPECT_NE(why.find("--safe-area needs"), std::string::npos) << bad;
  }
  // This text parses, but 200 + 250 takes the whole width of 450, so no rectangle is returned.
  EXPECT_FALSE(SafeAreaRect(*ParseSafeAreaSetting("200,0,250,0", &why), kScreen));
}

}  // namespace
}  // namespace game
