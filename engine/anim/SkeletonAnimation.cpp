/*
 * Plays named clips on numbered tracks over one object tree. Each Step first moves every track's
 * time on, calling event and completion handlers and starting queued entries, and then applies all
 * playing tracks in index order, so a higher track wins where two drive the same property. The
 * values of a bone are captured before a clip first drives it, and starting an animation normally
 * puts them back so that nothing of the previous one lingers. Handlers may restart tracks or
 * destroy the object, which each track's serial and Alive detect.
 */
#include "engine/anim/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Graphic.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

// Takes in the whole subtree because an Alpha track changes every Graphic below its target, not
// just the target's own.
void CollectGraphics(Object& o, std::vector<std::pair<Ref<Graphic>, Color>>& out) {
  for (Graphic* g : o.GetComponents<Graphic>()) out.emplace_back(Ref<Graphic>(g), g->GetColor());
  for (Object* child : o.Children()) CollectGraphics(*child, out);
}

}  // namespace

SkeletonAnimation::SkeletonAnimation() = default;
SkeletonAnimation::~SkeletonAnimation() = default;

void SkeletonAnimation::DefineAnimation(AnimationClip clip) {
  if (clip.Name().empty()) {
    LogWarning("skeleton on \"", GetObject().Name(), "\": an animation without a name is ignored");
    return;
  }
  std::string name = clip.Name();
  // Tracks hold the name and look the clip up at each use, so a redefined animation takes effect
  // on a track that is already playing it.
  animations_[name] = std::move(clip);
}

bool SkeletonAnimation::HasAnimation(const std::string& name) const { return animations_.count(name) > 0; }

const AnimationClip* SkeletonAnimation::FindAnimation(const std::string& name) const {
  auto it = animations_.find(name);
  return it == animations_.end() ? nullptr : &it->second;
}

std::vector<std::string> SkeletonAnimation::AnimationNames() const {
  std::vector<std::string> out;
  for (const auto& [name, clip] : animations_) out.push_back(name);
  return out;
}

// Needs track >= 0, which callers check. Asking for track 2 when there are none creates 0, 1 and
// 2. Growing tracks_ may move its elements, so don't keep the reference across calls that can add
// a track.
SkeletonAnimation::Track& SkeletonAnimation::TrackAt(int track) {
  if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<size_t>(track) + 1);
  return tracks_[static_cast<size_t>(track)];
}

// Replaces whatever the track plays and empties its queue. The pose changes within the call, while
// events at time 0 wait for the next Step.
bool SkeletonAnimation::SetAnimation(int track, const std::string& name, bool loop) {
  if (track < 0 || !HasAnimation(name)) {
    LogWarning("skeleton on \"", GetObject().Name(), "\": cannot set animation \"", name, "\" on track ",
               track);
    return false;
  }
  // Resets the bones of all tracks, which is why ApplyTracks has to follow. It comes before
  // Capture so that a bone seen for the first time doesn't record colours that an alpha track on a
  // parent had changed.
  SetToSetupPose();
  Track& tr = TrackAt(track);
  tr.queue.clear();
  tr.current = TrackEntry{track, name, loop, 0, 0};
  tr.playing = true;
  tr.completed = false;
  tr.fresh = true;
  ++tr.serial;
  Capture(animations_.at(name));
  ApplyTracks();
  return true;
}

// Queues an entry to start when the current animation completes; for a looping one that is the end
// of its running pass. The delay counts from that moment.
bool SkeletonAnimation::AddAnimation(int track, const std::string& name, bool loop, float delay) {
  if (track < 0 || !HasAnimation(name)) {
    LogWarning("skeleton on \"", GetObject().Name(), "\": cannot queue animation \"", name, "\" on track ",
               track);
    return false;
  }
  Track& tr = TrackAt(track);
  TrackEntry entry{track, name, loop, 0, std::max(0.0f, delay)};
  if (!tr.playing || (tr.completed && tr.queue.empty())) {
    // Nothing would ever complete to start it: it starts now, after its delay.
    if (tr.playing) SetToSetupPose();
    // With a delay above 0 the entry is current at once, but ApplyTracks leaves it out until the
    // delay has run down.
    tr.current = entry;
    tr.playing = true;
    tr.completed = false;
    tr.fresh = true;
    ++tr.serial;
    Capture(animations_.at(name));
    ApplyTracks();
    return true;
  }
  tr.queue.push_back(entry);
  return true;
}

// Leaves the bones as the last pose set them. The slot stays, so the other track numbers don't
// shift, and the new serial ends a dispatch under way.
void SkeletonAnimation::ClearTrack(int track) {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return;
  Track& tr = tracks_[static_cast<size_t>(track)];
  tr.playing = false;
  tr.completed = false;
  tr.queue.clear();
  ++tr.serial;
}

void SkeletonAnimation::ClearTracks() {
  for (size_t i = 0; i < tracks_.size(); ++i) ClearTrack(static_cast<int>(i));
}

// A finished animation is still returned, as it goes on holding its last pose. The pointer leads
// into tracks_, so use it at once.
const TrackEntry* SkeletonAnimation::GetCurrent(int track) const {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
  const Track& tr = tracks_[static_cast<size_t>(track)];
  return tr.playing ? &tr.current : nullptr;
}

Object* SkeletonAnimation::FindBone(const std::string& path) const {
  if (path.empty()) return &GetObject();
  return GetObject().Find(path);
}

void SkeletonAnimation::Capture(const AnimationClip& clip) {
  for (const std::string& path : clip.Paths()) {
    // The first capture is kept. Taking it again later would record values that an animation has
    // already changed.
    if (setup_.count(path)) continue;
    Object* bone = FindBone(path);
    if (!bone) continue;  // the clip warns when it is applied
    SetupValues v;
    v.bone = bone;
    v.position = bone->LocalPosition();
    v.rotation = bone->LocalRotation();
    v.scale = bone->LocalScale();
    v.active = bone->ActiveSelf();
    if (Image* image = bone->GetComponent<Image>()) {
      v.hasPicture = true;
      v.picture = image->Picture();
    }
    CollectGraphics(*bone, v.colors);
    setup_[path] = std::move(v);
  }
}

void SkeletonAnimation::SetToSetupPose() {
  for (auto& [path, v] : setup_) {
    Object* bone = v.bone.get();
    // The bone may have been destroyed since the capture.
    if (!bone) continue;
    bone->SetLocalPosition(v.position);
    bone->SetLocalRotation(v.rotation);
    bone->SetLocalScale(v.scale);
    if (v.hasPicture)
      if (Image* image = bone->GetComponent<Image>()) image->SetPicture(v.picture);
    for (auto& [graphic, color] : v.colors)
      if (Graphic* g = graphic.get()) g->SetColor(color);
    // Last, so a bone that becomes active again already has its own values back.
    bone->SetActive(v.active);
  }
}

void SkeletonAnimation::ApplyTracks() {
  for (const Track& tr : tracks_) {
    if (!tr.playing || tr.current.delay > 0) continue;
    const AnimationClip* clip = FindAnimation(tr.current.animation);
    if (!clip) continue;
    float len = clip->Length();
    float t = tr.current.time;
    if (len <= 0)
      t = 0;
    else if (tr.current.loop)
      t = std::fmod(t, len);
    else
      t = std::min(t, len);
    clip->Sample(GetObject(), t);
    if (!Alive()) return;
  }
}

bool SkeletonAnimation::Alive() const { return !IsDestroyed() && !GetObject().IsDestroyed(); }

// Moves the queue's first entry onto the track and plays it for the time left over from the one
// before. The pose is not applied here; Step does that after all tracks.
bool SkeletonAnimation::StartNext(int index, float carry) {
  Track& tr = tracks_[static_cast<size_t>(index)];
  if (tr.queue.empty()) return true;
  TrackEntry next = tr.queue.front();
  tr.queue.pop_front();
  SetToSetupPose();
  tr.current = next;
  tr.completed = false;
  tr.fresh = true;
  ++tr.serial;
  // AddAnimation checked the name before queuing it.
  Capture(animations_.at(next.animation));
  return StepTrack(index, carry);
}

// Advances one track and reports what it passed. Tracks are looked up by index each time, because
// a handler may add a track and so resize tracks_. False means the entry being stepped was
// replaced or the object is gone.
bool SkeletonAnimation::StepTrack(int index, float seconds) {
  size_t i = static_cast<size_t>(index);
  if (!tracks_[i].playing || tracks_[i].completed) return true;
  if (tracks_[i].current.delay > 0) {
    tracks_[i].current.delay -= seconds;
    if (tracks_[i].current.delay > 0) return true;
    // The part of the step beyond the delay is played: a delay of 0.1 with a step of 0.25 leaves
    // 0.15.
    seconds = -tracks_[i].current.delay;
    tracks_[i].current.delay = 0;
  }
  const AnimationClip* clip = FindAnimation(tracks_[i].current.animation);
  if (!clip) return true;
  unsigned long long serial = tracks_[i].serial;
  // The span excludes its lower end, so a fresh entry starts from -1 to include events at time 0.
  float from = tracks_[i].fresh ? -1.0f : tracks_[i].current.time;
  float to = tracks_[i].current.time + seconds;
  tracks_[i].fresh = false;
  tracks_[i].current.time = to;
  float len = clip->Length();
  // A clip without length can't loop; it completes once on its first step.
  bool loop = tracks_[i].current.loop && len > 0;

  // Events and completions in (from, to], in time order; a completion sorts
  // after an event at the same moment.
  struct Firing {
    float at;
    int event;  // -1 for a completion
  };
  std::vector<Firing> firings;
  const auto& events = clip->Events();
  for (size_t e = 0; e < events.size(); ++e) {
    float et = events[e].time;
    if (!loop) {
      if (et <= len && et > from && et <= to) firings.push_back({et, static_cast<int>(e)});
      continue;
    }
    float k = std::max(0.0f, std::floor((from - et) / len) + 1);
    for (float at = et + k * len; at <= to && firings.size() < static_cast<size_t>(kMaxFiringsPerStep);
         k += 1, at = et + k * len)
      if (at > from) firings.push_back({at, static_cast<int>(e)});
  }
  if (!loop) {
    if (len > from && len <= to) firings.push_back({len, -1});
  } else {
    // Passes end at len, 2 * len and so on. With len = 0.5, from = 0.4 and to = 1.1, k starts at 1
    // and completions fall at 0.5 and 1.0.
    float k = std::max(1.0f, std::floor(from / len) + 1);
    // The doubled limit leaves room for completions when a loop's events have used up theirs.
    for (float at = k * len; at <= to && firings.size() < static_cast<size_t>(2 * kMaxFiringsPerStep);
         k += 1, at = k * len)
      if (at > from) firings.push_back({at, -1});
  }
  std::stable_sort(firings.begin(), firings.end(), [](const Firing& a, const Firing& b) {
    if (a.at != b.at) return a.at < b.at;
    return a.event >= 0 && b.event < 0;
  });
  if (firings.size() > static_cast<size_t>(2 * kMaxFiringsPerStep)) firings.resize(2 * kMaxFiringsPerStep);

  // Copies: the clip may be redefined and the handlers changed by a handler.
  std::vector<AnimationEvent> eventCopies(events.begin(), events.end());
  auto stillHere = [&] { return Alive() && tracks_[i].serial == serial; };
  for (const Firing& f : firings) {
    TrackEntry entry = tracks_[i].current;
    // The entry tells handlers the moment of the firing, not the end of the step. It counts across
    // passes: in the third pass of a 1 s loop, an event at 0.2 comes with entry time 2.2, while
    // the event's own time stays 0.2.
    entry.time = f.at;
    if (f.event >= 0) {
      const AnimationEvent& ev = eventCopies[static_cast<size_t>(f.event)];
      SkeletonEvent se{ev.name, ev.time, ev.intParameter};
      auto handlers = eventHandlers_;
      for (auto& [id, h] : handlers) {
        h(entry, se);
        if (!stillHere()) return false;
      }
      continue;
    }
    // Copied for each firing, so handlers may subscribe or unsubscribe; a change counts from the
    // next firing.
    auto handlers = completeHandlers_;
    for (auto& [id, h] : handlers) {
      h(entry);
      if (!stillHere()) return false;
    }
    // Tested after the handlers and before completed is set, so an animation that a handler adds
    // here starts at once. A 1 s clip stepped to 1.1 passes 0.1 on. Later firings of the old entry
    // are dropped.
    if (!tracks_[i].queue.empty()) return StartNext(index, to - f.at);
    if (!loop) tracks_[i].completed = true;
  }
  return true;
}

void SkeletonAnimation::Step(float seconds) {
  if (!Alive()) return;
  float dt = seconds * timeScale_ * (speedSource_ ? speedSource_() : 1.0f);
  // Negative and NaN steps become 0; the pose is still applied.
  if (!(dt > 0)) dt = 0;
  // The size is read on every pass because a handler may add tracks.
  for (size_t i = 0; i < tracks_.size(); ++i) {
    StepTrack(static_cast<int>(i), dt);
    if (!Alive()) return;
  }
  // Applied once all tracks have moved, so the handlers called above run before this step's pose
  // is written.
  ApplyTracks();
}

void SkeletonAnimation::Update() {
  const Time& time = GetWorld().GetTime();
  Step(unscaledTime_ ? time.UnscaledDeltaTime() : time.DeltaTime());
}

int SkeletonAnimation::SubscribeEvent(EventHandler handler) {
  if (!handler) return 0;
  // Both kinds of handler draw on the same counter, so an id belongs to one list only and must go
  // to the matching unsubscribe call.
  int id = nextId_++;
  eventHandlers_.emplace_back(id, std::move(handler));
  return id;
}

void SkeletonAnimation::UnsubscribeEvent(int id) {
  eventHandlers_.erase(std::remove_if(eventHandlers_.begin(), eventHandlers_.end(),
                                      [id](const auto& p) { return p.first == id; }),
                       eventHandlers_.end());
}

int SkeletonAnimation::SubscribeComplete(CompleteHandler handler) {
  if (!handler) return 0;
  int id = nextId_++;
  completeHandlers_.emplace_back(id, std::move(handler));
  return id;
}

void SkeletonAnimation::UnsubscribeComplete(int id) {
  completeHandlers_.erase(std::remove_if(completeHandlers_.begin(), completeHandlers_.end(),
                                         [id](const auto& p) { return p.first == id; }),
                          completeHandlers_.end());
}

}  // namespace engine
