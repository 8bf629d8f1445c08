#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/play/LightningDetector.h"

namespace game {

class GameBlock;

// The ball's child that collects the blocks within lightning range: its
// own circle collider (a trigger, its radius the range) is on only while
// the ball is a lightning ball.
class LightningBallSupport : public engine::Component, public LightningDetector {
 public:
  // A block in range chosen uniformly at random, or nullptr.
  GameBlock* GetBlock() override;
  void OnLightning() override;
  void OffLightning() override;

  // Blocks in range, one entry per contact begun and not yet ended; an
  // entry whose block has gone reads empty.
  const std::vector<engine::Ref<GameBlock>>& Blocks() const { return blocks_; }

 protected:
  void OnTriggerEnter(const engine::Contact& contact) override;
  void OnTriggerExit(const engine::Contact& contact) override;
  void OnContactBegin(const engine::Contact& contact) override { OnTriggerEnter(contact); }
  void OnContactEnd(const engine::Contact& contact) override { OnTriggerExit(contact); }

 private:
  void Prune();
  void EnableCollider(bool enabled);

  std::vector<engine::Ref<GameBlock>> blocks_;
};

}  // namespace game
