// The notices of a stage in the real game scene: the combo cheers with
// their sounds, the header's pause button, the last-ball warning, the
// extra-ball notice and the notice of a stage that cannot start.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/lang/Localization.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/Log.h"
#include "engine/util/Resources.h"
#include "game/play/BallManager.h"
#include "game/play/PlayerManager.h"
#include "game/popups/result/ItemPopups.h"
#include "game/popups/result/PausePopups.h"
#include "game/scenes/PauseButton.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/NotchHighlight.h"
#include "game/scenes/SceneRecords.h"
#include "game/scenes/SoundManager.h"
#include "game/services/ads/RewardAdsButton.h"
#include "game/scenes/boot/LoadManager.h"
#include "game/stage/GetStarManager.h"
#include "game/stage/MissionItemRooting.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageStatus.h"

namespace game {
namespace {

class PlayNoticesTest : public ::testing::Test {
 protected:
  // The log capture, the audio backend and the stage number are shared by the whole process. They
  // are set here before a scene is built, and TearDown puts the old stage number back and clears
  // the other two.
  void SetUp() override {
    engine::Log::SetCapture(&log);
    engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
    engine::Audio::SetBackend(audio.get());
    savedStage = StageStatus::StageNumber;
    LoadingImageManager::CallLoadingPopup = false;
  }
  // The order matters: the stage number is written before the scene is built from it, and the
  // sound manager already exists by then. The instances are fetched after the first frame.
  void Open(int stageNumber = 1) {
    StageStatus::StageNumber = stageNumber;
    sound = SoundManager::Create(world, 2);
    BuildGameScene(world);
    Frame();
    stage = StageManager::GetInstance();
    popups = PopupManager::GetInstance();
    ASSERT_TRUE(stage && popups);
  }
  // The world is cleared first, while the silent audio backend and the captured log are still in
  // place for its objects. The shared settings are undone after that.
  void TearDown() override {
    world.Clear();
    engine::PreferenceStore::Close();
    engine::Audio::SetBackend(nullptr);
    StageStatus::StageNumber = savedStage;
    engine::Log::SetCapture(nullptr);
  }
  // Audio advances by the same step as the world, so a clip's playing state keeps pace with game
  // time.
  void Frame(float dt = 1.0f / 60) {
    world.Tick(dt);
    audio->Update(dt);
  }
  // Steps until the summed time reaches the given seconds, so 1.5 is about 90 frames. The sum is a
  // float, so the count can be off by one; leave some room around a limit when choosing a
  // duration.
  void Frames(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) Frame();
  }
  // Finds where the target is drawn and queues press and release there before a single frame. The
  // tap goes through the real event path, so something lying over the target would take it
  // instead.
  void Tap(const engine::Object& target) {
    const engine::Vec2 at = world.Events().WorldToViewport(target.WorldPosition().xy());
    world.Events().QueueViewportPointer(engine::PointerAction::Down, at, 0);
    world.Events().QueueViewportPointer(engine::PointerAction::Up, at, 0);
    Frame();
  }
  // Effects made outside the popup stack are roots of the scene.
  std::vector<std::string> RootsNamed(const std::string& prefix) const {
    std::vector<std::string> names;
    for (engine::Object* o : world.Roots())
      if (!o->IsDestroyed() && o->Name().rfind(prefix, 0) == 0) names.push_back(o->Name());
    return names;
  }
  std::vector<std::string> EffectClips() const {
    std::vector<std::string> clips;
    // Empty slots are skipped, and a source counts while it is playing, so a clip that has run out
    // is no longer reported.
    for (auto& source : sound->SFXSource)
      if (source && source->IsPlaying()) clips.push_back(source->Clip());
    return clips;
  }
  // Keeps the order of the stack, with a later popup after an earlier one, so comparing the list
  // checks the order as well as the names.
  std::vector<std::string> StackNames() const {
    std::vector<std::string> names;
    for (engine::Object* o : popups->Popups()) names.push_back(o->Name());
    return names;
  }
  // A freshly opened stage has its mission guide on the stack. Tests that compare the whole stack
  // remove it first, and the frame lets the removal take effect.
  void ClearStack() {
    for (engine::Object* o : popups->Popups()) world.Destroy(o);
    Frame();
  }

  std::string log;
  // Declared before the world so that it is destroyed after it: members go in reverse order, and
  // the world's sound sources may still refer to the backend.
  std::unique_ptr<engine::AudioBackend> audio = engine::CreateSilentAudioBackend();
  engine::World world;
  SoundManager* sound = nullptr;
  StageManager* stage = nullptr;
  PopupManager* popups = nullptr;
  int savedStage = 0;
};

struct CheerCase {
  int combo;
  const char* effect;  // "" for none
  const char* term;
  const char* clip;
};

class ComboCheerTest : public PlayNoticesTest, public ::testing::WithParamInterface<CheerCase> {};

TEST_P(ComboCheerTest, CreatesItsEffectOutsideTheStackWithItsSound) {
  const CheerCase& c = GetParam();
  Open();
  ClearStack();
  popups->OnComboPop(c.combo);
  // Read before the next frame, so the list holds what the call itself started.
  const std::vector<std::string> clips = EffectClips();
  Frame();
  // A combo of 5 is one short of the first cheer, so neither an effect nor a sound may appear.
  if (std::string(c.effect).empty()) {
    EXPECT_TRUE(RootsNamed("Popup_Combo").empty());
    EXPECT_TRUE(clips.empty());
    return;
  }
  // Comparing with a list of one name also rules out a second cheer made by the same call.
  EXPECT_EQ(RootsNamed("Popup_Combo"), std::vector<std::string>{c.effect});
  EXPECT_TRUE(StackNames().empty()) << "a cheer is no popup";
  engine::Object* cheer = world.FindObject(c.effect);
  ASSERT_NE(cheer, nullptr);
  auto* text = cheer->FindDescendant("Text")->GetComponent<engine::LocalizedText>();
  EXPECT_EQ(text->Term(), c.term);
  EXPECT_EQ(clips, std::vector<std::string>{c.clip});
}

INSTANTIATE_TEST_SUITE_P(
    Combos, ComboCheerTest,
    ::testing::Values(CheerCase{5, "", "", ""},
                      CheerCase{6, "Popup_Combo_Nice", "Combo_Nice", "sound/Combo_Nice.wav"},
                      CheerCase{7, "Popup_Combo_Perfect", "Combo_Perfect", "sound/Combo_Perfect.wav"},
                      CheerCase{12, "Popup_Combo_Fantastic", "Combo_Fantastic", "sound/Combo_Fantastic.wav"}));

TEST_F(PlayNoticesTest, ANewCheerReplacesTheOneShowingAndEachEndsItself) {
  Open();
  popups->OnComboPop(6);
  Frame();
  popups->OnComboPop(7);
  Frame();
  // The second cheer comes one frame after the first, long before the first would have ended, so
  // its absence shows that it was replaced.
  EXPECT_EQ(RootsNamed("Popup_Combo"), std::vector<std::string>{"Popup_Combo_Perfect"});
  Frames(1.5f);
  EXPECT_TRUE(RootsNamed("Popup_Combo").empty());
}

TEST_F(PlayNoticesTest, TheRisingComboCheersAtSixSevenEightThenEveryFourth) {
  Open();
  std::vector<int> cheered;
  for (int combo = 1; combo <= 17; ++combo)
    if (StageManager::IsComboCheer(combo)) cheered.push_back(combo);
  // Up to 8 each number from 6 cheers; after that it takes a multiple of four. 12 and 16 are in
  // the list, while 9 to 11, 13 to 15 and 17 are not.
  EXPECT_EQ(cheered, (std::vector<int>{6, 7, 8, 12, 16}));

  // Through the stage controller: only a rise cheers.
  stage->SetCombo(7);
  Frame();
  EXPECT_EQ(RootsNamed("Popup_Combo"), std::vector<std::string>{"Popup_Combo_Perfect"});
  Frames(1.5f);
  // 6 is a cheering number in itself, so the silence here comes from the combo having fallen from
  // 7 to 6.
  stage->SetCombo(6);
  Frame();
  EXPECT_TRUE(RootsNamed("Popup_Combo").empty()) << "a falling combo does not cheer";
  // The drop to 0 makes the step to 8 a rise again. 8 already shows the same effect as 12, so 6
  // and 7 are the numbers with effects of their own.
  stage->SetCombo(0);
  stage->SetCombo(8);
  Frame();
  EXPECT_EQ(RootsNamed("Popup_Combo"), std::vector<std::string>{"Popup_Combo_Fantastic"});
}

// One state of play. The two flags are set before the tap, and pauses tells whether the pause
// popup should open.
struct PauseCase {
  const char* name;
  bool itemAnimation;
  bool cleared;
  bool pauses;
};

class PauseButtonTest : public PlayNoticesTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PauseButtonTest, ATapPausesUnlessAnItemAnimationRunsOrTheStageIsOver) {
  const PauseCase& c = GetParam();
  Open();
  ClearStack();
  stage->SetMoveAble(true);
  // The count of popups holding play is compared with its value before the tap, so the test does
  // not depend on where it starts.
  const int pausing = stage->popupCount();
  popups->SetisItemAnimation(c.itemAnimation);
  stage->SetIsClear(c.cleared);
  engine::Object* pause = world.FindObject("Header")->FindDescendant("Pause");
  ASSERT_NE(pause, nullptr);
  Tap(*pause);
  Frame();
  if (c.pauses) {
    EXPECT_EQ(StackNames(), std::vector<std::string>{"Popup_GamePause"}) << c.name;
    EXPECT_EQ(stage->popupCount(), pausing + 1) << c.name << ": play stops";
  } else {
    EXPECT_TRUE(StackNames().empty()) << c.name;
    EXPECT_EQ(stage->popupCount(), pausing) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(States, PauseButtonTest,
                         ::testing::Values(PauseCase{"in play", false, false, true},
                                           PauseCase{"item animation", true, false, false},
                                           PauseCase{"cleared", false, true, false}));

TEST_F(PlayNoticesTest, ThePauseButtonSitsInTheHeaderInsideTheSafeArea) {
  Open();
  engine::Object* pause = world.FindObject("Header")->FindDescendant("Pause");
  ASSERT_NE(pause, nullptr);
  EXPECT_NE(pause->GetComponent<PauseButton>(), nullptr);
  EXPECT_EQ(pause->Parent()->Parent()->Name(), "SafeArea");
}

TEST_F(PlayNoticesTest, TheLastBallServedIsWarnedOf) {
  Open();
  BallManager* balls = BallManager::GetInstance();
  ASSERT_NE(balls, nullptr);
  // Life counts the balls in reserve, without the one being served. With 1 there is still a spare;
  // with 0 the served ball is the last and the warning appears.
  stage->SetLife(1);
  balls->LifeContinue();
  Frame();
  EXPECT_TRUE(RootsNamed("Popup_MoveWarring").empty()) << "a spare ball is left";
  stage->SetLife(0);
  balls->LifeContinue();
  Frame();
  EXPECT_EQ(RootsNamed("Popup_MoveWarring"), std::vector<std::string>{"Popup_MoveWarring"});
  Frames(2.0f);
  EXPECT_TRUE(RootsNamed("Popup_MoveWarring").empty()) << "the warning ends itself";
}

struct MovePlusCase {
  int type;
  const char* shown;  // "" for nothing
  const char* hidden;
};

class MovePlusTest : public PlayNoticesTest, public ::testing::WithParamInterface<MovePlusCase> {};

TEST_P(MovePlusTest, ShowsTheLineOfItsTypeThenGoes) {
  const MovePlusCase& c = GetParam();
  Open();
  ClearStack();
  popups->OnClickMovePlus(c.type);
  // Long enough for the notice to be open and for a type without a line, such as 4, to have closed
  // again.
  Frames(0.3f);
  engine::Object* notice = popups->TopPopup();
  if (std::string(c.shown).empty()) {
    EXPECT_TRUE(StackNames().empty()) << "no line to show: it goes at once";
  } else {
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->Name(), "Popup_RemainMovePlus");
    EXPECT_TRUE(notice->FindDescendant(c.shown)->ActiveSelf());
    EXPECT_FALSE(notice->FindDescendant(c.hidden)->ActiveSelf());
  }
  // Together with the 0.3 seconds above this makes 2.5 seconds, by which time the notice has
  // closed without a tap.
  Frames(2.2f);
  EXPECT_TRUE(StackNames().empty()) << "the notice ends itself";
}

INSTANTIATE_TEST_SUITE_P(Types, MovePlusTest,
                         ::testing::Values(MovePlusCase{0, "Continue", "Reward"},
                                           MovePlusCase{1, "Reward", "Continue"}, MovePlusCase{4, "", ""}));

TEST_F(PlayNoticesTest, AStageThatCannotStartSaysSoAndLeadsBackToTheMap) {
  // The way back to the map needs a scene registered under this name. An empty builder is enough,
  // since the test looks at the stack and the scene name.
  world.Scenes().Register(kMainSceneName, [](engine::World&) {});
  // One past the last stage is the nearest number that has no stage to load.
  Open(StageStatus::TotalStage + 1);
  EXPECT_TRUE(stage->LoadFailed());
  // The exact list also shows that the mission guide did not open for a stage that failed to load.
  ASSERT_EQ(StackNames(), std::vector<std::string>{"Popup_ImpossibleMission"});
  engine::Object* button = popups->TopPopup()->FindDescendant("Map");
  ASSERT_NE(button, nullptr);
  Tap(*button);
  EXPECT_EQ(StackNames(), std::vector<std::string>{"Popup_LoadingTutorial"}) << log;
  EXPECT_EQ(SceneStates::NowSceneName, "MainScene");
}

TEST_F(PlayNoticesTest, TheVideoNoteShowsOverAnEmptyStackTakesNoTouchAndGoes) {
  Open();
  ClearStack();
  popups->ExceptionPopup();
  ASSERT_EQ(StackNames(), std::vector<std::string>{"Pop_RewardExcption"});
  // Each graphic of the note is checked, because a single one that accepted the pointer would
  // catch touches meant for the board below.
  for (engine::Graphic* g : popups->TopPopup()->GetComponentsInChildren<engine::Graphic>(true))
    EXPECT_FALSE(g->RaycastTarget()) << g->GetObject().Name();
  Frames(1.7f);
  EXPECT_TRUE(StackNames().empty());
}

TEST_F(PlayNoticesTest, TheItemNoticesVideoAsksItsRewardedButton) {
  Open();
  ClearStack();
  engine::Object* notice = popups->Open(EPopup::Popup_ItemUse);
  ASSERT_NE(notice, nullptr);
  Frame();
  auto* popup = notice->GetComponent<UseItemPopup>();
  ASSERT_TRUE(popup && popup->rewardAdsButton);
  EXPECT_FALSE(popup->rewardAdsButton->IsWaiting());
  popup->OnClickAdMob();
  // No video is loaded in this scene: the button waits with the not-available popup.
  EXPECT_TRUE(popup->rewardAdsButton->IsWaiting());
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"Popup_ItemUse", "Popup_NotRewardedAds"}));
}

TEST_F(PlayNoticesTest, ClearCountRisesWithEachClearAndRestartsOnAFailReplayOrReturn) {
  Open();
  ClearStack();
  // ClearCount is static and outlives the world, so each part of the test writes its own starting
  // value.
  GetStarManager::ClearCount = 0;
  popups->OnMissionClear(0, 10);
  Frame();
  popups->OnMissionClear(0, 10);
  Frame();
  // Two clears without a fail between them give 2, and the fail that follows takes the count back
  // to 0.
  EXPECT_EQ(GetStarManager::ClearCount, 2);
  popups->OnMissionFail();
  Frame();
  EXPECT_EQ(GetStarManager::ClearCount, 0);

  const std::vector<void (GamePausePopup::*)()> leaves = {&GamePausePopup::OnClickRePlay,
                                                          &GamePausePopup::OnClickGoMain};
  // Both ways out of the pause start from 3, and the count must be 0 as soon as the handler
  // returns, before another frame runs.
  for (auto leave : leaves) {
    ClearStack();
    GetStarManager::ClearCount = 3;
    popups->OnGamePause();
    Frame();
    auto* pause = popups->TopPopup()->GetComponent<GamePausePopup>();
    ASSERT_NE(pause, nullptr);
    (pause->*leave)();
    EXPECT_EQ(GetStarManager::ClearCount, 0);
  }
}

TEST_F(PlayNoticesTest, ALifeDropFliesToItsIconAndCountsOnceWhenItLands) {
  Open();
  ClearStack();
  // Counts the life icons that are active in the header. The picture can lag behind the stage's
  // own count, so the two are checked separately.
  auto livesShown = [this] {
    int shown = 0;
    for (int i = 1; i <= 2; ++i)
      if (world.FindObject("Header")->FindDescendant("Life" + std::to_string(i))->ActiveSelf()) ++shown;
    return shown;
  };
  ASSERT_EQ(stage->Life(), 1);
  stage->Item_Life();
  auto flights = world.FindObjectsOfType<MissionItemRooting>();
  ASSERT_EQ(flights.size(), 1u);
  // The reference turns false once its object is gone, which makes it safe to ask after the flight
  // has landed; a plain pointer would dangle.
  engine::Ref<MissionItemRooting> flight(flights[0]);
  EXPECT_EQ(flight->Index(), MissionItemRooting::kLife);
  EXPECT_EQ(livesShown(), 1) << "the new icon waits for the flight";
  // LifeAnimation is 1 while the icon is in the air and returns to 0 on landing. While it is set,
  // a second drop starts no further flight.
  EXPECT_EQ(stage->LifeAnimation(), 1);
  stage->Item_Life();  // a second drop while it flies adds nothing
  EXPECT_EQ(world.FindObjectsOfType<MissionItemRooting>().size(), 1u);

  Frames(1.2f);
  EXPECT_FALSE(flight) << "the flight has landed and gone";
  EXPECT_EQ(stage->LifeAnimation(), 0);
  EXPECT_EQ(stage->Life(), 2);
  EXPECT_EQ(livesShown(), 2);
  Frames(1.0f);
  EXPECT_EQ(stage->Life(), 2) << "counted once";
}

TEST_F(PlayNoticesTest, TheNotchShadeDarkensWhileTheMissionGuideOrAPopupShows) {
  Open();
  auto* shade = world.FindObjectOfType<NotchHighlight>(true);
  ASSERT_NE(shade, nullptr);
  auto alpha = [shade] { return shade->image->GetColor().a; };
  Frame();
  // The guide is the single page on the stack here, so the dark shade can be put down to it.
  ASSERT_EQ(StackNames(), std::vector<std::string>{"Popup_MissionGuid"});
  EXPECT_FLOAT_EQ(alpha(), 191.0f / 255.0f) << "the guide is a tutorial page";
  ClearStack();
  Frame();
  EXPECT_FLOAT_EQ(alpha(), 0.0f);
  // The stack is empty at this point, so the shade darkens through the switch alone.
  popups->SetNotchHighlight(true);
  Frame();
  EXPECT_FLOAT_EQ(alpha(), 191.0f / 255.0f);
}

TEST_F(PlayNoticesTest, ABallLostWhileALifeFliesStillCostsThatLife) {
  Open();
  ClearStack();
  stage->Item_Life();
  // The stage counts the life as soon as the drop is taken, from 1 to 2; it is the header's icon
  // that waits for the flight.
  ASSERT_EQ(stage->Life(), 2);
  stage->SetLife(stage->Life() - 1);  // what the ball set writes for a lost ball
  EXPECT_EQ(stage->Life(), 1);
  // The flight lands after the loss. It must leave the 1 as it is and not write back the 2 from
  // when it started.
  Frames(1.2f);
  EXPECT_EQ(stage->LifeAnimation(), 0);
  EXPECT_EQ(stage->Life(), 1);
}

TEST_F(PlayNoticesTest, ThePaddleBurstsWhereItDies) {
  Open();
  PlayerManager* paddle = PlayerManager::GetInstance();
  ASSERT_NE(paddle, nullptr);
  // Taken before the death, since the burst is compared with the place the paddle had at that
  // moment.
  const engine::Vec2 at = paddle->GetObject().WorldPosition().xy();
  paddle->Death();
  engine::Object* burst = world.FindObject("Board")->FindDescendant("PaddleDeath");
  ASSERT_NE(burst, nullptr);
  EXPECT_NEAR(burst->WorldPosition().x, at.x, 0.01f);
  EXPECT_NEAR(burst->WorldPosition().y, at.y, 0.01f);
  engine::Ref<engine::Object> watched(burst);
  Frames(1.2f);
  EXPECT_FALSE(watched) << "the burst ends itself";
}

}  // namespace
}  // namespace game
