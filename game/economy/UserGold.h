#pragma once

#include "engine/core/Ref.h"
#include "engine/sequence/Sequence.h"
#include "game/scenes/CoinCounter.h"

namespace engine {
class Text;
}

namespace game {

// A coin counter on the screen. It counts up or down to the player's coin
// total over a fixed time, so a payment or a gift reads as movement rather
// than a jump.
class UserGold : public CoinCounter {
 public:
  // Seconds a count takes, whatever the difference.
  static constexpr float kCountTime = 0.8f;

  engine::Ref<engine::Text> UserGoldText;
  // The value shown.
  int MyGold = 0;

  // Counts to the stored total; ignored without player data or while the
  // counter's object is inactive.
  void Goldsynchronization() override;
  // Shows the stored total at once.
  void GoldFixed() override;
  // Shows `num` fewer, so that a later count-up shows a gain of `num`.
  void GetRewardGold(int num);
  // Shows `num`.
  void SetRewardGold(int num);

  bool IsCounting() const;

 protected:
  void Start() override;

 private:
  engine::Sequence Count(int target);
  void Show();
  void StopCount();

  engine::SequenceId count_ = 0;
};

}  // namespace game
