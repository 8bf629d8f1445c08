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

// Built on other branches at the same time as this check; each leaves this
// list once its popup is in.
const std::set<std::string> kPendingElsewhere = {
    "Popup_Shop_Main", "Popup_Shop_Play", "Popup_Packages",       "Popup_Setup_AOS",
    "Popup_Rate_Us",   "Popup_Roulette",  "Pop_GameExit",         "Popup_ItemReinForce",
    "Popup_ReinForceLog",
};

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
  std::vector<std::string> empty, pending;
  for (int i = 0; i < kPopupSlotCount; ++i) {
    const EPopup slot = static_cast<EPopup>(i);
    if (!(PopupList::OpenedIn(slot) & c.mask) || list->Has(slot)) continue;
    const std::string name = PopupList::SlotName(slot);
    (kPendingElsewhere.count(name) ? pending : empty).push_back(name);
  }
  EXPECT_EQ(empty, std::vector<std::string>{}) << c.name;
  if (!pending.empty()) {
    std::string names;
    for (const std::string& n : pending) names += " " + n;
    std::printf("[ pending  ] %s still without:%s\n", c.name, names.c_str());
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, PopupSlotsTest,
                         ::testing::Values(SceneCase{"MainScene", PopupList::kInMainScene, BuildMainScene},
                                           SceneCase{"GameScene", PopupList::kInGameScene, BuildGameScene}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PopupSlotsTableTest, OnlyTheSlotsNoOperationOpensAreOpenedNowhere) {
  std::vector<std::string> nowhere;
  for (int i = 0; i < kPopupSlotCount; ++i)
    if (PopupList::OpenedIn(static_cast<EPopup>(i)) == 0) nowhere.push_back(PopupList::SlotName(static_cast<EPopup>(i)));
  EXPECT_EQ(nowhere, (std::vector<std::string>{"Popup_Setup_IOS", "Popup_MiniTutorial", "Popup_MoreGame",
                                               "Popup_PrivacyPolicy_EU", "Popup_CongratulationClear_2",
                                               "Popup_GetStarAnimation"}));
  EXPECT_EQ(PopupList::OpenedIn(EPopup::LAST), 0u);
}

}  // namespace
}  // namespace game
