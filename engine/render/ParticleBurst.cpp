/*
 * Runs a one-shot burst of sprites and draws it as images. SetSettings cleans the values that Emit
 * later draws its random ranges from; Update passes the frame time to Advance, which ages and
 * moves the living sprites; Draw derives colour and size from each sprite's age. Positions stay in
 * the object's local units until Draw applies the world matrix, so sprites already in flight
 * follow the object when it moves.
 */
#include "engine/render/ParticleBurst.h"

#include <cmath>
#include <utility>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

namespace engine {
namespace {

Color LerpColor(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

void NotNegative(float& v, const char* what) {
  // NaN compares false with everything, so the sign test alone would let it through.
  if (v < 0 || std::isnan(v)) {
    LogWarning("particle burst: ", what, " ", v, " is below 0; 0 is used");
    v = 0;
  }
}

void Ordered(float& lo, float& hi, const char* what) {
  if (lo > hi) {
    LogWarning("particle burst: ", what, " range ", lo, "..", hi, " is reversed; swapped");
    std::swap(lo, hi);
  }
}

}  // namespace

ParticleBurst::ParticleBurst() { SetRaycastTarget(false); }

ParticleBurst::ParticleBurst(ParticleBurstSettings settings) : ParticleBurst() {
  SetSettings(std::move(settings));
}

void ParticleBurst::SetSettings(ParticleBurstSettings s) {
  if (s.count < 0) {
    LogWarning("particle burst: count ", s.count, " is below 0; nothing is emitted");
    s.count = 0;
  }
  NotNegative(s.size, "size");
  NotNegative(s.minSpeed, "minimum speed");
  NotNegative(s.maxSpeed, "maximum speed");
  NotNegative(s.minLifetime, "minimum lifetime");
  NotNegative(s.maxLifetime, "maximum lifetime");
  NotNegative(s.spread, "spread");
  NotNegative(s.startScale, "start scale");
  NotNegative(s.endScale, "end scale");
  // Ranges are ordered only after the negatives are gone, since raising a maximum to 0 can itself
  // reverse a range. A speed range of 200..-5 first becomes 200..0 and then 0..200.
  Ordered(s.minSpeed, s.maxSpeed, "speed");
  Ordered(s.minLifetime, s.maxLifetime, "lifetime");
  Ordered(s.minSpin, s.maxSpin, "spin");
  settings_ = std::move(s);
}

void ParticleBurst::Emit() {
  const ParticleBurstSettings& s = settings_;
  particles_.reserve(particles_.size() + static_cast<size_t>(s.count));
  // The cone is centred on the direction: direction 90 with spread 90 gives angles from 45 to 135.
  // A spread above 360 counts as a full circle.
  float half = std::min(s.spread, 360.0f) * 0.5f;
  for (int i = 0; i < s.count; ++i) {
    // Always four draws per sprite, so a seed gives the same burst whatever the ranges.
    float angle = s.direction + Random::Range(-half, half);
    float speed = Random::Range(s.minSpeed, s.maxSpeed);
    float lifetime = Random::Range(s.minLifetime, s.maxLifetime);
    float spin = Random::Range(s.minSpin, s.maxSpin);
    Vec2 dir = Rotate({1, 0}, angle);
    Particle p;
    p.position = dir * s.emitRadius;
    p.velocity = dir * speed;
    p.lifetime = lifetime;
    p.spin = spin;
    p.rotation = angle;
    particles_.push_back(p);
  }
  emitted_ = true;
}

int ParticleBurst::AliveCount() const {
  int n = 0;
  for (const Particle& p : particles_)
    if (p.Alive()) ++n;
  return n;
}

void ParticleBurst::Advance(float seconds) {
  // A speed source returning 0 freezes the sprites, as no age is added either.
  float dt = seconds * (speedSource_ ? speedSource_() : 1.0f);
  if (dt > 0) {
    for (Particle& p : particles_) {
      if (!p.Alive()) continue;
      p.age += dt;
      // Exact for a constant pull, so the path does not depend on the frame rate.
      p.position += p.velocity * dt + Vec2{0, -0.5f * settings_.gravity * dt * dt};
      // Velocity changes after the position, which needs the speed from the start of the step.
      // With gravity 100 from rest, one step of 0.1 s falls 0.5 units, and two steps of 0.05 s
      // fall 0.125 and 0.375, the same total.
      p.velocity.y -= settings_.gravity * dt;
      p.rotation += p.spin * dt;
    }
  }
  // This check also runs when no time has passed. IsDone requires an emission, so a burst waiting
  // for Emit is kept, while one that emitted a count of 0 is done at once.
  if (destroyWhenDone_ && IsDone() && !GetObject().IsDestroyed()) GetWorld().Destroy(&GetObject());
}

void ParticleBurst::Start() {
  // A burst already emitted by hand before its first frame is not emitted a second time.
  if (playOnStart_ && !emitted_) Emit();
}

void ParticleBurst::Update() { Advance(GetWorld().GetTime().DeltaTime()); }

void ParticleBurst::Draw(DrawContext& context) const {
  Color tint = GetColor();
  if (tint.a <= 0 || settings_.size <= 0) return;
  const Object& o = GetObject();
  Affine2 m = o.WorldMatrix();
  const ViewportMapping& mapping = context.Mapping();
  float ppu = mapping.PixelsPerWorldUnit();
  float sx = m.ScaleX() * ppu, sy = m.ScaleY() * ppu;
  float turn = m.RotationDeg();
  for (const Particle& p : particles_) {
    if (!p.Alive()) continue;
    // The life fraction f drives colour, scale and fade alike. At age 0.15 of 0.6 it is 0.25, so
    // fading leaves 0.75 of the blended alpha.
    float f = p.lifetime > 0 ? Clamp01(p.age / p.lifetime) : 1.0f;
    Color c = LerpColor(settings_.startColor, settings_.endColor, f);
    c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
    if (settings_.fade) c.a *= 1 - f;
    float side = settings_.size * Lerp(settings_.startScale, settings_.endScale, f);
    if (c.a <= 0 || side <= 0) continue;
    ImageDrawCommand cmd;
    cmd.picture = settings_.picture;
    cmd.color = c;
    cmd.center = mapping.ToPixels(m.Apply(p.position));
    cmd.width = side * sx;
    cmd.height = side * sy;
    cmd.angleDegrees = -(p.rotation + turn);
    context.DrawImage(std::move(cmd));
  }
}

}  // namespace engine
