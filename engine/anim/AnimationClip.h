#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Object;

// What a track of a clip drives on its target object.
enum class AnimProperty {
  PositionX,  // local position
  PositionY,
  Rotation,  // local rotation, degrees
  ScaleX,    // local scale
  ScaleY,
  ColorR,  // colour channels of the target's first Graphic
  ColorG,
  ColorB,
  ColorA,
  Alpha,   // alpha of every Graphic of the target and of its descendants
  Active,  // the target's active flag (value > 0.5 is active); always stepped
};

enum class Interpolation { Linear, Step };

struct Keyframe {
  float time = 0;
  float value = 0;
};

struct PictureKeyframe {
  float time = 0;
  std::string picture;  // content-relative path for the target's Image
};

// A moment of a clip that calls a named operation on the animated object.
struct AnimationEvent {
  float time = 0;
  std::string name;
  std::optional<int> intParameter;  // e.g. the number of a sound to play
};

// Keyframed tracks over an object and its descendants. A track's path is
// "" for the animated object itself or "a/b" for a descendant. Values before
// the first key hold the first key, after the last key the last one.
// Clips are plain values: templates build them in code.
//
//   AnimationClip clip("Damage", 0.4f);
//   clip.Key("", AnimProperty::ScaleX, 0, 1).Key("", AnimProperty::ScaleX, 0.2f, 1.2f)
//       .Key("", AnimProperty::ScaleX, 0.4f, 1).Event(0.4f, "SetDamaged");
class AnimationClip {
 public:
  struct FloatTrack {
    std::string path;
    AnimProperty property = AnimProperty::PositionX;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Keyframe> keys;  // sorted by time
  };
  struct PictureTrack {
    std::string path;
    std::vector<PictureKeyframe> keys;  // sorted by time; always stepped
  };

  AnimationClip() = default;
  // A length of 0 means "up to the last key or event".
  explicit AnimationClip(std::string name, float length = 0, bool loop = false);

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // The set length, or else the time of the last key or event.
  float Length() const;
  void SetLength(float seconds) { length_ = seconds < 0 ? 0 : seconds; }
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }

  // Builders; each returns the clip so that calls chain. A key at the time
  // of an existing key of the same track replaces it.
  AnimationClip& Key(const std::string& path, AnimProperty property, float time, float value);
  AnimationClip& Keys(const std::string& path, AnimProperty property, std::vector<Keyframe> keys,
                      Interpolation interpolation = Interpolation::Linear);
  AnimationClip& Position(const std::string& path, float time, Vec2 position);
  AnimationClip& Scale(const std::string& path, float time, Vec2 scale);
  AnimationClip& Rotation(const std::string& path, float time, float degrees);
  AnimationClip& Tint(const std::string& path, float time, Color color);  // r, g, b and a
  AnimationClip& Alpha(const std::string& path, float time, float alpha);
  AnimationClip& Active(const std::string& path, float time, bool active);
  AnimationClip& Picture(const std::string& path, float time, std::string picture);
  AnimationClip& Event(float time, std::string name);
  AnimationClip& Event(float time, std::string name, int intParameter);
  // Makes an existing track stepped (or linear again).
  AnimationClip& SetInterpolation(const std::string& path, AnimProperty property,
                                  Interpolation interpolation);

  const std::vector<FloatTrack>& FloatTracks() const { return floatTracks_; }
  const std::vector<PictureTrack>& PictureTracks() const { return pictureTracks_; }
  const std::vector<AnimationEvent>& Events() const { return events_; }  // sorted by time
  // Every path the clip drives, each once.
  std::vector<std::string> Paths() const;
  bool Empty() const { return floatTracks_.empty() && pictureTracks_.empty() && events_.empty(); }

  // The track's value at a time (clamped to the keys). Empty for no such track.
  std::optional<float> Evaluate(const std::string& path, AnimProperty property, float time) const;
  // Writes every track's value at `time` (clamped to 0..Length) to the tree
  // under root. A path that names no object is skipped with a warning, once.
  void Sample(Object& root, float time) const;
  // Events with from < time <= to (and time == 0 too when from < 0), in
  // order, appended to out. No wrapping: callers split looped spans.
  void EventsBetween(float from, float to, std::vector<const AnimationEvent*>& out) const;

 private:
  FloatTrack& TrackFor(const std::string& path, AnimProperty property);
  PictureTrack& PictureTrackFor(const std::string& path);

  std::string name_;
  float length_ = 0;
  bool loop_ = false;
  std::vector<FloatTrack> floatTracks_;
  std::vector<PictureTrack> pictureTracks_;
  std::vector<AnimationEvent> events_;
};

// More event firings than this in one step means a tiny looping clip under a
// huge step; the rest of the span is skipped rather than stalling the frame.
inline constexpr int kMaxFiringsPerStep = 256;

// Implemented by components that want a clip's events on their object.
// The animator calls it on every component of the animated object that
// implements it, enabled or not.
class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual void OnAnimationEvent(const std::string& name) = 0;
  // Events with a number arrive here; by default only their name is passed on.
  virtual void OnAnimationEventInt(const std::string& name, int value) {
    (void)value;
    OnAnimationEvent(name);
  }
};

// Calls OnAnimationEvent on each receiver of the object; the number of
// receivers reached.
int SendAnimationEvent(Object& object, const AnimationEvent& event);

}  // namespace engine
