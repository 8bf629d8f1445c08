/*
 * Gives each stage test a fresh world and puts process-wide state back afterwards. SetUp redirects
 * the log and the content folder and builds the scene; a test then writes stage files, adds a
 * header, popups or templates, and adds a stage controller, whose Start runs in the next world
 * tick. Run advances time, and Label, PopupOpen, BlockAt and the captured log show the outcome.
 */
#pragma once

// A small game scene for the stage tests: a world with a 750 x 1144 board
// holder, the blocks board inside it and the board's managers, plus a
// temporary content folder for stage files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Graphic.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "engine/util/Resources.h"
#include "game/scenes/PopupManager.h"
#include "game/stage/BlockContainer.h"
#include "game/stage/BlockManager.h"
#include "game/stage/BlockTemplates.h"
#include "game/stage/BoosterManager.h"
#include "game/stage/GameBlock.h"
#include "game/stage/MobSpawner.h"
#include "game/stage/SpriteManager.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageStatus.h"

namespace game::stage_test {

// Counts how often the summon schedule picked it, and when.
class CountingSpawner : public MobSpawner {
 public:
  std::vector<double> summonTimes;
  // The base method is not called, so only the schedule is exercised.
  void Summon() override { summonTimes.push_back(GetWorld().GetTime().GameTime()); }
};

// A lamp as the light mission sees it.
class TestLamp : public GameBlock {
 public:
  bool on = false;
  bool GetIsDamaged() const override { return on; }
};

// Records the score at the moment the stage clears.
class RecordingStage : public StageManager {
 public:
  // Stays -1 until the stage clears.
  int scoreAtClear = -1;
  int clears = 0;
  void StageClear() override {
    // Read before the base method runs, so nothing done there can alter the recorded score.
    scoreAtClear = Score();
    ++clears;
    StageManager::StageClear();
  }
};

// A stage controller that does not start a stage by itself.
class IdleStage : public RecordingStage {
 protected:
  // With the base Start left out, no stage file is needed and a test can set score, lives and
  // motion by hand.
  void Start() override {}
};

class StageFixture : public ::testing::Test {
 protected:
  static constexpr float kHolderWidth = 750.0f;
  static constexpr float kHolderHeight = 1144.0f;

  void SetUp() override {
    engine::Log::SetCapture(&log);
    engine::Random::Seed(1234);
    // These values are shared by the whole process, so TearDown writes them back.
    savedContent = engine::Resources::ContentDir();
    savedStage = StageStatus::StageNumber;
    savedTotal = StageStatus::TotalStage;
    // The process id keeps parallel runs apart, and the test name separates the tests of one run.
    content = std::filesystem::temp_directory_path() /
              ("paddlenova-stage-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a run that ended before its TearDown may have left under the same name.
    std::filesystem::remove_all(content);
    std::filesystem::create_directories(content / "MapData");
    engine::Resources::SetContentDir(content.string());

    world = std::make_unique<engine::World>();
    holder = world->CreateObject("BoardHolder");
    holder->SetSize({kHolderWidth, kHolderHeight});
    holder->SetPivot({0.5f, 0.0f});
    board = world->CreateObject("Board", holder);
    board->SetPivot({0.0f, 1.0f});
    // -375 is minus half the holder's width of 750, to match the holder's pivot at half its width.
    board->SetLocalPosition(engine::Vec2{-375.0f, 1040.0f});
    managers = world->CreateObject("Managers");
    container = managers->AddComponent<BlockContainer>();
    FillStandardBlocks(*container);
    sprites = world->CreateObject("Sprites")->AddComponent<SpriteManager>();
    FillStandardSprites(*sprites);
    blockManager = board->AddComponent<BlockManager>();
  }

  void TearDown() override {
    // The world goes first, while the log capture and the content folder are still in place for
    // its destructors.
    world.reset();
    engine::Log::SetCapture(nullptr);
    engine::Resources::SetContentDir(savedContent);
    StageStatus::StageNumber = savedStage;
    StageStatus::TotalStage = savedTotal;
    // Set to false, not to a saved value, so that an armed booster cannot leak into the next test.
    BoosterManager::isUseBoosterLife = BoosterManager::isUseBoosterLong = false;
    BoosterManager::isUseBoosterThree_Ball = false;
    std::error_code ec;
    // The error_code form reports a failed removal without throwing, so cleanup trouble does not
    // fail the test.
    std::filesystem::remove_all(content, ec);
  }

  void WriteStage(int number, const std::string& text) {
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // a test reads it. Binary mode keeps the bytes as given.
    std::ofstream(content / "MapData" / (FormatStageNumber(number) + ".json"), std::ios::binary) << text;
  }

  // A mission header of `slots` slots, each an icon with an Image under
  // its slot object and a label with a Text.
  void MakeHeader(int slots) {
    std::vector<engine::Object*> icons, labels;
    for (int i = 0; i < slots; ++i) {
      engine::Object* slot = world->CreateObject("Slot" + std::to_string(i));
      engine::Object* icon = world->CreateObject("Icon", slot);
      icon->AddComponent<engine::Image>();
      engine::Object* label = world->CreateObject("Label", slot);
      label->AddComponent<engine::Text>();
      icons.push_back(icon);
      labels.push_back(label);
    }
    // Kept for Label, which needs this call first and does not check its index.
    missionIcons = icons;
    missionLabels = labels;
    blockManager->SetMissionHeader(icons, labels);
  }

  std::string Label(int i) const { return missionLabels[i]->GetComponent<engine::Text>()->GetText(); }

  template <typename T = IdleStage>
  T* AddStage() {
    return world->CreateObject("StageManager")->AddComponent<T>();
  }

  PopupManager* AddPopups(const std::vector<std::string>& names) {
    auto* popups = world->CreateObject("PopupParent")->AddComponent<PopupManager>();
    for (const std::string& name : names) popups->RegisterPopup(name, {name, [](engine::Object&) {}});
    return popups;
  }

  bool PopupOpen(const std::string& name) const {
    engine::Object* parent = world->FindObject("PopupParent");
    // Without AddPopups there is no parent object, and the answer is false.
    return parent && parent->Find(name) != nullptr;
  }

  // Replaces the standard template of a kind (the board takes the first).
  void UseTemplate(EID kind, engine::Template recipe) {
    DropTemplate(kind);
    container->blockList.insert(container->blockList.begin(), {kind, std::move(recipe)});
  }
  void DropTemplate(EID kind) {
    auto& list = container->blockList;
    list.erase(
        std::remove_if(list.begin(), list.end(), [kind](const BlockObject& b) { return b.ID == kind; }),
        list.end());
  }

  static ObjectsData Obj(int xy, EID id, int hp, EColor color, int move = 0, int boss = 0) {
    return {xy, {id, hp, color, move, boss}};
  }

  // Runs whole frames of dt seconds.
  void Run(float seconds, float dt = 0.1f) {
    // Repeated adding of 0.1f is inexact and can end just short of the target; the 1e-4 margin
    // then prevents an extra frame. A remainder is rounded up: 0.25 seconds at 0.1 takes 3 ticks.
    for (float t = 0; t < seconds - 1e-4f; t += dt) world->Tick(dt);
  }

  GameBlock* BlockAt(int column, int row) const {
    // The pair has the column first, while a position code has the row first: code 300 is column
    // 0, row 3.
    for (GameBlock* b : blockManager->Blocks())
      if (b->Position() == std::make_pair(column, row)) return b;
    return nullptr;
  }

  std::string log;
  std::unique_ptr<engine::World> world;
  engine::Object* holder = nullptr;
  engine::Object* board = nullptr;
  engine::Object* managers = nullptr;
  BlockContainer* container = nullptr;
  SpriteManager* sprites = nullptr;
  BlockManager* blockManager = nullptr;
  std::vector<engine::Object*> missionIcons, missionLabels;
  std::filesystem::path content;
  std::string savedContent;
  int savedStage = 0, savedTotal = 500;
};

}  // namespace game::stage_test
