#pragma once

#include <cstddef>
#include <functional>

#include "engine/core/Component.h"

namespace engine {
class World;
}

// What the stand-in service kits share: a device service answers later,
// never inside the call that asked. Answers may be posted from any thread;
// they run on the main thread, from the world's pump, once their delay has
// passed.
namespace platform::kit {

class Answers {
 public:
  static constexpr float kDefaultDelay = 0.3f;

  // Thread-safe.
  static void Post(std::function<void()> answer, float delay);
  static void Post(std::function<void()> answer) { Post(std::move(answer), Delay()); }
  // Runs, in posting order, every answer that is due after `seconds` more.
  static void Pump(float seconds);
  static size_t Pending();
  // How long a service takes to answer.
  static float Delay();
  static void SetDelay(float seconds);
  // Drops every answer not yet given (tests begin from nothing).
  static void Reset();
  // Gives `world` its pump (a root object that survives scene loads); main thread only.
  static void EnsurePump(engine::World& world);
  // The same for the current world, when there is one.
  static void EnsurePump();
};

// Keeps the answers' clock: unscaled time, so a paused game does not hold
// back a sign-in or a save.
class AnswerPump : public engine::Component {
 public:
  static constexpr const char* kObjectName = "ServiceAnswers";

 protected:
  void Update() override;
};

}  // namespace platform::kit
