#pragma once

// GetStarManager lives beside BoosterManager: both are static records that
// cross scene loads.
#include "game/stage/BoosterManager.h"
