// The section stage list in the lobby: stages run upwards through a cycle
// of decorated sections, only one cycle of which exists (drawn for a look:
// paddlenova-section-map*.png in the temp folder).

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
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
#include "game/scenes/map/StageScrollBar.h"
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
  list.StarImage = {"one", "two", "three"};
  const std::pair<int, const char*> stars[] = {{0, "one"}, {1, "two"}, {2, "three"},
                                               {3, ""},    {7, "one"}, {-2, "one"}};
  for (const auto& [num, strip] : stars) EXPECT_EQ(list.GetStarSprites(num), strip) << num;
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
  EXPECT_EQ(map->MoveParents.size(), 10u) << "one cycle of sections";
  EXPECT_EQ(map->SaveToTotalButtonCount, 20);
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
  // 500 stages fill 25 cycles of 20; the section after the last holds
  // decorations in its button slots and none of its own.
  const ScrollMoveParent* past = nullptr;
  for (auto& section : map->MoveParents)
    if (section->FirstStage() == 501) past = section.get();
  ASSERT_NE(past, nullptr);
  EXPECT_TRUE(past->GetObject().ActiveSelf());
  int shown = 0;
  for (auto& deco : past->DecoButton) shown += deco->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(shown, past->GetButtonCount()) << "a decoration in place of each missing stage";
  for (auto& button : past->buttonList) EXPECT_FALSE(button->GetObject().ActiveSelf());
  Shot(app, "section-map-end");
  map->scrollRect->SetOffset(map->scrollRect->MaxOffset());
  for (int i = 0; i < 3; ++i) app.Frame(1.0f / 60, true);
  EXPECT_NE(map->ButtonOfStage(1), nullptr) << "back at the first stage";
}

// The section of a stage in the window, else null.
const ScrollMoveParent* SectionOf(const DynamicScrollList_Wobbleton& map, int stage) {
  for (const ScrollMoveParent* section : map.Window())
    if (section->FirstStage() <= stage && stage < section->FirstStage() + section->GetButtonCount())
      return section;
  return nullptr;
}

// The window is one run of sections a section apart, lowest first, with
// one section's place left for the banner where the run passes it.
void ExpectOneRun(const DynamicScrollList_Wobbleton& map) {
  const std::vector<ScrollMoveParent*> window = map.Window();
  ASSERT_EQ(window.size(), 10u);
  const float banner = map.HeightOf(*map.bannerParent);
  for (size_t i = 1; i < window.size(); ++i) {
    const float below = map.HeightOf(window[i - 1]->GetObject());
    const float above = map.HeightOf(window[i]->GetObject());
    const bool across = below < banner && banner < above;
    EXPECT_FLOAT_EQ(above - below, across ? 600.0f : 300.0f) << "sections " << i - 1 << " and " << i;
    EXPECT_EQ(window[i]->FirstStage(), window[i - 1]->FirstStage() + window[i - 1]->GetButtonCount());
  }
}

// Built around the next stage: its section sits right above the banner,
// whose place is one section; the content is 2 sections taller than the
// places needed; the window follows the view at once.
TEST_F(SectionMapTest, TheBannerSitsUnderTheNextStagesSection) {
  struct Case {
    int present;
    int bannerLevel, highLevel;
    float banner;       // height of the banner's bottom edge
    float nextSection;  // and of the next stage's (or the last) section
    float content, end, top;
    int lowLevel, myPos;
  };
  const Case cases[] = {
      // A new player: stage 1 is the first section's, the view at the bottom.
      {0, 0, 252, 62, 362, 76200, 75662, 75962, 0, 0},
      // Stage 7 is the third section's (stages 1-3, 4-5, 6-7).
      {6, 2, 252, 662, 962, 76200, 75662, 75962, 0, 0},
      // Stage 200, deep into the road: sections run on under the banner too.
      {199, 99, 252, 29762, 30062, 76200, 75662, 75962, 93, 93},
      // Stage 500 closes the 250th section.
      {499, 249, 252, 74762, 75062, 76200, 75662, 75962, 243, 243},
      // All cleared: the last section shows above the banner, the levels one less.
      {500, 249, 251, 74762, 75062, 75900, 75362, 75662, 243, 243},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.present);
    engine::Application app(test_support::HeadlessPhone());
    DynamicScrollList_Wobbleton* map = Open(app, c.present);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->_BannerLevel, c.bannerLevel);
    EXPECT_EQ(map->_HighLevel, c.highLevel);
    EXPECT_FLOAT_EQ(map->ContentHeight(), c.content);
    EXPECT_FLOAT_EQ(map->HeightOf(*map->bannerParent), c.banner);
    EXPECT_FLOAT_EQ(map->HeightOf(*map->tobeContinueParent), c.end);
    EXPECT_FLOAT_EQ(map->HeightOf(*map->tobeContinueTopSpriteObj), c.top);
    const ScrollMoveParent* next = SectionOf(*map, std::min(c.present + 1, 500));
    ASSERT_NE(next, nullptr);
    EXPECT_FLOAT_EQ(map->HeightOf(next->GetObject()), c.nextSection);
    EXPECT_EQ(map->_LowLevel, c.lowLevel);
    EXPECT_EQ(map->MyPos, c.myPos);
    ExpectOneRun(*map);
    if (c.present == 0) Shot(app, "section-map-start");
  }
}

// Scrolling moves whole sections from one end of the window to the other:
// the top index is the section at the view's top less 8 (one less past the
// banner); a section that passes the banner steps over its place; near the
// end the sections stop moving up once fewer than 12 places remain.
TEST_F(SectionMapTest, ScrollingMovesTheWindowBySections) {
  engine::Application app(test_support::HeadlessPhone());
  DynamicScrollList_Wobbleton* map = Open(app, 199);
  ASSERT_NE(map, nullptr);
  struct Step {
    const char* name;
    float contentY;
    int myPos, lowLevel;
    int seen;  // a stage whose button must be there
  };
  const Step steps[] = {
      {"to the first stage", -607, 0, 0, 1},
      {"a few sections up", -3143, 4, 4, 25},
      {"just under the banner", -29000, 90, 90, 196},
      {"over the banner", -31000, 97, 97, 205},
      // 246 past the banner is 245; the window stops at 252 - 11.
      {"to the last stages", -75593, 245, 241, 500},
      {"back under the banner", -29000, 90, 90, 196},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    map->SetContentY(step.contentY);
    app.Frame(1.0f / 60, true);
    EXPECT_FLOAT_EQ(map->ContentY(), step.contentY);
    EXPECT_EQ(map->MyPos, step.myPos);
    EXPECT_EQ(map->_LowLevel, step.lowLevel);
    EXPECT_NE(map->ButtonOfStage(step.seen), nullptr) << step.seen;
    ExpectOneRun(*map);
  }
  // Hard at the first stages, springy in the upper half of the road.
  map->SetContentY(-30000);
  EXPECT_EQ(map->scrollRect->GetMovementType(), engine::ScrollView::MovementType::Clamped);
  map->SetContentY(-40000);
  EXPECT_EQ(map->scrollRect->GetMovementType(), engine::ScrollView::MovementType::Elastic);
  // The section of stage 200 came back right over the banner.
  map->SetContentY(-31000);
  const ScrollMoveParent* next = SectionOf(*map, 200);
  ASSERT_NE(next, nullptr);
  EXPECT_FLOAT_EQ(map->HeightOf(next->GetObject()), 30062);

  // After a cloud load the list is built again around the loaded progress:
  // stage 241 opens the thirteenth cycle, so the banner takes place 120.
  PlayerData::GetInstance()->SetPresentLevel(240);
  map->ResettingButton();
  EXPECT_EQ(map->_BannerLevel, 120);
  EXPECT_FLOAT_EQ(map->HeightOf(*map->bannerParent), 36062);
  ASSERT_NE(map->NextStageButton(), nullptr);
  EXPECT_EQ(map->NextStageButton()->_getStageNum(), 241);
  const ScrollMoveParent* loaded = SectionOf(*map, 241);
  ASSERT_NE(loaded, nullptr);
  EXPECT_FLOAT_EQ(map->HeightOf(loaded->GetObject()), 36362);
  ExpectOneRun(*map);
}

// The scroll bar shows where the view is and moves it: 0 the top of the
// list (the last stages), 1 its bottom.
TEST_F(SectionMapTest, TheScrollBarFollowsAndMovesTheList) {
  engine::Application app(test_support::HeadlessPhone());
  DynamicScrollList_Wobbleton* map = Open(app, 6);
  ASSERT_NE(map, nullptr);
  StageScrollBar* bar = map->_scrollBar.get();
  ASSERT_NE(bar, nullptr);
  struct Case {
    float value;
    float contentY;
    float knobY;  // above the bar's bottom; the bar leaves 880 of travel
  };
  const Case cases[] = {{0, -75593, 880}, {1, -607, 0}, {0.5f, -38100, 440}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    map->ScrollBarValueChange(c.value);
    app.Frame(1.0f / 60, true);
    EXPECT_FLOAT_EQ(map->ContentY(), c.contentY);
    EXPECT_NEAR(bar->KnobY(), c.knobY, 0.5f);
    EXPECT_TRUE(bar->GetObject().ActiveSelf()) << "a scroll shows the bar";
  }
  Shot(app, "section-map-mid");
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
