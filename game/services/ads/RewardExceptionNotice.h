#pragma once

#include "engine/core/Template.h"

namespace game {

// The short note that a rewarded video is on its way, shown as the video is
// asked for. It has no popup logic and takes no touch; it fades out by
// itself (and the back key clears it like any stray child).
engine::Template RewardExceptionTemplate();

}  // namespace game
