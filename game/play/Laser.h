#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/sequence/Sequence.h"

namespace engine {
class BoxCollider;
class Image;
class Object;
}  // namespace engine

namespace game {

class GameBlock;

// The paddle's laser child: one shot charges for a second, fires a beam
// that shoots up the board in LaserTime, then fades in LaserTime. Every
// block the growing beam touches is hit once per shot. The object is
// inactive between shots and deactivates itself at the end of one.
class Laser : public engine::Component {
 public:
  static constexpr const char* kBeamName = "Beam";
  static constexpr const char* kHeadName = "LaserHead";
  static constexpr const char* kChargeName = "Charge";
  static constexpr const char* kFireName = "Fire";
  // The masked child that holds the beam and its head.
  static constexpr const char* kClipName = "Clip";
  static constexpr float kChargeTime = 1.0f;
  static constexpr float kBeamLength = 1500.0f;
  static constexpr float kColliderWidth = 30.0f;
  static constexpr float kRestWidth = 100.0f;

  // Starts a shot (called right after the object is activated).
  void Init();

  // Firing and fading each last this long.
  float LaserTime = 0.1f;
  // False ends the shot at its next step (the paddle's death, the clear).
  bool ShotEnable() const { return shotEnable_; }
  void SetShotEnable(bool value) { shotEnable_ = value; }
  // Blocks hit in this shot.
  const std::vector<engine::Ref<GameBlock>>& Blocks() const { return blocks_; }
  float HeadPositionY() const { return headPositionY_; }
  float ItemableSpeed() const;

 protected:
  void Awake() override;
  void OnContactBegin(const engine::Contact& contact) override;
  void OnTriggerEnter(const engine::Contact& contact) override { OnContactBegin(contact); }

 private:
  engine::Sequence Shot();
  // Play moves: no stage controller, or it allows movement.
  bool Moving() const;
  // Time of this frame that counts for the shot.
  float StepTime() const;
  void SetBeamHeight(float height);
  void SetCollider(float offsetY, float height);
  void PlaceHead(float y);
  void Show(engine::Object* object, bool shown);

  engine::Ref<engine::Object> rect_;
  engine::Ref<engine::Image> image_;
  engine::Ref<engine::BoxCollider> laserCollider_;
  engine::Ref<engine::Object> animationObject_;
  engine::Ref<engine::Object> particleObject_;
  engine::Ref<engine::Object> laserHead_;
  engine::Ref<engine::Object> clip_;
  float headPositionY_ = 0;
  bool shotEnable_ = true;
  std::vector<engine::Ref<GameBlock>> blocks_;
  engine::SequenceId shot_ = 0;
};

}  // namespace game
