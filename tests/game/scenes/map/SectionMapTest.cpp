// The section stage list in the lobby: stages run upwards through a cycle
// of decorated sections, only one cycle of which exists (drawn for a look:
// paddlenova-section-map*.png in the temp folder).

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/lang/Localization.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "engine/util/Resources.h"
#include "game/progress/EncryptedPlayerPrefs.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/SceneRecords.h"
#include "game/scenes/boot/LoadManager.h"
#include "game/scenes/map/DynamicScrollList.h"
#include "game/scenes/map/SectionMap.h"
#include "game/scenes/map/StageButton.h"
#include "tests/game/economy/LobbyShot.h"
#include "tests/game/progress/ProgressFixture.h"
#include "tests/support/HeadlessPhone.h"

namespace game {
namespace {

TEST(SectionMapPicturesTest, LookupsFallBackToTheFirstPicture) {
  DynamicScrollList_Wobbleton list;
  list.StageImage = {"locked", "next", "cleared"};
  list.DecoImage = {"d0", "d1", "d2", "d3"};
  struct Case {
    int num;
    const char* stage;
    const char* deco;
  };
  const Case cases[] = {{0, "locked", "d0"}, {1, "next", "d1"}, {2, "cleared", "d2"},
                        {3, "", "d3"},       {4, "locked", "d0"}, {-1, "locked", "d0"}};
  for (const Case& c : cases) {
    EXPECT_EQ(list.GetStageSprites(c.num), c.stage) << c.num;
    EXPECT_EQ(list.GetDecoImage(c.num), c.deco) << c.num;
  }
  list.StageImage = {"locked", "next"};
  EXPECT_EQ(list.GetStageSprites(2), "") << "fewer than three faces";
}

TEST(SectionMapPicturesTest, SectionsOfThreeTwoAndFourButtonsTakeStagesInTheirCycle) {
  const std::vector<int> counts = {3, 2, 4};
  std::vector<int> firsts;
  for (int slot = 0; slot < 5; ++slot) firsts.push_back(DynamicScrollList_Wobbleton::FirstStageOfSlot(counts, slot));
  EXPECT_EQ(firsts, (std::vector<int>{1, 4, 6, 10, 13}));
  EXPECT_EQ(DynamicScrollList_Wobbleton::SectionsFor(counts, 12), 4);
  EXPECT_EQ(DynamicScrollList_Wobbleton::SectionsFor(counts, 13), 5);
  EXPECT_EQ(DynamicScrollList_Wobbleton::SectionsFor(counts, 0), 0);
}

class SectionMapTest : public progress_test::ProgressFixture {
 protected:
  void SetUp() override {
    ProgressFixture::SetUp();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
    engine::Localization::SetLanguage("en");
    engine::Random::Seed(3);
    LoadingImageManager::CallLoadingPopup = false;
    StageMapStyle::Forced = true;
  }
  void TearDown() override {
    StageMapStyle::Forced.reset();
    ProgressFixture::TearDown();
  }
  // The lobby with the player past `present` stages.
  DynamicScrollList_Wobbleton* Open(engine::Application& app, int present) {
    if (!app.Open()) return nullptr;
    PlayerData* data = PlayerData::Create(app.GetWorld());
    data->SetPresentLevel(present);
    for (int s = 1; s <= present; ++s) data->SetLevelStartCount(s, 1 + s % 3);
    if (!economy_test::OpenLobby(app)) return nullptr;
    for (int i = 0; i < 3; ++i) app.Frame(1.0f / 60, true);
    return app.GetWorld().FindObjectOfType<DynamicScrollList_Wobbleton>();
  }
  void Shot(engine::Application& app, const std::string& name) {
    std::string path = (std::filesystem::temp_directory_path() / ("paddlenova-" + name + ".png")).string();
    ASSERT_TRUE(app.Backend().SaveScreenshot(path));
  }
};

// The lobby reads the map choice each time it is built: a choice made in the
// settings shows on the next build, and --map wins over it.
TEST_F(SectionMapTest, TheLobbyBuildsTheChosenMapUnlessTheCommandLineForcesOne) {
  struct Case {
    const char* name;
    int stored;  // -1: never chosen
    std::optional<bool> forced;
    bool sections;
  };
  const Case cases[] = {
      {"never chosen", -1, std::nullopt, false},
      {"chose the grid", 0, std::nullopt, false},
      {"chose the sections", 1, std::nullopt, true},
      {"--map grid", 1, false, false},
      {"--map sections", 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EncryptedPlayerPrefs::DeleteKey("StageMapSections");
    if (c.stored >= 0) EncryptedPlayerPrefs::SetInt("StageMapSections", c.stored);
    StageMapStyle::Forced = c.forced;
    engine::Application app(test_support::HeadlessPhone());
    Open(app, 2);
    engine::World& world = app.GetWorld();
    EXPECT_EQ(world.FindObjectOfType<DynamicScrollList_Wobbleton>() != nullptr, c.sections);
    EXPECT_EQ(world.FindObjectOfType<DynamicScrollList>() != nullptr, !c.sections);
  }
}

TEST_F(SectionMapTest, TheNextStageIsHighlightedAmongClearedAndLockedOnes) {
  engine::Application app(test_support::HeadlessPhone());
  DynamicScrollList_Wobbleton* map = Open(app, 6);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->MoveParents.size(), 6u) << "one cycle of sections";
  EXPECT_EQ(map->SaveToTotalButtonCount, 17);
  StageButton* next = map->NextStageButton();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->_getStageNum(), 7);
  EXPECT_EQ(next->GetTint(), map->GetTintObj());
  EXPECT_TRUE(map->GetTintObj()->ActiveSelf());
  StageButton* cleared = map->ButtonOfStage(5);
  StageButton* locked = map->ButtonOfStage(8);
  ASSERT_TRUE(cleared && locked);
  EXPECT_TRUE(cleared->_childStars->ActiveSelf());
  EXPECT_FALSE(locked->_childStars->ActiveSelf());
  EXPECT_FALSE(locked->GetObject().GetComponent<engine::Button>()->Interactable());
  EXPECT_TRUE(next->GetObject().GetComponent<engine::Button>()->Interactable());
  // Stages run upwards.
  EXPECT_GT(map->ButtonOfStage(8)->GetObject().WorldPosition().y, cleared->GetObject().WorldPosition().y);
  Shot(app, "section-map");
}

TEST_F(SectionMapTest, ScrollingToTheEndRenumbersTheSameSectionsAndDecoratesPastTheLastStage) {
  engine::Application app(test_support::HeadlessPhone());
  DynamicScrollList_Wobbleton* map = Open(app, 6);
  ASSERT_NE(map, nullptr);
  std::set<const engine::Object*> sections;
  for (auto& s : map->MoveParents) sections.insert(&s->GetObject());
  map->scrollRect->SetOffset(0);  // the top of the list: the last stages
  for (int i = 0; i < 3; ++i) app.Frame(1.0f / 60, true);
  std::set<const engine::Object*> after;
  for (auto& s : map->MoveParents) after.insert(&s->GetObject());
  EXPECT_EQ(after, sections) << "the sections were moved, not made";
  EXPECT_NE(map->ButtonOfStage(500), nullptr);
  EXPECT_EQ(map->ButtonOfStage(7), nullptr);
  // 500 stages fill 30 sections of the 17-button cycle (17 x 29 = 493) and
  // the 4 buttons of the thirtieth's first section but one.
  int decorationsInPlace = 0;
  for (auto& s : map->MoveParents)
    if (s->FirstStage() <= 500 && s->FirstStage() + s->GetButtonCount() - 1 > 500)
      decorationsInPlace = static_cast<int>(s->DecoButton.size()) - s->DecoButtonTotalCount();
  EXPECT_GT(decorationsInPlace, 0) << "slots past the last stage show decorations";
  Shot(app, "section-map-end");
  map->scrollRect->SetOffset(map->scrollRect->MaxOffset());
  for (int i = 0; i < 3; ++i) app.Frame(1.0f / 60, true);
  EXPECT_NE(map->ButtonOfStage(1), nullptr) << "back at the first stage";
}

TEST_F(SectionMapTest, TheWallpaperFollowsATenthOfTheScrollAndTheBannerLeadsOut) {
  engine::Application app(test_support::HeadlessPhone());
  DynamicScrollList_Wobbleton* map = Open(app, 6);
  ASSERT_NE(map, nullptr);
  const float before = map->wallPaper[0]->LocalPosition().y;
  const float offset = map->scrollRect->Offset();
  map->scrollRect->SetOffset(offset - 500);
  EXPECT_NEAR(map->wallPaper[0]->LocalPosition().y, before - 50, 0.01f);
  EXPECT_NEAR(map->wallPaper[1]->LocalPosition().y - map->wallPaper[0]->LocalPosition().y, 1334, 0.01f);

  std::string log;
  engine::Log::SetCapture(&log);
  map->OnClickCrossBanner();
  engine::Log::SetCapture(nullptr);
  // The desktop opens no store pages; the address is named in the log.
  EXPECT_NE(log.find("market://details?id=com.zembrafolk.aos.gleamreverie"), std::string::npos) << log;
}

TEST_F(SectionMapTest, WithEveryStageClearedNoneIsNextAndTheLastSectionShows) {
  engine::Application app(test_support::HeadlessPhone());
  DynamicScrollList_Wobbleton* map = Open(app, 500);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->NextStageButton(), nullptr);
  EXPECT_FALSE(map->GetTintObj()->ActiveSelf());
  StageButton* last = map->ButtonOfStage(500);
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(last->_childStars->ActiveSelf());
}

}  // namespace
}  // namespace game
