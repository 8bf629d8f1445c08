#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class World;
}

namespace game {

class StageManager;

// Counts the stages of a run across scene loads: one played for each stage
// that starts, one cleared for each that is won. A replay counts again.
class StageTally : public engine::Component {
 public:
  // Adds a tally that survives scene loads.
  static StageTally* Create(engine::World& world);

  int StagesPlayed() const { return played_; }
  int StagesCleared() const { return cleared_; }

 protected:
  // Late, so a stage won in a run's last frame still counts.
  void LateUpdate() override;

 private:
  engine::Ref<StageManager> current_;
  bool clearCounted_ = false;
  int played_ = 0;
  int cleared_ = 0;
};

}  // namespace game
