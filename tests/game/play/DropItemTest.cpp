/*
 * Covers item drops from the draw to the catch: which kinds a stage allows, how lives and balls in
 * play change a draw, how a drop falls and leaves, and what each kind grants. Draws depend on
 * shared state, namely the static stage number, the stage's lives and the ball count, so tests set
 * these before anything is drawn. The fixture's helpers then place a drop of a known kind and hold
 * the balls still, which keeps results independent of chance.
 */
#include <functional>
#include <set>

#include "game/play/DropItem.h"
#include "tests/game/play/ItemFixture.h"

namespace game::play_test {
namespace {

// A drop falls 0.03 world units a frame.
constexpr float kFallPerFrame = 0.03f;

using engine::Vec2;

class DropItemTest : public ItemFixture {
 protected:
  // A drop of a given kind at a board position: it chooses and registers
  // far from everything, then takes the kind and the place.
  DropItem* DropOf(EDropItem kind, Vec2 at) {
    engine::Object* o = Spawn(MakeDropItemTemplate(), {-300, 1000});
    DropItem* drop = o->GetComponent<DropItem>();
    // The drop makes its own random choice in this frame, so the kind has to be set afterwards.
    // The place also comes later, so the drop has not yet fallen from it when the caller gets it.
    Frames(1);
    drop->SetItem(kind);
    o->SetLocalPosition(at);
    return drop;
  }
  // n launched balls in play.
  void BallsInPlay(int n) {
    // Works for any n from 1 up. The three-ball item adds balls in groups and can overshoot: for n
    // = 2 it goes from 1 to 3, and the loop below takes one away again.
    StartLife()->MoveStart();
    balls->GetBall()->SetMoveForce({0, 0});
    while (balls->GetBallCount() < n) balls->Item_ThreeBall(true);
    while (balls->GetBallCount() > n) {
      Ball* extra = balls->Balls().back();
      // The ball leaves the manager's list before its object is destroyed, so the list never holds
      // a dead ball. This is also what lowers the count and ends the loop.
      balls->RemoveBall(extra);
      world.Destroy(&extra->GetObject());
    }
    // Balls that stand still cannot be lost or hit anything while a test runs its frames, so the
    // count stays at n.
    for (Ball* ball : balls->Balls()) ball->SetMoveForce({0, 0});
  }
  // Just above the paddle's centre, close enough for the drop to be caught within two frames.
  Vec2 OnThePaddle() const { return paddleObject->LocalPosition().xy() + Vec2{0, 20}; }
};

struct StageKindsCase {
  int stage;
  std::set<EDropItem> kinds;
};

class DropItemStageTest : public DropItemTest, public ::testing::WithParamInterface<StageKindsCase> {};

// Tests the rule first and then real drops. One ball and no spare life matter here, because
// otherwise a drawn LIFE or THREEBALL would turn into another kind and the sets would not match.
TEST_P(DropItemStageTest, EachEarlyStageDropsItsOwnFamily) {
  StageStatus::StageNumber = GetParam().stage;
  AddStage();
  BallsInPlay(1);
  std::set<EDropItem> seen;
  // Tries every kind's number once. A kind the stage refuses comes back as NONE and is left out,
  // and comparing whole sets then catches both a missing kind and an extra one.
  for (int k = 1; k <= 13; ++k)
    if (EDropItem item = DropItem::AcceptDraw(k); item != EDropItem::NONE) seen.insert(item);
  EXPECT_EQ(seen, GetParam().kinds);
  // Real drops, by their own draws.
  for (int i = 0; i < 40; ++i) Spawn(MakeDropItemTemplate(), {0, 900});
  Frames(1);
  int counted = 0;
  for (engine::Object* child : board->Children()) {
    DropItem* drop = child->GetComponent<DropItem>();
    // The board also holds other objects, and possibly drops already marked for removal, neither
    // of which belongs in the count.
    if (!drop || child->IsDestroyed()) continue;
    ++counted;
    EXPECT_TRUE(GetParam().kinds.count(drop->Item())) << static_cast<int>(drop->Item());
    EXPECT_TRUE(child->GetComponent<engine::Image>()->Enabled());
  }
  // All forty must remain, and NONE is in no stage's set. A drop whose first draw is refused must
  // therefore still end up with an allowed kind.
  EXPECT_EQ(counted, 40);
  EXPECT_EQ(blockManager->DropItemCount(), 40);
}

using K = EDropItem;
// The sets of stages 2, 3 and 4 do not overlap, and their 4, 4 and 5 kinds add up to the 13 that
// stage 10 allows.
INSTANTIATE_TEST_SUITE_P(
    Stages, DropItemStageTest,
    ::testing::Values(StageKindsCase{2, {K::LONGBAR, K::SHORTBAR, K::FESTBALL, K::SLOWBALL}},
                      StageKindsCase{3, {K::BIGBALL, K::FIREBALL, K::LIGHTNINGBALL, K::THREEBALL}},
                      StageKindsCase{4, {K::MISSILE, K::MAGNET, K::LIFE, K::LASER, K::SHIELD}},
                      StageKindsCase{
                          10,
                          {K::BIGBALL, K::FIREBALL, K::LIGHTNINGBALL, K::MISSILE, K::THREEBALL, K::LONGBAR,
                           K::SHORTBAR, K::FESTBALL, K::SLOWBALL, K::MAGNET, K::LIFE, K::LASER, K::SHIELD}}),
    [](const auto& info) { return "Stage" + std::to_string(info.param.stage); });

struct SubstitutionCase {
  const char* name;
  int stage;
  bool withStage;
  // Not used when withStage is false.
  int lives;
  int balls;
  EDropItem drawn, becomes;
};

class DropItemSubstitutionTest : public DropItemTest,
                                 public ::testing::WithParamInterface<SubstitutionCase> {};

TEST_P(DropItemSubstitutionTest, LivesAndBallsInPlayChangeTheDraw) {
  const SubstitutionCase& c = GetParam();
  StageStatus::StageNumber = c.stage;
  if (c.withStage) AddStage()->SetLife(c.lives);
  BallsInPlay(c.balls);
  EXPECT_EQ(DropItem::AcceptDraw(static_cast<int>(c.drawn)), c.becomes);
}

// Substitutions chain. With two lives LIFE becomes THREEBALL, and with three balls already in play
// that becomes FIREBALL. The result need not belong to the stage's own set: at stage 4 a refused
// LIFE still gives THREEBALL, which that stage does not otherwise drop.
INSTANTIATE_TEST_SUITE_P(
    Draws, DropItemSubstitutionTest,
    ::testing::Values(SubstitutionCase{"LifeWithOneLifeLeft", 10, true, 1, 1, K::LIFE, K::LIFE},
                      SubstitutionCase{"LifeWithTwoLivesIsThreeBall", 10, true, 2, 2, K::LIFE, K::THREEBALL},
                      SubstitutionCase{"LifeWithTwoLivesAndThreeBalls", 10, true, 2, 3, K::LIFE, K::FIREBALL},
                      SubstitutionCase{"LifeAtStageFourWithTwoLives", 4, true, 2, 1, K::LIFE, K::THREEBALL},
                      SubstitutionCase{"LifeWithoutAStageIsDrawnAgain", 10, false, 0, 1, K::LIFE, K::NONE},
                      SubstitutionCase{"ThreeBallWithThreeBalls", 10, true, 1, 3, K::THREEBALL, K::FIREBALL},
                      SubstitutionCase{"ThreeBallWithTwoBalls", 10, true, 1, 2, K::THREEBALL, K::THREEBALL},
                      SubstitutionCase{"ThreeBallAtStageThree", 3, true, 1, 4, K::THREEBALL, K::FIREBALL},
                      SubstitutionCase{"OutOfRange", 10, true, 1, 1, K::LAST, K::NONE}),
    [](const auto& info) { return std::string(info.param.name); });

// With the sprite list empty no kind has a picture. The drop must be gone after its first frame
// and leave nothing behind in the count, which would otherwise stay too high.
TEST_F(DropItemTest, AKindWithoutAPictureVanishes) {
  sprites->dropItemSprites.clear();
  engine::Ref<engine::Object> o = Spawn(MakeDropItemTemplate(), {0, 900});
  Frames(1);
  EXPECT_FALSE(o);
  EXPECT_EQ(blockManager->DropItemCount(), 0);
}

TEST_F(DropItemTest, FallsPerFrameSlowerInItemModeAndFreezesUnderAPopup) {
  AddStage();
  DropItem* drop = DropOf(K::MAGNET, {100, 900});
  engine::Object& o = drop->GetObject();
  const float y0 = o.WorldPosition().y;
  Frames(10);
  EXPECT_NEAR(o.WorldPosition().y, y0 - 10 * kFallPerFrame, 1e-4f);
  EXPECT_FLOAT_EQ(o.LocalPosition().x, 100);
  // Item mode slows the fall to a tenth, so these ten frames are worth one normal frame: 10 + 1 =
  // 11 in the check below.
  stage->SetItemable(true);
  Frames(10);
  EXPECT_NEAR(o.WorldPosition().y, y0 - 11 * kFallPerFrame, 1e-4f);
  // Item mode is switched off first, so that the popup alone accounts for the drop standing still.
  stage->SetItemable(false);
  stage->OnPopup();
  Frames(10);
  EXPECT_NEAR(o.WorldPosition().y, y0 - 11 * kFallPerFrame, 1e-4f);
}

TEST_F(DropItemTest, LeavesAtTheBottomAndWhenTheStageIsCleared) {
  AddStage();
  paddle->Init();
  engine::Ref<DropItem> low = DropOf(K::MAGNET, {300, 1});
  // Making this drop runs a frame, so the low one has already fallen about 4 board units from its
  // height of 1. It is still counted afterwards and goes only in the frames that follow.
  engine::Ref<DropItem> high = DropOf(K::MAGNET, {300, 900});
  EXPECT_EQ(blockManager->DropItemCount(), 2);
  Frames(2);
  EXPECT_FALSE(low);
  EXPECT_EQ(blockManager->DropItemCount(), 1);
  stage->SetIsClear(true);
  Frames(1);
  EXPECT_FALSE(high);
  EXPECT_EQ(blockManager->DropItemCount(), 0);
}

TEST_F(DropItemTest, AKindOfNoneStaysWhereItIs) {
  DropItem* drop = DropOf(K::NONE, {0, 900});
  Frames(5);
  EXPECT_FLOAT_EQ(drop->GetObject().LocalPosition().y, 900);
}

// What a caught drop reaches.
struct Granted {
  ItemAbleManager& items;
  PlayerManager& paddle;
  BallManager& balls;
  StageManager& stage;
};

// Every kind, caught by the paddle, with what it must have started.
struct CatchCase {
  const char* name;
  EDropItem kind;
  // The table is built before any fixture exists, so a check cannot capture the managers and gets
  // them as an argument instead.
  std::function<bool(const Granted&)> granted;
};

class DropItemCatchTest : public DropItemTest, public ::testing::WithParamInterface<CatchCase> {};

// Starts from one ball and one life, which is why THREEBALL must end with exactly 3 balls and LIFE
// with 2 lives.
TEST_P(DropItemCatchTest, TheCatchGrantsTheKindAndSpendsNothing) {
  AddStage();
  AddPlayerData();
  // Leaves a number in the shop popup that must still be there after the catch, which shows that a
  // caught item does not go through a purchase.
  AddPopups()->OnClickBuyItem(9);
  BallsInPlay(1);
  engine::Ref<DropItem> drop = DropOf(GetParam().kind, OnThePaddle());
  Frames(2);
  EXPECT_FALSE(drop);
  EXPECT_EQ(blockManager->DropItemCount(), 0);
  EXPECT_TRUE(GetParam().granted({*itemable, *paddle, *balls, *stage}));
  EXPECT_EQ(popups->BuyItemNumber(), 9);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DropItemCatchTest,
    ::testing::Values(
        CatchCase{"BigBall", K::BIGBALL, [](const Granted& g) { return g.items.IsBig(); }},
        CatchCase{"FireBall", K::FIREBALL, [](const Granted& g) { return g.items.IsFire(); }},
        CatchCase{"LightningBall", K::LIGHTNINGBALL, [](const Granted& g) { return g.items.IsLightning(); }},
        CatchCase{"Missile", K::MISSILE, [](const Granted& g) { return g.paddle.IsMissileFiring(); }},
        CatchCase{"ThreeBall", K::THREEBALL, [](const Granted& g) { return g.balls.GetBallCount() == 3; }},
        CatchCase{"LongBar", K::LONGBAR,
                  [](const Granted& g) { return g.paddle.ELong() == ELongItem::LONG; }},
        CatchCase{"ShortBar", K::SHORTBAR,
                  [](const Granted& g) { return g.paddle.ELong() == ELongItem::SHORT; }},
        CatchCase{"FastBall", K::FESTBALL,
                  [](const Granted& g) { return g.items.ESpeed() == ESpeedItem::FEST; }},
        CatchCase{"SlowBall", K::SLOWBALL,
                  [](const Granted& g) { return g.items.ESpeed() == ESpeedItem::SLOW; }},
        CatchCase{"Magnet", K::MAGNET, [](const Granted& g) { return g.paddle.IsMagnet(); }},
        CatchCase{"Life", K::LIFE, [](const Granted& g) { return g.stage.Life() == 2; }},
        CatchCase{"Laser", K::LASER, [](const Granted& g) { return g.items.IsLaser(); }},
        CatchCase{"Shield", K::SHIELD, [](const Granted& g) { return g.items.IsShield(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Calls the effect directly, without a drop or a catch. Two lives stay at two and none becomes
// one; the step from one to two is in the catch table.
TEST_F(DropItemTest, ALifeIsAddedOnlyWhileOneOrNoneIsLeft) {
  AddStage()->SetLife(2);
  DropItem::ApplyItem(K::LIFE, nullptr);
  EXPECT_EQ(stage->Life(), 2);
  stage->SetLife(0);
  DropItem::ApplyItem(K::LIFE, nullptr);
  EXPECT_EQ(stage->Life(), 1);
}

TEST_F(DropItemTest, OnlyThePaddleCatches) {
  AddStage();
  BallsInPlay(1);
  Ball* ball = balls->GetBall();
  // The ball waits where the drop will appear. In two frames the drop falls only about 8 board
  // units, so the two stay close together and a catch by the ball would show.
  ball->GetObject().SetLocalPosition(Vec2{200, 600});
  engine::Ref<DropItem> drop = DropOf(K::MAGNET, {200, 600});
  Frames(2);
  EXPECT_TRUE(drop);
  EXPECT_FALSE(itemable->IsMagnet());
}

}  // namespace
}  // namespace game::play_test
