#pragma once

#include "engine/core/Component.h"
#include "engine/input/EventSystem.h"
#include "game/stage/Enums.h"

namespace game {

// One button of the item bar: a tap spends a stored use-item (big ball,
// fire ball, lightning ball or missile); with none stored the use-item
// controller opens the buy popup instead.
class UseItemButton : public engine::Component, public engine::IPointerClickHandler {
 public:
  explicit UseItemButton(EUseItem item = EUseItem::NONE) : item_(item) {}

  EUseItem Item() const { return item_; }
  void SetItem(EUseItem item) { item_ = item; }
  // What a tap does; also for the built-in player.
  void OnClickUseItem();

  void OnPointerClick(const engine::PointerEventData& e) override;

 private:
  EUseItem item_;
};

}  // namespace game
