#pragma once

namespace game {

class GameBlock;

// The ball's child that collects the blocks within lightning range. The
// ball finds it among its children by this face; without one the lightning
// ball never strikes.
class LightningDetector {
 public:
  // A random block in range, or nullptr.
  virtual GameBlock* GetBlock() = 0;
  virtual void OnLightning() = 0;
  virtual void OffLightning() = 0;

 protected:
  ~LightningDetector() = default;
};

}  // namespace game
