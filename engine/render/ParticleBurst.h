#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/render/Graphic.h"

namespace engine {

// How a burst looks. Distances are in the object's local units, times in
// seconds, angles in degrees counter-clockwise from +x.
struct ParticleBurstSettings {
  int count = 24;
  std::string picture;  // empty draws solid squares
  Color startColor = Color::White();
  Color endColor = Color::White();  // colour at the end of a sprite's life
  float size = 16;                  // side of a sprite at scale 1
  float minSpeed = 150, maxSpeed = 400;
  float minLifetime = 0.3f, maxLifetime = 0.6f;
  float gravity = 0;     // pull downwards, units per second squared
  float direction = 90;  // centre of the emission cone
  float spread = 360;    // width of the cone (360: all round)
  float startScale = 1, endScale = 0.2f;
  bool fade = true;                // alpha falls to 0 over each sprite's life
  float minSpin = 0, maxSpin = 0;  // turning, degrees per second
  float emitRadius = 0;            // sprites start this far out from the centre, along their direction
};

// Emits its sprites once, on its first frame (or when Emit is called), and
// moves them each frame by the scaled frame time times the speed source (if
// set). Every random choice is drawn through engine::Random in a fixed order
// (per sprite: direction, speed, lifetime, spin), so a seed repeats a burst.
// A sprite starts turned along its direction of flight.
// The colours are multiplied by the graphic's colour, so one burst template
// serves every block colour.
class ParticleBurst : public Graphic {
 public:
  struct Particle {
    Vec2 position;  // local units
    Vec2 velocity;
    float age = 0, lifetime = 1;
    float rotation = 0, spin = 0;
    bool Alive() const { return age < lifetime; }
  };

  ParticleBurst();
  explicit ParticleBurst(ParticleBurstSettings settings);

  const ParticleBurstSettings& Settings() const { return settings_; }
  // Bad values are corrected (negative counts, sizes and times, swapped
  // ranges), with a warning.
  void SetSettings(ParticleBurstSettings settings);
  // Destroys the object once every sprite has died (default on).
  bool DestroyWhenDone() const { return destroyWhenDone_; }
  void SetDestroyWhenDone(bool v) { destroyWhenDone_ = v; }
  // Emits on the first frame (default on); off waits for Emit().
  bool PlayOnStart() const { return playOnStart_; }
  void SetPlayOnStart(bool v) { playOnStart_ = v; }
  void SetSpeedSource(std::function<float()> source) { speedSource_ = std::move(source); }

  // Adds the settings' count of new sprites.
  void Emit();
  // Moves the sprites by `seconds`; destroys the object when all are done.
  void Advance(float seconds);
  bool HasEmitted() const { return emitted_; }
  // Emitted, and no sprite left alive.
  bool IsDone() const { return emitted_ && AliveCount() == 0; }
  int AliveCount() const;
  const std::vector<Particle>& Particles() const { return particles_; }

  void Draw(DrawContext& context) const override;

 protected:
  void Start() override;
  void Update() override;

 private:
  ParticleBurstSettings settings_;
  bool destroyWhenDone_ = true;
  bool playOnStart_ = true;
  bool emitted_ = false;
  std::function<float()> speedSource_;
  std::vector<Particle> particles_;
};

}  // namespace engine
