#pragma once

namespace test_support {

// One frame of the game's fixed headless step.
inline constexpr float kFrame = 1.0f / 60;

}  // namespace test_support
