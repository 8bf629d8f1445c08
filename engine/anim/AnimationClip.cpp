/*
 * Builds keyframed animation data and applies it to a tree of objects. The builder calls find or
 * create a track by path and property, and InsertKey keeps its keys in time order, which the
 * binary searches in ValueAt and Sample rely on. Sample finds each track's object from the root,
 * works out the value at the given time and writes it there. Events sit apart in their own
 * time-ordered list: EventsBetween picks those a step of time passed, and SendAnimationEvent hands
 * one to the receivers on an object. Time is passed in by the caller; nothing here advances it.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Graphic.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

// Keeps one key per time: a key at exactly the time of an existing one replaces it, and any other
// goes in at its sorted place.
template <typename K>
void InsertKey(std::vector<K>& keys, K key) {
  auto it =
      std::lower_bound(keys.begin(), keys.end(), key.time, [](const K& k, float t) { return k.time < t; });
  if (it != keys.end() && it->time == key.time)
    *it = std::move(key);
  else
    keys.insert(it, std::move(key));
}

// Holds the first value before the first key and the last value after the last. Between keys (0,
// 10) and (2, 30), time 0.5 gives f = 0.25 and the value 15; a stepped track stays at 10.
float ValueAt(const AnimationClip::FloatTrack& track, float time) {
  const auto& keys = track.keys;
  if (keys.empty()) return 0;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The returns above leave a time strictly between the first and last key, so next is a real key
  // and has one before it. A time exactly on a key makes that key prev, so a stepped track
  // switches at the key itself.
  auto next =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  auto prev = next - 1;
  bool stepped = track.interpolation == Interpolation::Step || track.property == AnimProperty::Active;
  if (stepped) return prev->value;
  float span = next->time - prev->time;
  float f = span > 0 ? (time - prev->time) / span : 1;
  return Lerp(prev->value, next->value, f);
}

// Sampled every frame over a whole popup or title: graphics are found by
// their role, without a cast or a list per object.
void SetAlphaDeep(Object& o, float alpha) {
  // The cast is unchecked, so a component that reports the kGraphic role must be a Graphic.
  for (const auto& comp : o.Components())
    if (comp->DrawRoles() & draw_roles::kGraphic) static_cast<Graphic*>(comp.get())->SetAlpha(alpha);
  // Children get the same alpha, not a product with their own, so differences in alpha within the
  // subtree are overwritten.
  for (Object* child : o.Children()) SetAlphaDeep(*child, alpha);
}

// Writes one channel and reads the others back first, so separate X and Y tracks on one object
// don't undo each other.
void Apply(Object& target, AnimProperty property, float v) {
  switch (property) {
    case AnimProperty::PositionX: {
      Vec3 p = target.LocalPosition();
      target.SetLocalPosition(Vec3{v, p.y, p.z});
      break;
    }
    case AnimProperty::PositionY: {
      Vec3 p = target.LocalPosition();
      target.SetLocalPosition(Vec3{p.x, v, p.z});
      break;
    }
    case AnimProperty::Rotation:
      target.SetLocalRotation(v);
      break;
    case AnimProperty::ScaleX: {
      Vec3 s = target.LocalScale();
      target.SetLocalScale({v, s.y, s.z});
      break;
    }
    case AnimProperty::ScaleY: {
      Vec3 s = target.LocalScale();
      target.SetLocalScale({s.x, v, s.z});
      break;
    }
    case AnimProperty::ColorR:
    case AnimProperty::ColorG:
    case AnimProperty::ColorB:
    case AnimProperty::ColorA: {
      Graphic* g = target.GetComponent<Graphic>();
      if (!g) {
        Log::Once(LogLevel::Warning, "anim-nographic:" + target.Name(),
                  "animation colour track on \"" + target.Name() + "\", which has no graphic");
        break;
      }
      Color c = g->GetColor();
      if (property == AnimProperty::ColorR) c.r = v;
      if (property == AnimProperty::ColorG) c.g = v;
      if (property == AnimProperty::ColorB) c.b = v;
      if (property == AnimProperty::ColorA) c.a = v;
      g->SetColor(c);
      break;
    }
    case AnimProperty::Alpha:
      SetAlphaDeep(target, v);
      break;
    case AnimProperty::Active:
      // A value of exactly 0.5 counts as off.
      target.SetActive(v > 0.5f);
      break;
  }
}

// An empty path means the root itself. Null makes Sample skip that track while the rest of the
// clip still applies.
Object* Resolve(Object& root, const std::string& path, const std::string& clipName) {
  if (path.empty()) return &root;
  Object* o = root.Find(path);
  if (!o)
    Log::Once(LogLevel::Warning, "anim-path:" + clipName + ":" + root.Name() + ":" + path,
              "animation \"" + clipName + "\" on \"" + root.Name() + "\": no object at \"" + path + "\"");
  return o;
}

}  // namespace

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(length < 0 ? 0 : length), loop_(loop) {}

// A positive length given at construction wins even if keys lie beyond it. Otherwise the latest
// key or event decides: keys ending at 0.5 and an event at 0.8 give 0.8, and an empty clip gives
// 0.
float AnimationClip::Length() const {
  if (length_ > 0) return length_;
  float last = 0;
  for (const auto& t : floatTracks_)
    if (!t.keys.empty()) last = std::max(last, t.keys.back().time);
  for (const auto& t : pictureTracks_)
    if (!t.keys.empty()) last = std::max(last, t.keys.back().time);
  if (!events_.empty()) last = std::max(last, events_.back().time);
  return last;
}

AnimationClip::FloatTrack& AnimationClip::TrackFor(const std::string& path, AnimProperty property) {
  for (auto& t : floatTracks_)
    if (t.path == path && t.property == property) return t;
  FloatTrack t;
  t.path = path;
  t.property = property;
  if (property == AnimProperty::Active) t.interpolation = Interpolation::Step;
  floatTracks_.push_back(std::move(t));
  return floatTracks_.back();
}

AnimationClip::PictureTrack& AnimationClip::PictureTrackFor(const std::string& path) {
  for (auto& t : pictureTracks_)
    if (t.path == path) return t;
  pictureTracks_.push_back({path, {}});
  return pictureTracks_.back();
}

// Negative times become 0, so a key at -1 replaces one already at 0.
AnimationClip& AnimationClip::Key(const std::string& path, AnimProperty property, float time, float value) {
  InsertKey(TrackFor(path, property).keys, Keyframe{std::max(0.0f, time), value});
  return *this;
}

// Adds to the keys the track already has; the interpolation then applies to the whole track,
// earlier keys included.
AnimationClip& AnimationClip::Keys(const std::string& path, AnimProperty property, std::vector<Keyframe> keys,
                                   Interpolation interpolation) {
  FloatTrack& track = TrackFor(path, property);
  for (Keyframe& k : keys) InsertKey(track.keys, Keyframe{std::max(0.0f, k.time), k.value});
  track.interpolation = property == AnimProperty::Active ? Interpolation::Step : interpolation;
  return *this;
}

AnimationClip& AnimationClip::Position(const std::string& path, float time, Vec2 position) {
  return Key(path, AnimProperty::PositionX, time, position.x)
      .Key(path, AnimProperty::PositionY, time, position.y);
}

AnimationClip& AnimationClip::Scale(const std::string& path, float time, Vec2 scale) {
  return Key(path, AnimProperty::ScaleX, time, scale.x).Key(path, AnimProperty::ScaleY, time, scale.y);
}

AnimationClip& AnimationClip::Rotation(const std::string& path, float time, float degrees) {
  return Key(path, AnimProperty::Rotation, time, degrees);
}

// Colours only the graphic on the object itself, whereas Alpha also reaches the graphics below it.
AnimationClip& AnimationClip::Tint(const std::string& path, float time, Color color) {
  return Key(path, AnimProperty::ColorR, time, color.r)
      .Key(path, AnimProperty::ColorG, time, color.g)
      .Key(path, AnimProperty::ColorB, time, color.b)
      .Key(path, AnimProperty::ColorA, time, color.a);
}

AnimationClip& AnimationClip::Alpha(const std::string& path, float time, float alpha) {
  return Key(path, AnimProperty::Alpha, time, alpha);
}

AnimationClip& AnimationClip::Active(const std::string& path, float time, bool active) {
  return Key(path, AnimProperty::Active, time, active ? 1.0f : 0.0f);
}

AnimationClip& AnimationClip::Picture(const std::string& path, float time, std::string picture) {
  InsertKey(PictureTrackFor(path).keys, PictureKeyframe{std::max(0.0f, time), std::move(picture)});
  return *this;
}

AnimationClip& AnimationClip::Event(float time, std::string name) {
  AnimationEvent e{std::max(0.0f, time), std::move(name), std::nullopt};
  // Events at the same time keep the order they were added in.
  auto it = std::upper_bound(events_.begin(), events_.end(), e.time,
                             [](float t, const AnimationEvent& ev) { return t < ev.time; });
  events_.insert(it, std::move(e));
  return *this;
}

AnimationClip& AnimationClip::Event(float time, std::string name, int intParameter) {
  Event(time, std::move(name));
  // The one just added is the last one at its time.
  float t = std::max(0.0f, time);
  // t is clamped as the other overload clamps it. With a raw -1 the search would stop before the
  // event just stored at 0, and it - 1 would not be that event.
  auto it = std::upper_bound(events_.begin(), events_.end(), t,
                             [](float tt, const AnimationEvent& ev) { return tt < ev.time; });
  (it - 1)->intParameter = intParameter;
  return *this;
}

// Changes only a track that already exists, so call it after adding keys. Active tracks stay
// stepped.
AnimationClip& AnimationClip::SetInterpolation(const std::string& path, AnimProperty property,
                                               Interpolation interpolation) {
  for (auto& t : floatTracks_)
    if (t.path == path && t.property == property && property != AnimProperty::Active)
      t.interpolation = interpolation;
  return *this;
}

std::vector<std::string> AnimationClip::Paths() const {
  std::vector<std::string> out;
  auto add = [&out](const std::string& p) {
    if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
  };
  for (const auto& t : floatTracks_) add(t.path);
  for (const auto& t : pictureTracks_) add(t.path);
  return out;
}

// Nullopt means no keys for this path and property, as distinct from a value of 0. Unlike Sample,
// it does not limit the time to Length().
std::optional<float> AnimationClip::Evaluate(const std::string& path, AnimProperty property,
                                             float time) const {
  for (const auto& t : floatTracks_)
    if (t.path == path && t.property == property && !t.keys.empty()) return ValueAt(t, time);
  return std::nullopt;
}

void AnimationClip::Sample(Object& root, float time) const {
  if (root.IsDestroyed()) return;
  // A time past the end holds the final pose; wrapping a looping clip is left to the caller.
  time = Clamp(time, 0.0f, Length());
  // Active tracks last: switching an object off must not hide the values
  // the same sample gives it.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& t : floatTracks_) {
      // Pass 0 takes everything but Active tracks, pass 1 only those; pictures belong to pass 0,
      // hence the break below.
      if (t.keys.empty() || (t.property == AnimProperty::Active) != (pass == 1)) continue;
      if (Object* target = Resolve(root, t.path, name_)) Apply(*target, t.property, ValueAt(t, time));
    }
    if (pass == 1) break;
    for (const auto& t : pictureTracks_) {
      if (t.keys.empty()) continue;
      Object* target = Resolve(root, t.path, name_);
      if (!target) continue;
      Image* image = target->GetComponent<Image>();
      if (!image) {
        Log::Once(
            LogLevel::Warning, "anim-noimage:" + name_ + ":" + t.path,
            "animation \"" + name_ + "\": \"" + target->Name() + "\" has no image for its picture track");
        continue;
      }
      auto next = std::upper_bound(t.keys.begin(), t.keys.end(), time,
                                   [](float tt, const PictureKeyframe& k) { return tt < k.time; });
      // Pictures never blend: the latest key at or before the time is shown, or the first key if
      // none has been reached. With keys at 0.2 and 0.6, times 0.1 and 0.5 both show the first.
      const PictureKeyframe& key = next == t.keys.begin() ? t.keys.front() : *(next - 1);
      if (image->Picture() != key.picture) image->SetPicture(key.picture);
    }
  }
}

// Takes events after from and up to and including to, so back-to-back steps report each event
// once: one at 0.5 belongs to 0 to 0.5, not to 0.5 to 1. An event at 0 needs a negative from.
// Results are appended to out and point into this clip's own list, so use them before adding
// events.
void AnimationClip::EventsBetween(float from, float to, std::vector<const AnimationEvent*>& out) const {
  for (const AnimationEvent& e : events_) {
    if (e.time > to) break;
    if (e.time > from || (from < 0 && e.time >= 0)) out.push_back(&e);
  }
}

// Reaches receivers on this object only, not its children, and returns how many were called.
int SendAnimationEvent(Object& object, const AnimationEvent& event) {
  // Receivers may add components or destroy the object: walk a copy.
  std::vector<AnimationEventReceiver*> receivers;
  std::vector<std::weak_ptr<LifeToken>> tokens;
  for (const auto& c : object.Components()) {
    if (c->IsDestroyed()) continue;
    if (auto* r = dynamic_cast<AnimationEventReceiver*>(c.get())) {
      receivers.push_back(r);
      tokens.push_back(c->Token());
    }
  }
  int reached = 0;
  for (size_t i = 0; i < receivers.size(); ++i) {
    auto token = tokens[i].lock();
    // An earlier receiver may have destroyed this component; its raw pointer must not be used once
    // the token is gone.
    if (!token || token->gone) continue;
    ++reached;
    // Tests whether a parameter was given, not its value, so a parameter of 0 still takes the int
    // call.
    if (event.intParameter)
      receivers[i]->OnAnimationEventInt(event.name, *event.intParameter);
    else
      receivers[i]->OnAnimationEvent(event.name);
  }
  return reached;
}

}  // namespace engine
