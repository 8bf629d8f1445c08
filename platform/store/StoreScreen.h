#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class World;
}

namespace platform::store {

class StoreClient;

// The overlay the kit draws its sheet on: a screen canvas above everything
// that survives scene loads, and the clock of every answer.
class StoreScreen : public engine::Component {
 public:
  static constexpr const char* kObjectName = "StoreScreen";

  // The world's overlay; created when `create` and there is none.
  static StoreScreen* Of(engine::World& world, bool create = true);

  void Add(StoreClient* client);
  void Remove(StoreClient* client);
  bool Holds(const StoreClient* client) const;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  std::vector<StoreClient*> clients_;
};

}  // namespace platform::store
