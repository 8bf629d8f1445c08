#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/render/Graphic.h"

namespace engine {

// What plays on one track.
struct TrackEntry {
  int track = 0;
  std::string animation;
  bool loop = false;
  float time = 0;   // seconds into the animation (not wrapped by loops)
  float delay = 0;  // seconds still to wait before a queued entry starts
};

// A named moment of an animation, sent to the subscribers.
struct SkeletonEvent {
  std::string name;
  float time = 0;
  std::optional<int> intParameter;
};

// Our skeletal-animation stand-in. The skeleton is the object's tree of
// child "bone" objects, each drawn by its own Image; animations are clips
// over those bones. Tracks play independently, later tracks applied over
// earlier ones. Steps once a frame in Update by the frame time, times the
// time scale and the speed source (if set).
//
// An animation that is not looping completes once at its end and then holds
// its last pose; a looping one completes at the end of every pass. On
// completion the next queued entry of the track starts (after its delay).
// Setting an animation on a track (or starting a queued one) first puts
// every bone driven so far back to its pose before any animation ran (the
// setup pose). A new entry's events at time 0 go out on its first step, so a
// handler may set animations without re-entering itself.
class SkeletonAnimation : public Component {
 public:
  using EventHandler = std::function<void(const TrackEntry&, const SkeletonEvent&)>;
  using CompleteHandler = std::function<void(const TrackEntry&)>;

  SkeletonAnimation();
  ~SkeletonAnimation() override;

  // The animations, by the clip's name (a later one of the same name replaces it).
  void DefineAnimation(AnimationClip clip);
  bool HasAnimation(const std::string& name) const;
  const AnimationClip* FindAnimation(const std::string& name) const;
  std::vector<std::string> AnimationNames() const;

  // Replaces what plays on the track and empties its queue. False, with a
  // warning and nothing changed, for an unknown animation or a negative track.
  bool SetAnimation(int track, const std::string& name, bool loop);
  // Queues an animation after the track's last entry; it starts `delay`
  // seconds after that entry completes. Starts at once (after the delay) on
  // an empty track.
  bool AddAnimation(int track, const std::string& name, bool loop, float delay = 0);
  void ClearTrack(int track);
  void ClearTracks();
  // What plays on a track now; nullptr for an empty track.
  const TrackEntry* GetCurrent(int track) const;
  // Puts every bone driven so far back to its setup pose.
  void SetToSetupPose();
  // A bone by path under the skeleton ("arm_l" or "body/arm_l").
  Object* FindBone(const std::string& path) const;

  // Subscriptions; each returns an id for unsubscribing.
  int SubscribeEvent(EventHandler handler);
  void UnsubscribeEvent(int id);
  int SubscribeComplete(CompleteHandler handler);
  void UnsubscribeComplete(int id);

  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale; }
  void SetSpeedSource(std::function<float()> source) { speedSource_ = std::move(source); }
  bool UsesUnscaledTime() const { return unscaledTime_; }
  void SetUseUnscaledTime(bool v) { unscaledTime_ = v; }

  // Advances every track by `seconds` before the time scale.
  void Step(float seconds);

 protected:
  void Update() override;

 private:
  struct Track {
    bool playing = false;
    TrackEntry current;
    bool completed = false;  // a finished once-only entry holds its last pose
    bool fresh = false;      // not stepped yet: its events at time 0 are still due
    std::deque<TrackEntry> queue;
    unsigned long long serial = 0;  // bumps when the current entry changes
  };
  struct SetupValues {
    Ref<Object> bone;
    Vec3 position;
    float rotation = 0;
    Vec3 scale;
    bool active = true;
    bool hasPicture = false;
    std::string picture;
    std::vector<std::pair<Ref<Graphic>, Color>> colors;  // every graphic of the bone's subtree
  };

  Track& TrackAt(int track);
  void Capture(const AnimationClip& clip);
  void ApplyTracks();
  // False when the step must stop for this track (the component went away
  // or a callback changed the track).
  bool StepTrack(int index, float seconds);
  bool StartNext(int index, float carry);
  bool Alive() const;

  std::map<std::string, AnimationClip> animations_;
  std::vector<Track> tracks_;
  std::map<std::string, SetupValues> setup_;  // by bone path
  std::vector<std::pair<int, EventHandler>> eventHandlers_;
  std::vector<std::pair<int, CompleteHandler>> completeHandlers_;
  int nextId_ = 1;
  float timeScale_ = 1;
  bool unscaledTime_ = false;
  std::function<float()> speedSource_;
};

}  // namespace engine
