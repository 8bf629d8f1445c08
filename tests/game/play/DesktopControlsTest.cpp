/*
 * Drives the game through queued key, pointer and stick events and checks what they do to the aim,
 * the ball, the paddle and the item bar. The fixture starts with a ball waiting to be launched.
 * The table test brings the game to a start state, plays its key steps over counted frames and
 * compares the end state with the row. The tests after it cover what a row cannot express: the
 * magnet flag, item stock and the analogue stick.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/play/DesktopControls.h"
#include "game/play/UseItemButton.h"
#include "tests/game/play/ItemFixture.h"

namespace game::play_test {
namespace {

using engine::Key;

// Zero is a real expectation for both the aim and the paddle, so NaN marks a value to skip. NaN
// never compares equal, not even to itself, so it has to be tested with std::isnan.
constexpr float kUnchecked = std::numeric_limits<float>::quiet_NaN();

// A key going down or up, then that many frames of 0.02 s.
struct KeyStep {
  Key key;
  bool down;
  // With 0 frames the event is only queued, so the next step's key joins it before a frame runs.
  // BothWaysAtOnceHoldStill needs this to press both keys together.
  int frames;
};

enum class Start { Aiming, InPlay, InPlayItemBar, InPlayMagnet, PopupOpen, FingerDown };

struct KeyCase {
  const char* name;
  Start start;
  std::vector<KeyStep> steps;
  // Degrees from straight up, positive to the right, as AimAngle() measures them.
  float aimDegrees;  // kUnchecked to skip
  bool ballMoving;
  bool itemBarOpen;
  float paddleX;  // board units; kUnchecked to skip
};

class DesktopControlsTest : public ItemFixture, public ::testing::WithParamInterface<KeyCase> {
 protected:
  void SetUp() override {
    ItemFixture::SetUp();
    AddStage();
    ball = StartLife();
    Frames(1);
  }
  // Both events are queued before a frame runs, so this is the shortest possible tap. A key that
  // must stay held needs a KeyStep instead.
  void Press(Key key, int frames = 1) {
    world.Events().QueueKey(key, true);
    world.Events().QueueKey(key, false);
    Frames(frames);
  }
  // Passing x first measures the angle from the vertical: a force of (1, 1) gives 45 and (-1, 0)
  // gives -90. A zero force also reads as 0, the same as straight up.
  float AimAngle() const { return std::atan2(ball->MoveForce().x, ball->MoveForce().y) * engine::kRadToDeg; }

  Ball* ball = nullptr;
};

TEST_P(DesktopControlsTest, KeysPlayLikeAFinger) {
  const KeyCase& c = GetParam();
  switch (c.start) {
    case Start::Aiming:
      break;
    case Start::InPlay:
      Press(Key::Space);
      break;
    case Start::InPlayItemBar:
      Press(Key::Space);
      // Opened through the stage, not by a second Space, so these cases do not depend on the key
      // that opens the bar.
      stage->SetItemable(true);
      break;
    case Start::InPlayMagnet:
      Press(Key::Space);
      ball->SetIsMagnet(true);
      break;
    case Start::PopupOpen:
      stage->OnPopup();
      break;
    case Start::FingerDown:
      // No release is queued, so the finger stays down through the steps that follow.
      world.Events().QueueCanvasPointer(engine::PointerAction::Down, {375, 300});
      Frames(1);
      break;
  }
  for (const KeyStep& step : c.steps) {
    world.Events().QueueKey(step.key, step.down);
    Frames(step.frames);
  }
  if (!std::isnan(c.aimDegrees)) {
    EXPECT_NEAR(AimAngle(), c.aimDegrees, 0.01f);
  }
  EXPECT_EQ(ball->IsMove(), c.ballMoving);
  EXPECT_EQ(stage->Itemable(), c.itemBarOpen);
  if (!std::isnan(c.paddleX)) {
    EXPECT_NEAR(paddleObject->LocalPosition().x, c.paddleX, 0.5f);
  }
}

// A frame is 0.02 s. The aim turns 90 degrees a second: 25 frames give 45, 10 give 18, and 100
// would give 180 but stop at 75. The paddle covers 300 units a second, or 6 a frame, and lags one
// frame behind the key. After 25 held frames it has therefore made 24 moves, 144 units, and the
// last move lands after the release, which makes 150.
INSTANTIATE_TEST_SUITE_P(
    Table, DesktopControlsTest,
    ::testing::Values(
        KeyCase{"RightTurnsTheAimBeforeLaunch", Start::Aiming, {{Key::Right, true, 25}, {Key::Right, false, 1}},
                45, false, false, 0},
        KeyCase{"AimStopsAtItsLimit", Start::Aiming, {{Key::A, true, 100}, {Key::A, false, 1}}, -75, false, false,
                0},
        KeyCase{"SpaceLaunchesAlongTheAim",
                Start::Aiming,
                {{Key::D, true, 10}, {Key::D, false, 1}, {Key::Space, true, 1}, {Key::Space, false, 1}},
                18,
                true,
                false,
                kUnchecked},
        KeyCase{"UpLaunchesToo", Start::Aiming, {{Key::Up, true, 1}, {Key::Up, false, 1}}, 0, true, false,
                kUnchecked},
        KeyCase{"HeldRightSteersAtThePaddleSpeed", Start::InPlay, {{Key::Right, true, 25}}, kUnchecked, true,
                false, 144},
        KeyCase{"LettingGoStopsThePaddleWhereItIs",
                Start::InPlay,
                {{Key::Left, true, 25}, {Key::Left, false, 20}},
                kUnchecked,
                true,
                false,
                -150},
        KeyCase{"BothWaysAtOnceHoldStill",
                Start::InPlay,
                {{Key::Left, true, 0}, {Key::Right, true, 20}},
                kUnchecked,
                true,
                false,
                0},
        KeyCase{"SpaceInPlayOpensTheItemBar", Start::InPlay, {{Key::Space, true, 1}, {Key::Space, false, 1}},
                kUnchecked, true, true, kUnchecked},
        KeyCase{"DownOnTheOpenBarClosesIt", Start::InPlayItemBar, {{Key::Down, true, 1}, {Key::Down, false, 1}},
                kUnchecked, true, false, kUnchecked},
        KeyCase{"SteeringClosesTheItemBar", Start::InPlayItemBar, {{Key::Left, true, 5}}, kUnchecked, true,
                false, kUnchecked},
        KeyCase{"SFreesAHeldBallInsteadOfTheBar", Start::InPlayMagnet, {{Key::S, true, 1}, {Key::S, false, 1}},
                kUnchecked, true, false, kUnchecked},
        KeyCase{"NothingWhileAPopupIsOpen",
                Start::PopupOpen,
                {{Key::Right, true, 10}, {Key::Space, true, 1}, {Key::Space, false, 1}},
                0,
                false,
                false,
                0},
        KeyCase{"AFingerOnTheBoardWinsOverTheKeys", Start::FingerDown, {{Key::Space, true, 1}}, kUnchecked,
                false, false, kUnchecked}),
    [](const auto& info) { return std::string(info.param.name); });

// The same key opens the item bar for a ball in free play, so both results are checked: the magnet
// lets go and the bar stays shut.
TEST_F(DesktopControlsTest, MagnetBallIsFreedWithoutOpeningTheBar) {
  Press(Key::Space);
  ball->SetIsMagnet(true);
  Press(Key::Space);
  EXPECT_FALSE(ball->IsMagnet());
  EXPECT_FALSE(stage->Itemable());
}

TEST_F(DesktopControlsTest, NumberKeysSpendTheBarsItemsOnlyWhileItIsOpen) {
  struct Case {
    Key key;
    EUseItem item;
  };
  const Case cases[] = {{Key::Digit1, EUseItem::BIGBALL},
                        {Key::Digit2, EUseItem::LIGHTNINGBALL},
                        {Key::Digit3, EUseItem::FIREBALL},
                        {Key::Digit4, EUseItem::MISSILE}};
  AddPlayerData();
  for (const Case& c : cases) {
    engine::Object* o = world.CreateObject("Button", board);
    o->AddComponent<UseItemButton>(c.item);
    data->AddStock(c.item, 2);
  }
  Press(Key::Space);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.item));
    // The turn before left the bar open, so it is shut here first. Each item then goes from 2 in
    // stock to 2 with the bar closed and to 1 with it open.
    stage->SetItemable(false);
    Press(c.key);
    EXPECT_EQ(data->GetStock(c.item), 2) << "a closed bar spends nothing";
    stage->SetItemable(true);
    Press(c.key);
    EXPECT_EQ(data->GetStock(c.item), 1);
  }
}

// A stick pushed part of the way steers at that part of the paddle's speed.
TEST_F(DesktopControlsTest, StickSteersAtThePartItIsPushed) {
  struct Case {
    float axis, paddleXAfterHalfASecond;
  };
  for (const Case& c : {Case{0.25f, 37.5f}, Case{0.5f, 75}, Case{1, 150}, Case{-0.5f, -75}}) {
    SCOPED_TRACE(c.axis);
    paddle->Init();
    balls->Init();
    // Init() sets the balls up anew, so the pointer taken in SetUp() is replaced before anything
    // uses it.
    ball = balls->GetBall();
    touch->SetIsStart(false);
    controller->Init();
    Frames(1);
    Press(Key::Space);
    // Full deflection is 300 units a second, so 25 frames (0.5 s) give 150 units, and an axis of
    // 0.25 gives 37.5.
    world.Events().SetStickAxis(c.axis);
    Frames(25);
    // The paddle follows a frame behind, then stops where it got to.
    world.Events().SetStickAxis(0);
    // One frame takes in the late move and the other four must add nothing. Even at an axis of
    // 0.25 a further move would add 1.5 units, well past the tolerance.
    Frames(5);
    EXPECT_NEAR(paddleObject->LocalPosition().x, c.paddleXAfterHalfASecond, 0.5f);
  }
}

}  // namespace
}  // namespace game::play_test
