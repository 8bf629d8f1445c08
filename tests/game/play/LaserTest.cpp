/*
 * Follows the paddle's laser through a whole shot: a second of charging, a beam that shoots up and
 * damages blocks, a fade, and the return to rest. Shots are started through the item manager,
 * whose laser flag must stay in step with the laser object's active state. The fake blocks record
 * their hits, so the tests can tell one hit from several. Other tests disturb the shot with a
 * second use, a popup or the paddle's death, and check that the next shot can still run in full.
 */
#include "engine/render/Canvas.h"
#include "game/play/BoardFrame.h"
#include "game/play/Laser.h"
#include "tests/game/play/ItemFixture.h"

namespace game::play_test {
namespace {

using engine::Vec2;

class LaserTest : public ItemFixture {
 protected:
  // The paddle is initialised before its laser is fetched, and the assertion ends a test here if
  // there is none, since the helpers below dereference it.
  void SetUp() override {
    ItemFixture::SetUp();
    AddStage();
    paddle->Init();
    laser = paddle->GetLaser();
    ASSERT_NE(laser, nullptr);
  }
  engine::Object& LaserObject() { return laser->GetObject(); }
  // Parts are looked up by name on each call, and inactive ones must be found too, because the
  // tests check that a part is off.
  engine::Object* Part(const char* name) { return LaserObject().FindDescendant(name); }
  engine::BoxCollider* Beam() { return LaserObject().GetComponent<engine::BoxCollider>(); }
  // Blocks in the beam's line, one beside it, and one touching it from the start.
  void AddBlocks() {
    // The middle block sits 12 units off the axis, so the beam is also tried on a block that it
    // does not meet at the centre.
    for (float y : {500.0f, 700.0f, 1000.0f}) inLine.push_back(AddBlock({y == 700 ? 12.0f : 0.0f, y}));
    aside = AddBlock({200, 600});
    touching = AddBlock({0, 300});
  }

  Laser* laser = nullptr;
  std::vector<FakeBlock*> inLine;
  FakeBlock* aside = nullptr;
  FakeBlock* touching = nullptr;
};

TEST_F(LaserTest, ChargesForASecondThenHitsEveryBlockAlongTheBeamOnce) {
  AddBlocks();
  itemable->Item_Laser();
  EXPECT_TRUE(itemable->IsLaser());
  EXPECT_TRUE(LaserObject().ActiveSelf());
  EXPECT_TRUE(Part(Laser::kChargeName)->ActiveSelf());
  EXPECT_FALSE(Part(Laser::kHeadName)->ActiveSelf());
  EXPECT_TRUE(Played(sound->laserCharge));
  // The head's resting height is kept to measure its travel during the shot and to check its
  // return afterwards.
  const float rest = Part(Laser::kHeadName)->LocalPosition().y;

  Seconds(0.9f);
  // While charging, the collider has no height, so no block along the line can be hit early.
  EXPECT_FLOAT_EQ(Beam()->Size().y, 0);
  for (FakeBlock* block : inLine) EXPECT_TRUE(block->calls.empty());
  EXPECT_FALSE(Played(sound->laser));

  // Firing: the beam shoots up in a tenth of a second.
  Seconds(0.16f);
  EXPECT_TRUE(Played(sound->laser));
  EXPECT_FALSE(Part(Laser::kChargeName)->ActiveSelf());
  EXPECT_TRUE(Part(Laser::kFireName)->ActiveSelf());
  EXPECT_TRUE(Part(Laser::kHeadName)->ActiveSelf());
  EXPECT_GT(Part(Laser::kBeamName)->Size().y, 0);
  // The head rides on the tip of the beam, so its rise equals the beam's drawn height.
  EXPECT_NEAR(Part(Laser::kHeadName)->LocalPosition().y - rest, Part(Laser::kBeamName)->Size().y, 1e-3f);
  // A box grows both ways from its centre. Moving the centre up by half the height keeps the lower
  // edge in place: a height of 400 needs an offset of 200.
  EXPECT_NEAR(Beam()->Offset().y, Beam()->Size().y * 0.5f, 1e-3f);

  Seconds(0.5f);
  // Comparing the whole list proves exactly one hit for each block, even though the beam covers it
  // for several frames.
  for (FakeBlock* block : inLine) EXPECT_EQ(block->calls, (std::vector<std::string>{"Damaged"}));
  EXPECT_EQ(touching->calls, (std::vector<std::string>{"Damaged"}));
  EXPECT_TRUE(aside->calls.empty());

  // The shot is over and the laser put away.
  EXPECT_FALSE(itemable->IsLaser());
  EXPECT_FALSE(LaserObject().ActiveSelf());
  EXPECT_TRUE(laser->Blocks().empty());
  EXPECT_FALSE(Beam()->Enabled());
  // The beam must shrink back to zero height, or the next shot would begin with the length of this
  // one.
  EXPECT_EQ(Part(Laser::kBeamName)->Size(), (Vec2{Laser::kRestWidth, 0}));
  EXPECT_FLOAT_EQ(Part(Laser::kHeadName)->LocalPosition().y, rest);
  EXPECT_TRUE(laser->ShotEnable());
}

TEST_F(LaserTest, TheBeamFadesAfterFiring) {
  itemable->Item_Laser();
  Seconds(1.0f);
  engine::Image* beam = Part(Laser::kBeamName)->GetComponent<engine::Image>();
  EXPECT_FLOAT_EQ(beam->FillAmount(), 1);
  float last = 1;
  bool faded = false;
  // The loop allows 20 frames, or 0.4 s, and stops early once the laser is put away. The faded
  // flag makes sure that the fade was really seen.
  for (int i = 0; i < 20 && LaserObject().ActiveSelf(); ++i) {
    Frames(1, kFrame);
    EXPECT_LE(beam->FillAmount(), last);
    if (beam->FillAmount() < 1) {
      faded = true;
      EXPECT_FLOAT_EQ(Beam()->Size().y, 0);  // the collider is gone while it fades
    }
    last = beam->FillAmount();
  }
  EXPECT_TRUE(faded);
  EXPECT_FALSE(LaserObject().ActiveSelf());
}

TEST_F(LaserTest, ASecondLaserWhileOneRunsDoesNothing) {
  itemable->Item_Laser();
  Seconds(0.6f);
  // The first charge clip is wiped so that a second one would be noticed.
  ForgetClips();
  itemable->Item_Laser();
  EXPECT_FALSE(Played(sound->laserCharge));
  // The first shot keeps its time: it fires 0.4 s later, not a second.
  Seconds(0.46f);
  EXPECT_TRUE(Played(sound->laser));
  // This brings the first shot to 1.56 s, when it is over. A restart at 0.6 s would still be
  // charging until 1.6 s.
  Seconds(0.5f);
  EXPECT_FALSE(itemable->IsLaser());
  // Now a new one may start.
  itemable->Item_Laser();
  EXPECT_TRUE(itemable->IsLaser());
  EXPECT_TRUE(LaserObject().ActiveSelf());
}

TEST_F(LaserTest, APopupHoldsTheShot) {
  itemable->Item_Laser();
  Seconds(0.5f);
  stage->OnPopup();
  // The clock passes 2.5 s here, but only 0.5 s counts as charging. The 0.6 s after the popup
  // bring it to 1.1 s and the charge ends.
  Seconds(2);
  EXPECT_TRUE(Part(Laser::kChargeName)->ActiveSelf());
  stage->OffPopup();
  Seconds(0.6f);
  EXPECT_FALSE(Part(Laser::kChargeName)->ActiveSelf());
}

TEST_F(LaserTest, ThePaddlesDeathEndsAChargingShot) {
  itemable->Item_Laser();
  Seconds(0.3f);
  paddle->Death();
  Frames(1, kFrame);
  EXPECT_FALSE(itemable->IsLaser());
  EXPECT_FALSE(LaserObject().ActiveSelf());
  EXPECT_FALSE(Played(sound->laser));
}

TEST_F(LaserTest, ThePaddlesDeathCutsTheShotShort) {
  AddBlocks();
  itemable->Item_Laser();
  // The charge has just ended, so the beam has not yet reached the farthest block at height 1000.
  Seconds(1.0f);
  paddle->Death();
  Frames(2, kFrame);
  EXPECT_FALSE(itemable->IsLaser());
  EXPECT_FALSE(LaserObject().ActiveSelf());
  EXPECT_TRUE(inLine.back()->calls.empty());
  // The next shot is whole again.
  paddle->Init();
  itemable->Item_Laser();
  // 1.6 s covers the second of charging and the whole shot, so a beam left short by the death
  // would miss the far block.
  Seconds(1.6f);
  EXPECT_EQ(inLine.back()->calls, (std::vector<std::string>{"Damaged"}));
}

TEST_F(LaserTest, TheBeamIsDrawnOnlyUpToTheTopWall) {
  // A scaled paddle also scales what hangs under it, so the clip area has to make up for the 0.7
  // to still end at the wall. The edges are therefore compared in world units.
  paddle->SetScales(0.7f);
  itemable->Item_Laser();
  engine::Object* clip = Part(Laser::kClipName);
  ASSERT_NE(clip->GetComponent<engine::RectMask>(), nullptr);
  const float top = clip->LocalToWorld({0, clip->LocalRect().yMax()}).y;
  EXPECT_NEAR(top, board->LocalToWorld({0, board::kTopWall}).y, 1e-4f);
  EXPECT_NEAR(clip->WorldPosition().y, paddleObject->WorldPosition().y, 1e-4f);
}

TEST_F(LaserTest, ThePaddleWithoutALaserLeavesTheFlagOff) {
  world.Destroy(&LaserObject());
  // One tick lets the destruction take hold before the item is used.
  world.Tick(kFrame);
  itemable->Item_Laser();
  EXPECT_FALSE(itemable->IsLaser());
}

}  // namespace
}  // namespace game::play_test
