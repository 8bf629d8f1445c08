#pragma once

// The stage fixture with the board at the screen's scale (world units are
// those of the game: 0.01 per frame is a visible step), the standard
// obstacle pictures and effects, a stage controller in play and frames of
// 1/60 s.

#include <string>
#include <vector>

#include "engine/render/Canvas.h"
#include "game/stage/MobObstacle.h"
#include "game/stage/ObstacleSprites.h"
#include "game/stage/ParticleManager.h"
#include "tests/game/stage/StageFixture.h"

namespace game::stage_test {

class ObstacleFixture : public StageFixture {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    StageFixture::SetUp();
    holder->SetLocalScale({engine::kCanvasScale, engine::kCanvasScale, 1});
    FillObstacleSprites(*sprites);
    particles = managers->AddComponent<ParticleManager>();
    FillStandardParticles(*particles);
    stage = AddStage();
    stage->SetMoveAble(true);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Tick(kFrame);
  }
  // Frames until the condition holds; false when `limit` frames pass first.
  template <typename F>
  bool FramesUntil(F condition, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      world->Tick(kFrame);
    }
    return condition();
  }

  template <typename T>
  T* Only() const {
    T* found = nullptr;
    for (GameBlock* b : blockManager->Blocks())
      if (auto* t = dynamic_cast<T*>(b)) found = t;
    return found;
  }

  std::vector<MobObstacle*> LiveMobs() const {
    std::vector<MobObstacle*> out;
    for (MobObstacle* m : world->FindObjectsOfType<MobObstacle>())
      if (!m->IsDestroyed()) out.push_back(m);
    return out;
  }

  int Count(const std::string& objectName) const {
    int n = 0;
    std::vector<engine::Object*> stack(world->Roots().begin(), world->Roots().end());
    while (!stack.empty()) {
      engine::Object* o = stack.back();
      stack.pop_back();
      if (o->IsDestroyed()) continue;
      if (o->Name() == objectName) ++n;
      stack.insert(stack.end(), o->Children().begin(), o->Children().end());
    }
    return n;
  }

  ParticleManager* particles = nullptr;
  IdleStage* stage = nullptr;
};

}  // namespace game::stage_test
