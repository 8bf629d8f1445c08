#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class World;
}

namespace platform::ads {

class AdUnit;
class FullScreenAd;

// The overlay the kit draws on: a screen canvas above everything that
// survives scene loads, and the clock of every fetch and showing.
class AdScreen : public engine::Component {
 public:
  static constexpr const char* kObjectName = "AdScreen";

  // The world's overlay; created when `create` and there is none.
  static AdScreen* Of(engine::World& world, bool create = true);
  // The full-screen advertisement now in front in the current world, or nullptr.
  static FullScreenAd* InFront();

  void Add(AdUnit* unit);
  void Remove(AdUnit* unit);
  bool Holds(const AdUnit* unit) const;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  std::vector<AdUnit*> units_;
};

}  // namespace platform::ads
