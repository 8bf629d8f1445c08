#pragma once

#include "engine/core/Template.h"

namespace game {

class PopupList;

// Templates of the popups that end a stage: the clear ceremony, the clear
// result, the continue offer, the fail result, the pause and the item
// purchase and notices.
engine::Template CongratulationClearTemplate();
engine::Template MissionClearTemplate();
engine::Template BuyToRemainMoveTemplate();
engine::Template MissionFailTemplate();
engine::Template GamePauseTemplate();
engine::Template BuyItemTemplate();
engine::Template UseItemTemplate();
engine::Template ShuffleTemplate();

// Puts them into their registry slots.
void FillResultPopups(PopupList& list);

}  // namespace game
