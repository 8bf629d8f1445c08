#pragma once

// A small game scene for the ball, paddle and touch tests: a screen canvas,
// a 750 x 1144 board holder with the paddle, the ball set, the control
// strip and the touch area, and optional fakes for the stage controller,
// the use-item controller, blocks and the lightning detector.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "game/play/Ball.h"
#include "game/play/BallManager.h"
#include "game/play/LightningDetector.h"
#include "game/play/PlayTemplates.h"
#include "game/play/PlayerController.h"
#include "game/play/PlayerManager.h"
#include "game/play/TouchBoard.h"
#include "game/play/UseItemStates.h"
#include "game/stage/GameBlock.h"
#include "game/stage/StageManager.h"

namespace engine {
// Readable failure messages for positions and directions.
inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
}  // namespace engine

namespace game::play_test {

// The stage controller without its stage start (no stage file is read).
class TestStage : public StageManager {
 protected:
  void Start() override {}
};

// A block that records what hit it.
class FakeBlock : public GameBlock {
 public:
  std::vector<std::string> calls;

  void Damaged(bool isFire) override { calls.push_back(isFire ? "Damaged(fire)" : "Damaged"); }
  void BigBallDamaged(bool isFire) override { calls.push_back(isFire ? "Big(fire)" : "Big"); }
  void BigBallDamaged_Master(bool isFire) override {
    calls.push_back(isFire ? "BigMaster(fire)" : "BigMaster");
  }
  engine::Vec2 GetBlockCenter() const override { return GetObject().WorldPosition().xy(); }
};

// The use-item controller's states, set by the test.
class FakeItems : public engine::Component, public UseItemStates {
 public:
  bool fire = false, big = false, lightning = false, magnet = false;
  ESpeedItem speed = ESpeedItem::NONE;

  bool IsFire() const override { return fire; }
  bool IsBig() const override { return big; }
  bool IsLightning() const override { return lightning; }
  bool IsMagnet() const override { return magnet; }
  ESpeedItem ESpeed() const override { return speed; }
  void SetIsFire(bool v) override { fire = v; }
  void SetIsBig(bool v) override { big = v; }
  void SetIsLightning(bool v) override { lightning = v; }
  void SetIsMagnet(bool v) override { magnet = v; }
};

// A lightning detector that always offers the same block.
class FakeDetector : public engine::Component, public LightningDetector {
 public:
  engine::Ref<GameBlock> target;
  int onCount = 0, offCount = 0;

  GameBlock* GetBlock() override { return target.get(); }
  void OnLightning() override { ++onCount; }
  void OffLightning() override { ++offCount; }
};

class PlayFixture : public ::testing::Test {
 protected:
  static constexpr float kBoardWidth = 750.0f;
  static constexpr float kBoardHeight = 1144.0f;
  static constexpr float kStep = 0.02f;

  void SetUp() override {
    engine::Log::SetCapture(&log);
    engine::Random::Seed(20240601u);
    world.GetTime().SetFixedDeltaTime(kStep);

    canvas = world.CreateObject("Canvas");
    engine::MakeScreenCanvas(*canvas);
    board = world.CreateObject("BoardHolder", canvas);
    board->SetSize({kBoardWidth, kBoardHeight});
    board->SetPivot({0.5f, 0.0f});
    board->SetLocalPosition(engine::Vec2{0, -engine::kCanvasHeight * 0.5f});

    engine::Object* managers = world.CreateObject("Managers");
    balls = managers->AddComponent<BallManager>();
    balls->SetBallObject(MakeBallTemplate());

    paddleObject = CreatePaddle(world, board);
    paddle = paddleObject->GetComponent<PlayerManager>();
    engine::Object* strip = CreateControlStrip(world, canvas);
    controller = strip->GetComponent<PlayerController>();
    engine::Object* area = CreateTouchArea(world, board);
    touch = area->GetComponent<TouchBoard>();
  }

  void TearDown() override { engine::Log::SetCapture(nullptr); }

  // A stage controller that lets play run, with one life.
  TestStage* AddStage() {
    engine::Object* o = world.CreateObject("Stage");
    stage = o->AddComponent<TestStage>();
    stage->SetMoveAble(true);
    stage->SetLife(1);
    return stage;
  }

  FakeItems* AddItems() {
    items = world.CreateObject("Items")->AddComponent<FakeItems>();
    return items;
  }

  // A recording block with an 84 x 42 box at a board position.
  FakeBlock* AddBlock(engine::Vec2 boardPosition, const std::string& name = "Block") {
    engine::Object* o = world.CreateObject(name, board);
    o->SetSize({84, 42});
    o->SetLocalPosition(boardPosition);
    o->AddComponent<engine::BoxCollider>()->SetSize({84, 42});
    return o->AddComponent<FakeBlock>();
  }

  // The paddle and the first ball ready, as at the start of a life.
  Ball* StartLife() {
    paddle->Init();
    balls->Init();
    return balls->GetBall();
  }

  // A launched ball at a board position with a given displacement.
  Ball* MovingBall(engine::Vec2 boardPosition, engine::Vec2 moveForce) {
    Ball* ball = StartLife();
    ball->MoveStart();
    ball->GetObject().SetLocalPosition(boardPosition);
    ball->SetMoveForce(moveForce);
    return ball;
  }

  // World units per board unit.
  float Scale() const { return board->WorldScale().x; }
  engine::Vec2 BoardToWorld(engine::Vec2 p) const { return board->LocalToWorld(p); }

  void Frames(int n, float dt = kStep) {
    for (int i = 0; i < n; ++i) world.Tick(dt);
  }

  static engine::Contact ContactWith(engine::Object* other, engine::Vec2 point, engine::Vec2 normal) {
    engine::Contact c;
    c.other = other;
    c.pointCount = 1;
    c.points[0] = {point, normal};
    c.normal = normal;
    return c;
  }

  std::string log;
  engine::World world;
  engine::Object* canvas = nullptr;
  engine::Object* board = nullptr;
  engine::Object* paddleObject = nullptr;
  BallManager* balls = nullptr;
  PlayerManager* paddle = nullptr;
  PlayerController* controller = nullptr;
  TouchBoard* touch = nullptr;
  TestStage* stage = nullptr;
  FakeItems* items = nullptr;
};

}  // namespace game::play_test
