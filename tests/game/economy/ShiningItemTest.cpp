/*
 * Checks the band of light that ShiningItem sweeps over a picture. StartShine shows the band and
 * restarts its progress, which runs from 0 to 1 with the frames, and after a short rest the item
 * hides the band again. The band lives under a mask object added to the picture, and an optional
 * second picture gets a mask and band of its own. The last test starts the shine from an animator
 * state instead of a direct call.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "game/economy/ShiningItem.h"
#include "game/scenes/AnimationBehaviours.h"
#include "tests/game/economy/EconomyFixture.h"

namespace game {
namespace {

using economy_test::EconomyFixture;

class ShiningItemTest : public EconomyFixture {
 protected:
  ShiningItem* MakePicture(engine::Object* parent = nullptr) {
    engine::Object* o = world->CreateObject("Reward", parent);
    // With a width of 200 the picture's edges lie at -100 and 100 in the band's local x, the
    // limits used in the sweep test.
    o->SetSize({200, 100});
    o->AddComponent<engine::Image>()->SetPicture("art/coin.svg");
    return o->AddComponent<ShiningItem>();
  }
};

TEST_F(ShiningItemTest, TheBandSweepsAcrossThePictureOnceThenGoes) {
  ShiningItem* item = MakePicture();
  // The item needs a frame to start before it shines; its image is set by then.
  Frame();
  ASSERT_TRUE(item->image);
  item->StartShine();
  EXPECT_TRUE(item->isShining);
  engine::Object* band = item->Band();
  ASSERT_NE(band, nullptr);
  EXPECT_FLOAT_EQ(item->Width(), 0.2f);
  EXPECT_TRUE(band->ActiveSelf());
  // It moves left to right, wholly off the picture at both ends.
  float lastX = band->LocalPosition().x;
  // The band's right edge, its centre plus half its width, must not be past the picture's left
  // edge.
  EXPECT_LE(lastX + band->Size().x / 2, -100.0f);
  float lastT = 0;
  for (int i = 0; i < 30; ++i) {
    Frame();
    EXPECT_GE(item->TimeController(), lastT);
    EXPECT_GT(band->LocalPosition().x, lastX);
    lastT = item->TimeController();
    lastX = band->LocalPosition().x;
  }
  // Thirty frames are half a second and bring the progress to about a half, so a full sweep takes
  // about one second.
  EXPECT_NEAR(item->TimeController(), 0.5f, 0.02f);
  Run(0.55f);
  EXPECT_FLOAT_EQ(item->TimeController(), 1.0f);
  EXPECT_GE(band->LocalPosition().x - band->Size().x / 2, 100.0f);
  EXPECT_TRUE(item->isShining) << "it rests a moment before the band goes";
  // About 1.05 seconds had passed at the last checks and 1.2 have now, so the rest ends between
  // the two.
  Run(0.15f);
  EXPECT_FALSE(item->isShining);
  EXPECT_FLOAT_EQ(item->Width(), 0.0f);
  EXPECT_FALSE(band->ActiveSelf());
}

TEST_F(ShiningItemTest, TheBandIsClippedToThePicture) {
  ShiningItem* item = MakePicture();
  Frame();
  item->StartShine();
  engine::Object* mask = item->Band()->Parent();
  ASSERT_NE(mask, nullptr);
  EXPECT_NE(mask->GetComponent<engine::RectMask>(), nullptr);
  EXPECT_EQ(mask->Parent(), &item->GetObject());
  EXPECT_FLOAT_EQ(mask->Size().x, 200.0f);
  EXPECT_FLOAT_EQ(mask->Size().y, 100.0f);
  EXPECT_EQ(item->GetObject().GetComponent<engine::RectMask>(), nullptr)
      << "the picture's own children stay whole";
}

TEST_F(ShiningItemTest, StartingAgainBeginsTheSweepAgain) {
  ShiningItem* item = MakePicture();
  Frame();
  item->StartShine();
  Run(0.6f);
  item->StartShine();
  Frame();
  // A sweep that merely went on would stand above 0.6 here.
  EXPECT_LT(item->TimeController(), 0.1f);
  Run(1.3f);
  EXPECT_FALSE(item->isShining);
}

TEST_F(ShiningItemTest, TheExtraPictureShinesAlong) {
  ShiningItem* item = MakePicture();
  engine::Object* extra = world->CreateObject("Extra", &item->GetObject());
  extra->SetSize({80, 80});
  item->spriteObject = extra;
  Frame();
  item->StartShine();
  Frame();
  engine::Object* mask = extra->FindDescendant("ShineMask");
  ASSERT_NE(mask, nullptr);
  // The extra picture's mask holds the band as its first child.
  EXPECT_TRUE(mask->Child(0)->ActiveSelf());
}

TEST_F(ShiningItemTest, AStateWithCallShiningStartsTheShineOfAChild) {
  engine::Object* root = world->CreateObject("Chest");
  ShiningItem* item = MakePicture(root);
  auto* animator = root->AddComponent<engine::Animator>();
  animator->AddState("Idle", engine::AnimationClip("Idle", 1.0f, true));
  animator->AddState("Open", engine::AnimationClip("Open", 1.0f, false))
      .AddBehaviour(std::make_unique<CallShining>());
  animator->AddTransition("Idle", "Open").OnTrigger("Open");
  Frame();
  EXPECT_FALSE(item->isShining);
  animator->SetTrigger("Open");
  // The trigger takes effect on the next tick: the animator enters Open, and CallShining starts
  // the item found below the animator's object.
  Frame();
  EXPECT_TRUE(item->isShining);
}

}  // namespace
}  // namespace game
