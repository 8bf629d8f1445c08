/*
 * Runs the use-item manager in a small play scene and checks how long its effects last, what ends
 * them and what a stored item costs. The tests start an effect through one of the Item_ calls,
 * advance the world by whole frames, then read the manager's flags next to those of the ball or
 * the paddle, so both sides have to agree. Times are checked shortly before and shortly after the
 * expected end, which keeps frame rounding from deciding a result. Player data, stage and popups
 * exist only where a test adds them, because their absence is a case of its own.
 */
#include <functional>

#include "game/play/ItemAbleManager.h"
#include "tests/game/play/ItemFixture.h"

namespace game::play_test {
namespace {

class ItemAbleManagerTest : public ItemFixture {
 protected:
  // A moving stage with one launched ball, held in mid-board so that it
  // is never lost.
  Ball* Play() {
    AddStage();
    // The displacement of zero keeps the ball at its spot, yet it counts as launched because
    // MovingBall calls MoveStart first.
    Ball* ball = MovingBall({0, 600}, {0, 0});
    Frames(1);
    return ball;
  }
};

struct DurationCase {
  // This becomes the test's name suffix, so it must be unique in the suite and hold only letters,
  // digits or underscores.
  const char* name;
  // This and the duration reader below are plain function pointers, so the lambdas given for them
  // cannot capture anything.
  void (*setLevel)(PlayerData&, int);
  int level;
  float (*duration)(const ItemAbleManager&);
  float seconds;
};

class ItemAbleManagerDurationTest : public ItemAbleManagerTest,
                                    public ::testing::WithParamInterface<DurationCase> {};

TEST_P(ItemAbleManagerDurationTest, GrowsWithTheReinforcementLevel) {
  const DurationCase& c = GetParam();
  // The data is created after SetUp has built the manager, so the test passes only if the manager
  // picks up the level later than its own creation.
  AddPlayerData();
  c.setLevel(*data, c.level);
  EXPECT_NEAR(c.duration(*itemable), c.seconds, 1e-5f);
}

// Measured against the level-zero times in the next test, the three balls gain 0.5 s a level (7 +
// 4 * 0.5 = 9 for FireBall), the magnet 0.7 s (10 + 3 * 0.7 = 12.1) and the missile 0.2 s (2 + 5 *
// 0.2 = 3).
INSTANTIATE_TEST_SUITE_P(
    Items, ItemAbleManagerDurationTest,
    ::testing::Values(DurationCase{"FireBall", [](PlayerData& d, int l) { d.SetFireBallReinforce(l); }, 4,
                                   [](const ItemAbleManager& i) { return i.FireBallTime(); }, 9.0f},
                      DurationCase{"LightningBall",
                                   [](PlayerData& d, int l) { d.SetLightningBallReinforce(l); }, 2,
                                   [](const ItemAbleManager& i) { return i.LightningBallTime(); }, 8.0f},
                      DurationCase{"BigBall", [](PlayerData& d, int l) { d.SetBigBallReinforce(l); }, 1,
                                   [](const ItemAbleManager& i) { return i.BigBallTime(); }, 7.5f},
                      DurationCase{"Magnet", [](PlayerData& d, int l) { d.SetMagnetReinforce(l); }, 3,
                                   [](const ItemAbleManager& i) { return i.MagnetTime(); }, 12.1f},
                      DurationCase{"Missile", [](PlayerData& d, int l) { d.SetMissileReinforce(l); }, 5,
                                   [](const ItemAbleManager& i) { return i.MissileTime(); }, 3.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemAbleManagerTest, WithoutPlayerDataEveryLevelCountsAsZero) {
  EXPECT_FLOAT_EQ(itemable->FireBallTime(), 7.0f);
  EXPECT_FLOAT_EQ(itemable->LightningBallTime(), 7.0f);
  EXPECT_FLOAT_EQ(itemable->BigBallTime(), 7.0f);
  EXPECT_FLOAT_EQ(itemable->MagnetTime(), 10.0f);
  EXPECT_FLOAT_EQ(itemable->MissileTime(), 2.0f);
}

// Level 4 gives 9 s. The checks fall at 8.9 s (445 frames) and 9.1 s (455 frames), on either side
// of the end.
TEST_F(ItemAbleManagerTest, AFireBallLastsItsReinforcedTimeOfMovingPlay) {
  Ball* ball = Play();
  AddPlayerData()->SetFireBallReinforce(4);
  itemable->Item_FireBall(true);
  EXPECT_TRUE(itemable->IsFire());
  EXPECT_TRUE(itemable->IsFireBallRunning());
  EXPECT_TRUE(ball->IsFire());
  EXPECT_TRUE(Played(sound->Item_FireBall_On));
  Seconds(8.9f);
  EXPECT_TRUE(ball->IsFire());
  // Played looks at the clips the sound players still hold, so this also proves that the end clip
  // was not asked for early.
  EXPECT_FALSE(Played(sound->Item_FireBall_Off));
  Seconds(0.2f);
  EXPECT_FALSE(itemable->IsFire());
  EXPECT_FALSE(itemable->IsFireBallRunning());
  EXPECT_FALSE(ball->IsFire());
  // Burning out sounds the end.
  EXPECT_TRUE(Played(sound->Item_FireBall_Off));
}

TEST_F(ItemAbleManagerTest, ASecondUseRestartsTheTimeInsteadOfAddingIt) {
  Play();
  itemable->Item_FireBall(true);
  Seconds(5);
  itemable->Item_FireBall(true);
  // Two of the first 7 s are left at the second use. Adding would give 9 s here, restarting gives
  // 7 s.
  EXPECT_NEAR(itemable->FireBallTimeLeft(), 7.0f, 1e-4f);
  Seconds(6.9f);
  EXPECT_TRUE(itemable->IsFire());
  Seconds(0.2f);
  EXPECT_FALSE(itemable->IsFire());
}

// About 6 s are left after the first second. The popup's 3 s take nothing off, and 2 s of item
// mode take off 0.2 s, leaving about 5.8 s.
TEST_F(ItemAbleManagerTest, APopupHoldsTheTimeAndItemModeSlowsItToATenth) {
  Play();
  itemable->Item_BigBall(true);
  Seconds(1);
  const float left = itemable->BigBallTimeLeft();
  stage->OnPopup();
  Seconds(3);
  EXPECT_FLOAT_EQ(itemable->BigBallTimeLeft(), left);
  stage->OffPopup();
  stage->SetItemable(true);
  Seconds(2);
  EXPECT_NEAR(itemable->BigBallTimeLeft(), left - 0.2f, 0.01f);
  EXPECT_TRUE(itemable->IsBig());
}

TEST_F(ItemAbleManagerTest, LosingTheLastBallEndsAFireBallWithoutItsClip) {
  Ball* ball = Play();
  itemable->Item_FireBall(true);
  itemable->Item_Magnet(true);
  Seconds(1);
  balls->RemoveBall(ball);
  world.Destroy(&ball->GetObject());
  // No frame has run since the ball went, so the flags must drop within the removal itself. The
  // running times get two frames to end.
  EXPECT_FALSE(itemable->IsFire());
  EXPECT_FALSE(itemable->IsMagnet());
  Frames(2);
  EXPECT_FALSE(itemable->IsFireBallRunning());
  EXPECT_FALSE(itemable->IsMagnetRunning());
  EXPECT_FALSE(paddle->IsMagnet());
  EXPECT_FALSE(Played(sound->Item_FireBall_Off));
}

TEST_F(ItemAbleManagerTest, TheStageClearStopsTheTimesAndTheFlagsEndThem) {
  Play();
  itemable->Item_LightningBall(true);
  Seconds(1);
  stage->SetIsClear(true);
  // This is read after the clear with no frame between, so any later difference would come from
  // time running on in a cleared stage.
  const float left = itemable->LightningBallTimeLeft();
  Seconds(1);
  EXPECT_FLOAT_EQ(itemable->LightningBallTimeLeft(), left);
  EXPECT_TRUE(itemable->IsLightningBallRunning());
}

TEST_F(ItemAbleManagerTest, WhenTheMagnetEndsAHeldBallFliesOffAlongItsBounce) {
  AddStage();
  Ball* ball = StartLife();
  ball->MoveStart();
  itemable->Item_Magnet(true);
  EXPECT_TRUE(paddle->IsMagnet());
  // The ball comes down on the paddle, right of its centre.
  ball->GetObject().SetLocalPosition(paddleObject->LocalPosition().xy() + engine::Vec2{45, 30});
  // The ball has to move downwards to meet the paddle, and its place right of the centre is what
  // makes the bounce lean right.
  ball->SetMoveForce({0, -0.1f});
  Frames(3);
  ASSERT_TRUE(ball->IsMagnet());
  // The bounce is already stored as the move force while the ball is held, so the release must
  // leave it unchanged.
  const engine::Vec2 bounce = ball->MoveForce();
  EXPECT_GT(bounce.y, 0);
  EXPECT_GT(bounce.x, 0);
  const engine::Vec2 held = ball->GetObject().LocalPosition().xy();
  // At level zero the magnet lasts 10 s. Three frames and 9 s make 9.06 s, still held; another 1.1
  // s makes 10.16 s, released.
  Seconds(9);
  EXPECT_EQ(ball->GetObject().LocalPosition().xy(), held);
  Seconds(1.1f);
  EXPECT_FALSE(itemable->IsMagnet());
  EXPECT_FALSE(paddle->IsMagnet());
  EXPECT_FALSE(ball->IsMagnet());
  EXPECT_EQ(ball->MoveForce(), bounce);
  Frames(2);
  EXPECT_GT(ball->GetObject().LocalPosition().y, held.y);
}

TEST_F(ItemAbleManagerTest, ASpeedItemReplacesTheOtherAndRestartsItsTime) {
  Ball* ball = Play();
  itemable->Item_Speed(ESpeedItem::FEST);
  EXPECT_EQ(ball->ESpeed(), ESpeedItem::FEST);
  Seconds(6);
  itemable->Item_Speed(ESpeedItem::SLOW);
  EXPECT_EQ(itemable->ESpeed(), ESpeedItem::SLOW);
  EXPECT_EQ(ball->ESpeed(), ESpeedItem::SLOW);
  // Counted from the slow item's own start, 9.9 s is still inside its time and 10.1 s is past it.
  // The 6 s spent on the first item must not shorten it.
  Seconds(9.9f);
  EXPECT_EQ(ball->ESpeed(), ESpeedItem::SLOW);
  Seconds(0.2f);
  EXPECT_EQ(itemable->ESpeed(), ESpeedItem::NONE);
  EXPECT_EQ(ball->ESpeed(), ESpeedItem::NONE);
  EXPECT_FALSE(itemable->IsSpeedRunning());
}

TEST_F(ItemAbleManagerTest, MissileFireLastsItsReinforcedTime) {
  Play();
  // Level 5 gives 3 s of fire, which the checks at 2.9 s and 3.1 s enclose.
  AddPlayerData()->SetMissileReinforce(5);
  itemable->Item_Missile(true);
  Seconds(2.9f);
  EXPECT_TRUE(paddle->IsMissileFiring());
  Seconds(0.2f);
  EXPECT_FALSE(paddle->IsMissileFiring());
}

TEST_F(ItemAbleManagerTest, InitTurnsEverythingOffAndStopsTheTimes) {
  Play();
  itemable->Item_FireBall(true);
  itemable->Item_Speed(ESpeedItem::SLOW);
  // The shield and laser flags are set directly, so Init is tested on the flags without a real
  // shield or shot.
  itemable->SetIsShield(true);
  itemable->SetIsLaser(true);
  itemable->Init();
  EXPECT_FALSE(itemable->IsFire() || itemable->IsShield() || itemable->IsLaser());
  EXPECT_FALSE(itemable->IsFireBallRunning() || itemable->IsSpeedRunning());
  EXPECT_EQ(itemable->ESpeed(), ESpeedItem::NONE);
  // The count is taken without a frame after Init, so the sequences must be stopped at once and
  // not merely be left to run out.
  EXPECT_EQ(world.Sequences().CountOf(itemable), 0);
}

// The four stored use-items, each with its count, its buy-popup number and
// a test that its effect has started.
struct StoredCase {
  const char* name;
  EUseItem item;
  int buyNumber;
  // The bool tells a caught drop (true), which is free, from a use out of the player's stock
  // (false).
  void (*use)(ItemAbleManager&, bool);
  // Both managers are passed because missile fire shows on the paddle, while the ball effects show
  // on the item manager.
  std::function<bool(ItemAbleManager&, PlayerManager&)> started;
};

class ItemAbleManagerStoredTest : public ItemAbleManagerTest,
                                  public ::testing::WithParamInterface<StoredCase> {};

TEST_P(ItemAbleManagerStoredTest, SpendsOneStoredItem) {
  const StoredCase& c = GetParam();
  Play();
  AddPlayerData()->AddStock(c.item, 2);
  c.use(*itemable, false);
  EXPECT_EQ(data->GetStock(c.item), 1);
  EXPECT_TRUE(c.started(*itemable, *paddle));
  EXPECT_TRUE(Played(sound->ButtonPush));
}

TEST_P(ItemAbleManagerStoredTest, WithNoneStoredOpensTheBuyPopupInstead) {
  const StoredCase& c = GetParam();
  Play();
  AddPlayerData();
  // 9 is none of the cases' buy numbers, so the check below passes only if the use itself put its
  // own number there.
  AddPopups()->OnClickBuyItem(9);
  c.use(*itemable, false);
  EXPECT_EQ(popups->BuyItemNumber(), c.buyNumber);
  EXPECT_EQ(data->GetStock(c.item), 0);
  EXPECT_FALSE(c.started(*itemable, *paddle));
  EXPECT_FALSE(Played(sound->ButtonPush));
}

TEST_P(ItemAbleManagerStoredTest, ADropSpendsNothing) {
  const StoredCase& c = GetParam();
  Play();
  AddPlayerData()->AddStock(c.item, 1);
  AddPopups()->OnClickBuyItem(9);
  c.use(*itemable, true);
  // With one in stock, a wrongly charged drop would show as 0 here.
  EXPECT_EQ(data->GetStock(c.item), 1);
  EXPECT_TRUE(c.started(*itemable, *paddle));
  EXPECT_EQ(popups->BuyItemNumber(), 9);
}

TEST_P(ItemAbleManagerStoredTest, OutsideAStageTheEffectNeedsNoStock) {
  const StoredCase& c = GetParam();
  // The ball is launched without Play because Play would add a stage, and having none is the case
  // under test. The stock is zero, yet the effect must start.
  StartLife()->MoveStart();
  AddPlayerData();
  c.use(*itemable, false);
  EXPECT_TRUE(c.started(*itemable, *paddle));
}

// Each case runs through the four tests above, which makes 16 tests. The buy numbers 0 to 3 differ
// from case to case, so a popup opened for the wrong item is noticed.
INSTANTIATE_TEST_SUITE_P(
    Items, ItemAbleManagerStoredTest,
    ::testing::Values(StoredCase{"BigBall", EUseItem::BIGBALL, 0,
                                 [](ItemAbleManager& i, bool drop) { i.Item_BigBall(drop); },
                                 [](ItemAbleManager& i, PlayerManager&) { return i.IsBig(); }},
                      StoredCase{"FireBall", EUseItem::FIREBALL, 1,
                                 [](ItemAbleManager& i, bool drop) { i.Item_FireBall(drop); },
                                 [](ItemAbleManager& i, PlayerManager&) { return i.IsFire(); }},
                      StoredCase{"LightningBall", EUseItem::LIGHTNINGBALL, 2,
                                 [](ItemAbleManager& i, bool drop) { i.Item_LightningBall(drop); },
                                 [](ItemAbleManager& i, PlayerManager&) { return i.IsLightning(); }},
                      StoredCase{"Missile", EUseItem::MISSILE, 3,
                                 [](ItemAbleManager& i, bool drop) { i.Item_Missile(drop); },
                                 [](ItemAbleManager&, PlayerManager& p) { return p.IsMissileFiring(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Missing player data counts as an empty stock: the popup number goes from the marker 9 to 1,
// FireBall's number, and no effect starts.
TEST_F(ItemAbleManagerTest, WithoutPlayerDataAStageOffersTheBuyPopup) {
  Play();
  AddPopups()->OnClickBuyItem(9);
  itemable->Item_FireBall(false);
  EXPECT_EQ(popups->BuyItemNumber(), 1);
  EXPECT_FALSE(itemable->IsFire());
}

}  // namespace
}  // namespace game::play_test
