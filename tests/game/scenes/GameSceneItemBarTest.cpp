// The game scene's use-item parts: the item bar's buttons, the drop
// templates and pictures, the use-item controller with its shield, and the
// paddle's missiles and laser.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/util/Log.h"
#include "engine/util/Resources.h"
#include "game/play/Ball.h"
#include "game/play/BallManager.h"
#include "game/play/DropItem.h"
#include "game/play/ItemAbleManager.h"
#include "game/play/Laser.h"
#include "game/play/PlayerManager.h"
#include "game/play/Shield.h"
#include "game/play/UseItemButton.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/PopupManager.h"
#include "game/stage/BlockContainer.h"
#include "game/stage/SpriteManager.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageStatus.h"

namespace game {
namespace {

// Builds the whole game scene for stage 1 in a bare world, without an application or a renderer,
// and finds the item bar under the board. The tests reach the other parts through their
// GetInstance functions.
class GameSceneItemBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetCapture(&log);
    engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
    // The stage number is static and outlives the test, so TearDown puts the old value back.
    savedStage = StageStatus::StageNumber;
    StageStatus::StageNumber = 1;
    BuildGameScene(world);
    world.Tick(1.0f / 60);
    stage = StageManager::GetInstance();
    ASSERT_NE(stage, nullptr);
    bar = world.FindObject("Board")->FindDescendant("ItemBar");
    ASSERT_NE(bar, nullptr);
  }
  void TearDown() override {
    // The world is emptied while the log capture is still in place. The capture must end before
    // the fixture goes, because it points at the log member.
    world.Clear();
    engine::PreferenceStore::Close();
    StageStatus::StageNumber = savedStage;
    engine::Log::SetCapture(nullptr);
  }
  std::vector<UseItemButton*> Buttons() const { return bar->GetComponentsInChildren<UseItemButton>(true); }
  // Presses and releases at the target's centre, converted from world to viewport coordinates. The
  // events are only queued, so the tick is what gets them handled, both within one frame.
  void Tap(const engine::Object& target) {
    const engine::Vec2 at = world.Events().WorldToViewport(target.WorldPosition().xy());
    world.Events().QueueViewportPointer(engine::PointerAction::Down, at, 0);
    world.Events().QueueViewportPointer(engine::PointerAction::Up, at, 0);
    world.Tick(1.0f / 60);
  }

  std::string log;
  engine::World world;
  StageManager* stage = nullptr;
  engine::Object* bar = nullptr;
  int savedStage = 0;
};

TEST_F(GameSceneItemBarTest, FourButtonsShowWhileItemModeIsOn) {
  // The comparison covers order as well as content, and the tapping test relies on that order when
  // it picks a button by index.
  std::vector<EUseItem> kinds;
  for (UseItemButton* button : Buttons()) kinds.push_back(button->Item());
  EXPECT_EQ(kinds, (std::vector<EUseItem>{EUseItem::BIGBALL, EUseItem::LIGHTNINGBALL, EUseItem::FIREBALL,
                                          EUseItem::MISSILE}));
  EXPECT_FALSE(bar->ActiveSelf());
  stage->SetItemable(true);
  EXPECT_TRUE(bar->ActiveSelf());
  stage->SetItemable(false);
  EXPECT_FALSE(bar->ActiveSelf());
}

// The popups are destroyed through a copied list of children, so the loop does not walk the live
// list while its objects are being removed.
TEST_F(GameSceneItemBarTest, TappingAButtonSpendsTheStoredItem) {
  // The mission guide that opens with the stage would take the tap.
  if (PopupManager* popups = PopupManager::GetInstance())
    for (engine::Object* popup : std::vector<engine::Object*>(popups->GetObject().Children()))
      world.Destroy(popup);
  PlayerData* data = PlayerData::Create(world);
  // Starting from 2 lets the tap be seen as exactly one item spent, leaving 1.
  data->SetItemFireBall(2);
  // The tap is made in a running game: movement allowed, ball launched and item mode on.
  stage->SetMoveAble(true);
  BallManager::GetInstance()->GetBall()->MoveStart();
  stage->SetItemable(true);
  // Index 2 is the fire ball, after the big ball at 0 and the lightning ball at 1.
  UseItemButton* fire = Buttons()[2];
  Tap(fire->GetObject());
  EXPECT_EQ(data->ItemFireBall(), 1);
  EXPECT_TRUE(ItemAbleManager::GetInstance()->IsFire());
}

TEST_F(GameSceneItemBarTest, TheSceneHoldsWhatTheItemsNeed) {
  BlockContainer* container = BlockContainer::GetInstance();
  ASSERT_NE(container->GetDropItemObject(), nullptr);
  ASSERT_NE(container->GetDropGoldObject(), nullptr);
  // Every kind has a picture in the content.
  SpriteManager* sprites = SpriteManager::GetInstance();
  // The kinds are cast from the numbers 1 to 13. A missing picture stops the test before the
  // pointer is used, and the message gives the number of the kind.
  for (int k = 1; k <= 13; ++k) {
    const std::string* picture = sprites->GetDropItemSprite(static_cast<EDropItem>(k));
    ASSERT_NE(picture, nullptr) << k;
    // The sprite manager gives a path relative to the content folder, so it is joined to that
    // folder before the file is looked up.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(PADDLENOVA_SOURCE_CONTENT_DIR) / *picture))
        << *picture;
  }
  ItemAbleManager* items = ItemAbleManager::GetInstance();
  ASSERT_NE(items, nullptr);
  ASSERT_NE(items->ShieldObject(), nullptr);
  // The shield must exist from the start but stay inactive, and the same holds for the paddle's
  // laser below.
  EXPECT_FALSE(items->ShieldObject()->GetObject().ActiveSelf());
  PlayerManager* paddle = PlayerManager::GetInstance();
  ASSERT_NE(paddle->GetLaser(), nullptr);
  EXPECT_FALSE(paddle->GetLaser()->GetObject().ActiveSelf());
}

}  // namespace
}  // namespace game
