#pragma once

#include "game/scenes/Singleton.h"

namespace engine {
class World;
}

namespace game {

// Starts the social-network kit and reports every activation of the
// application (the start and each resume) to it.
class FacebookManager : public Singleton<FacebookManager> {
 public:
  static FacebookManager* Create(engine::World& world);

  void Init();

 protected:
  void Start() override { Init(); }
  void OnApplicationPause(bool pauseStatus) override {
    if (!pauseStatus) Init();
  }
};

}  // namespace game
