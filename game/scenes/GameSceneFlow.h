#pragma once

#include "engine/core/Component.h"

namespace game {

// Opens the mission guide once the stage is laid out. The guide's closing
// lets play begin; while this scene has no guide, play begins at once.
class GameSceneFlow : public engine::Component {
 protected:
  void Start() override;
};

}  // namespace game
