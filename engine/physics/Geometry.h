#pragma once

// Narrow-phase tests between the two collider shapes the game uses.
// Pure functions on world-space shapes; no state.

#include "engine/core/Math.h"

namespace engine {

struct Circle {
  Vec2 center;
  float radius = 0;
};

// A rectangle rotated about its centre.
struct OrientedBox {
  Vec2 center;
  Vec2 halfExtents;
  float angleDegrees = 0;  // counter-clockwise
};

// How two shapes touch. `normal` is a unit vector pointing from shape A
// towards shape B; `points` are world-space contact points on the surface
// between them (one for anything with a circle, one or two for two boxes).
struct Manifold {
  int pointCount = 0;
  Vec2 points[2];
  Vec2 normal;
  float depth = 0;  // overlap along the normal, >= 0
};

// Each returns true when the shapes overlap or exactly touch, and fills `out`.
//
// Shared rules:
// - `out` may be null when only the yes/no answer is needed. On false it is
//   reset to an empty manifold, so a stale contact is never left behind.
// - Sizes are used as magnitudes: a box mirrored by a negative scale, or a
//   negative radius, covers the same area as its positive twin. Zero sizes
//   (points, segments) are valid.
// - Any NaN or infinite input means "no contact" (false), never a NaN result.
//
// Circles: the normal follows the centre line ((0, 1) when the centres
// coincide); the point is midway between the two surface points.
bool CollideCircles(const Circle& a, const Circle& b, Manifold* out);

// The normal is the box's outward face normal, or the corner-to-centre
// direction when the centre is beyond a corner. A centre inside the box is
// pushed out through the face of least penetration (the box's local y faces
// win a tie). The point is on the box surface, nearest the circle centre.
bool CollideBoxCircle(const OrientedBox& a, const Circle& b, Manifold* out);

// Separating axis test; the normal is the axis of least overlap. Points come
// from clipping the incident face to the reference face and sit midway
// between the two surfaces, so swapping A and B gives the same points.
bool CollideBoxes(const OrientedBox& a, const OrientedBox& b, Manifold* out);

}  // namespace engine
