// Every popup slot that the game opens in a scene has its template in that
// scene's registry: an empty one would make its button do nothing.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/util/Log.h"
#include "engine/util/Resources.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/PopupList.h"
#include "game/scenes/boot/BootScenes.h"
#include "game/stage/StageStatus.h"

namespace game {
namespace {

// One scene to check: build fills an empty world with it, and mask holds that scene's bit in the
// value PopupList::OpenedIn returns. The name also becomes part of the test's name, where
// googletest allows no spaces or dashes.
struct SceneCase {
  const char* name;
  unsigned mask;
  std::function<void(engine::World&)> build;
};

class PopupSlotsTest : public ::testing::TestWithParam<SceneCase> {
 protected:
  void SetUp() override {
    engine::Log::SetCapture(&log);
    engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
    saved = StageStatus::StageNumber;
    StageStatus::StageNumber = 1;
  }
  // The world goes first, while the preference store is still open to whatever its objects do as
  // they leave. The capture is detached last and must not be forgotten, because log dies with the
  // fixture.
  void TearDown() override {
    world.Clear();
    engine::PreferenceStore::Close();
    StageStatus::StageNumber = saved;
    engine::Log::SetCapture(nullptr);
  }
  std::string log;
  engine::World world;
  int saved = 0;
};

TEST_P(PopupSlotsTest, EverySlotTheSceneOpensHasItsTemplate) {
  const SceneCase& c = GetParam();
  c.build(world);
  world.Tick(1.0f / 60);
  PopupList* list = PopupList::GetInstance();
  ASSERT_NE(list, nullptr) << c.name;
  std::vector<std::string> empty;
  for (int i = 0; i < kPopupSlotCount; ++i) {
    const EPopup slot = static_cast<EPopup>(i);
    // A slot is skipped when its bits share none with the scene's mask, or when its template is
    // there. What remains is opened here but empty, and collecting the names lets one failure list
    // them all.
    if (!(PopupList::OpenedIn(slot) & c.mask) || list->Has(slot)) continue;
    empty.push_back(PopupList::SlotName(slot));
  }
  EXPECT_EQ(empty, std::vector<std::string>{}) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Scenes, PopupSlotsTest,
                         ::testing::Values(SceneCase{"MainScene", PopupList::kInMainScene, BuildMainScene},
                                           SceneCase{"GameScene", PopupList::kInGameScene, BuildGameScene}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PopupSlotsTableTest, OnlyTheSlotsNoOperationOpensAreOpenedNowhere) {
  std::vector<std::string> nowhere;
  // Slots are walked in number order, so the expected names below must stand in that order too.
  for (int i = 0; i < kPopupSlotCount; ++i)
    if (PopupList::OpenedIn(static_cast<EPopup>(i)) == 0) nowhere.push_back(PopupList::SlotName(static_cast<EPopup>(i)));
  EXPECT_EQ(nowhere, (std::vector<std::string>{"Popup_Setup_IOS", "Popup_MiniTutorial", "Popup_MoreGame",
                                               "Popup_PrivacyPolicy_EU", "Popup_CongratulationClear_2",
                                               "Popup_GetStarAnimation"}));
  EXPECT_EQ(PopupList::OpenedIn(EPopup::LAST), 0u);
}

}  // namespace
}  // namespace game
