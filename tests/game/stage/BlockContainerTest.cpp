/*
 * Checks how a BlockContainer answers lookups by kind and what the standard block recipes build.
 * The first two tests read the lookups alone, from a hand-filled list and from a container whose
 * Awake has run. The last fills a container, instantiates its recipes in a World and measures the
 * resulting objects, so a recipe that is present but builds the wrong shape also fails.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/stage/BlockContainer.h"
#include "game/stage/BlockTemplates.h"
#include "game/stage/GameBlock.h"

namespace game {
namespace {

TEST(BlockContainerLookup, FirstTemplateOfAKindOrNull) {
  BlockContainer container;
  // NORMAL is listed twice to pin that the earlier entry wins. MOVE has an entry but an empty
  // template, which the lookup must report just like a kind that is not listed.
  container.blockList = {{EID::NORMAL, {"first", [](engine::Object&) {}}},
                         {EID::NORMAL, {"second", [](engine::Object&) {}}},
                         {EID::MOVE, {}}};
  ASSERT_NE(container.GetBlockOrNull(EID::NORMAL), nullptr);
  EXPECT_EQ(container.GetBlockOrNull(EID::NORMAL)->name, "first");
  EXPECT_EQ(container.GetBlockOrNull(EID::MOVE), nullptr);  // listed without a recipe
  EXPECT_EQ(container.GetBlockOrNull(EID::BOSS), nullptr);
  EXPECT_EQ(container.GetDropItemObject(), nullptr);
  EXPECT_EQ(container.GetDropGoldObject(), nullptr);
  EXPECT_EQ(container.GetMissionRootObject(), nullptr);
  container.dropGoldObject = {"coin", [](engine::Object&) {}};
  // ASSERT ends the test on null, so the next line can dereference the result.
  ASSERT_NE(container.GetDropGoldObject(), nullptr);
  EXPECT_EQ(container.GetDropGoldObject()->name, "coin");
}

TEST(BlockContainerLookup, BigObjectAreas) {
  engine::World world;
  auto* container = world.CreateObject("Container")->AddComponent<BlockContainer>();  // Awake fills the areas
  EXPECT_EQ(container->GetBigObjectSize(EID::RELIC), std::make_pair(1.0f, 2.0f));
  EXPECT_EQ(container->GetBigObjectSize(EID::LIGHT), std::make_pair(1.0f, 2.0f));
  EXPECT_EQ(container->GetBigObjectSize(EID::SPAWNER), std::make_pair(1.0f, 2.0f));
  EXPECT_EQ(container->GetBigObjectSize(EID::BOSS), std::make_pair(3.0f, 6.0f));
  EXPECT_EQ(container->GetBigObjectSize(EID::NORMAL), std::make_pair(1.0f, 1.0f));
  // isBigObject takes the kind as a plain number, not as an EID.
  EXPECT_TRUE(container->isBigObject(6));
  EXPECT_FALSE(container->isBigObject(1));
  EXPECT_FALSE(container->isBigObject(7));
}

TEST(BlockTemplate, BuildsACellSizedBlockHangingFromItsTopLeft) {
  engine::World world;
  BlockContainer container;
  // This container is a local object that was never added to the world, so the recipes are filled
  // in by hand.
  FillStandardBlocks(container);
  for (EID kind : {EID::NORMAL, EID::MOVE}) {
    const engine::Template* recipe = container.GetBlockOrNull(kind);
    ASSERT_NE(recipe, nullptr);
    engine::Object* block = world.Instantiate(*recipe, nullptr);
    EXPECT_EQ(block->Size(), (engine::Vec2{84, 42}));
    EXPECT_EQ(block->Pivot(), (engine::Vec2{0, 1}));
    auto* collider = block->GetComponent<engine::BoxCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->Size(), (engine::Vec2{84, 42}));
    auto* gameBlock = block->GetComponent<GameBlock>();
    ASSERT_NE(gameBlock, nullptr);
    EXPECT_EQ(gameBlock->GetImage(), block->GetComponent<engine::Image>());
    // With pivot (0, 1) the position is the top left corner, so the centre lies half a cell right
    // and down: 100 + 84 / 2 = 142 and 200 - 42 / 2 = 179.
    block->SetLocalPosition(engine::Vec2{100, 200});
    // The collider and the centre sit in the middle of the cell.
    EXPECT_EQ(collider->WorldBox().center, (engine::Vec2{142, 179}));
    EXPECT_EQ(gameBlock->GetBlockCenter(), (engine::Vec2{142, 179}));
  }
  // For these kinds only the presence of a recipe is checked; the number is streamed so a failure
  // tells which kind lacks one.
  for (EID kind : {EID::RELIC, EID::LIGHT, EID::SPAWNER, EID::BOSS, EID::MOB})
    EXPECT_NE(container.GetBlockOrNull(kind), nullptr) << static_cast<int>(kind);
  EXPECT_EQ(container.GetBlockOrNull(EID::NONE), nullptr);
  EXPECT_NE(container.GetMissionRootObject(), nullptr);
}

}  // namespace
}  // namespace game
