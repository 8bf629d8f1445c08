#pragma once

#include <string>

#include "game/scenes/Singleton.h"
#include "platform/push/PushMessages.h"

namespace engine {
class World;
}

namespace game {

// Starts the analytics and push-message services once per run and logs
// what the push service delivers. The service answers on its own thread,
// so the handlers only subscribe and write log lines.
class FirebaseManager : public Singleton<FirebaseManager> {
 public:
  // Adds the manager and gives the boot its analytics step.
  static FirebaseManager* Create(engine::World& world);

  void Init();
  static void OnTokenReceived(const std::string& sender, const std::string& token);
  static void OnMessageReceived(const std::string& sender, const platform::push::Message& e);
  // The stage events: "Stage_Start", "Stage_Clear", "Stage_Fail" with "StageNumber".
  static void LogStageEvent(const std::string& name, int stageNumber);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  bool started_ = false;
};

}  // namespace game
