#pragma once

#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Graphic.h"
#include "game/stage/Enums.h"
#include "game/stage/StageData.h"

namespace game {

// Kind, remaining hit points, colour and boss hit points of one block.
class BlockProperty {
 public:
  EID ID = EID::NONE;
  int HP = 0;
  EColor color = EColor::NONE;
  int BossHP = 0;
};

// Base of everything on the board that a ball can hit. A plain block loses
// one hit point per hit (all of them to a fire ball), breaks at exactly 0,
// and pays its points once, at the break. Barricades never break.
class GameBlock : public engine::Component {
 public:
  virtual void SettingBlock(const BlockData& data, int MoveProperty);
  virtual void ApplyImage();
  virtual void Damaged(bool isFire);
  virtual void BigBallDamaged(bool isFire);
  // World position of the block's visual centre.
  virtual engine::Vec2 GetBlockCenter() const;
  // A big ball's hit: crushes the four neighbours, then this block.
  virtual void BigBallDamaged_Master(bool isFire);
  // A lamp that is switched on; the light mission counts these.
  virtual bool GetIsDamaged() const { return false; }

  // When on, a fire ball bounces off this block and takes one point per hit.
  bool FireBallBouns() const { return isFireballBouns; }
  void SetFireBallBouns(bool v) { isFireballBouns = v; }
  BlockProperty& Property() { return property; }
  const BlockProperty& Property() const { return property; }
  // The cell (column, row) in which the block was created.
  std::pair<int, int> Position() const { return position; }
  void SetPosition(std::pair<int, int> p) { position = p; }
  int MoveProperty() const { return moveProperty; }
  int ReturnScore() const { return returnScore; }

  // Set by the template; found on the object (image) or as the child
  // "ImageCenter" when left empty.
  void SetImage(engine::Image* img) { image = img; }
  engine::Image* GetImage() const { return image.get(); }
  void SetImageCenter(engine::Object* center) { imageCenter = center; }
  // The hit flash: trigger "Action" on every hit. Optional.
  void SetLightingAnimator(engine::Animator* animator) { lightingAnimator = animator; }
  engine::Animator* LightingAnimator() const { return lightingAnimator.get(); }

 protected:
  void Awake() override;

  // Removes the block from the board, pays combo and score, rolls the drop
  // (big-ball odds when bigBall) and destroys the object. The caller has
  // taken the hit points to 0.
  void Break(bool bigBall);
  // Drops released at a break, when their templates exist.
  void DropRoll();
  void BigBallDropRoll();
  void DropItemAtCenter();
  void DropCoins(int count);
  // Fires "Action" on the hit flash when there is one.
  void FlashHit();
  // Block_Hard for grey and black, else Block_Normal.
  void PlayHitSound() const;

  engine::Ref<engine::Image> image;
  engine::Ref<engine::Object> imageCenter;
  engine::Ref<engine::Animator> lightingAnimator;
  int moveProperty = 0;
  int returnScore = 0;  // 100 per hit point removed
  BlockProperty property;
  bool isFireballBouns = false;
  std::pair<int, int> position{0, 0};
};

}  // namespace game
