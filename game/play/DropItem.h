#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Graphic.h"
#include "game/stage/Enums.h"

namespace game {

class SpriteManager;
class StageManager;

// A falling capsule released by a broken block or a top-wall bounce. Before
// its first frame it chooses one of thirteen kinds (by the stage being
// played, with the life and three-ball substitutions), then falls; the
// paddle catches it and gets the kind's effect. Its parent is the board
// holder.
class DropItem : public engine::Component {
 public:
  // Fall per frame, in world units.
  static constexpr float kMoveForce = 0.03f;

  // Chooses the kind and shows its picture; without a picture for the kind
  // the drop unregisters and destroys itself.
  void SettingItem();
  // The kind a draw of k (1..13) gives at this moment, or NONE when it must
  // be drawn again.
  static EDropItem AcceptDraw(int k);
  // What the paddle gets from a caught drop of this kind.
  static void ApplyItem(EDropItem item, engine::Object* drop);

  EDropItem Item() const { return item_; }
  // Gives the drop a kind without a draw (tools and tests), with its
  // picture when there is one.
  void SetItem(EDropItem item);
  float MoveForce() const { return moveForce_; }
  void SetMoveForce(float force) { moveForce_ = force; }
  // The capsule's picture (this object's image when not set).
  void SetItemImage(engine::Image* image) { itemImage_ = image; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnContactBegin(const engine::Contact& contact) override;
  void OnTriggerEnter(const engine::Contact& contact) override { OnContactBegin(contact); }

 private:
  void Vanish();
  float ItemModeFactor() const;

  engine::Ref<StageManager> stageManager_;
  float moveForce_ = kMoveForce;
  EDropItem item_ = EDropItem::NONE;
  engine::Ref<engine::Image> itemImage_;
};

// The standard drop-item pictures, art/drops/drop_<kind>.svg.
void FillDropItemSprites(SpriteManager& sprites);
// File-name word of a drop kind ("bigball" ... "shield"); empty for others.
const char* DropItemArtName(EDropItem item);

}  // namespace game
