#pragma once

namespace engine {

// Bits for the per-step and per-frame hooks a component's class overrides.
namespace hooks {
constexpr unsigned char kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAll = 7;
}

}  // namespace engine
