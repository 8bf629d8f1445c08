/*
 * Checks how keyed tracks and events are stored in an AnimationClip, read back at a given time and
 * written into objects. The first tests work on a bare clip through its chained calls and queries.
 * The ClipSampleTest ones build a small object tree in a World, sample a clip at chosen times and
 * look at what changed, with the log captured so that warnings can be checked too. The last test
 * uses no clip and sends events straight to the components of an object.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/World.h"
#include "engine/render/Graphic.h"
#include "engine/util/Log.h"

namespace {

using engine::AnimationClip;
using engine::AnimationEvent;
using engine::AnimProperty;
using engine::Color;
using engine::Image;
using engine::Interpolation;
using engine::Object;
using engine::World;
using testing::ElementsAre;
using testing::HasSubstr;

// One sample time with the value expected there. `what` is printed on failure, because the
// generated test names carry only an index.
struct InterpolationCase {
  const char* what;
  float time;
  float expected;
};

class ClipInterpolationTest : public testing::TestWithParam<InterpolationCase> {};

// Keys 0 -> 10 at 0.5 s and 1 s, 30 at 2 s.
TEST_P(ClipInterpolationTest, LinearTrackBetweenAndOutsideItsKeys) {
  AnimationClip clip("c");
  // The key at 1 s goes in before the one at 0.5 s, so the cases also cover keys added out of time
  // order.
  clip.Key("", AnimProperty::PositionX, 1, 10).Key("", AnimProperty::PositionX, 0.5f, 0);
  clip.Key("", AnimProperty::PositionX, 2, 30);
  const InterpolationCase& c = GetParam();
  EXPECT_FLOAT_EQ(*clip.Evaluate("", AnimProperty::PositionX, c.time), c.expected) << c.what;
}

// 0.75 s is half way from 0.5 to 1, giving 0 + 0.5 x 10 = 5. 1.25 s is a quarter of the way from 1
// to 2, giving 10 + 0.25 x 20 = 15. Times outside the keys take the nearest key's value and are
// not extrapolated.
INSTANTIATE_TEST_SUITE_P(Times, ClipInterpolationTest,
                         testing::Values(InterpolationCase{"before the first key", 0, 0},
                                         InterpolationCase{"on the first key", 0.5f, 0},
                                         InterpolationCase{"half way", 0.75f, 5},
                                         InterpolationCase{"on a middle key", 1, 10},
                                         InterpolationCase{"a quarter into the last span", 1.25f, 15},
                                         InterpolationCase{"after the last key", 5, 30}));

TEST(AnimationClipTest, SteppedTracksHoldTheLastKeyUntilTheNext) {
  AnimationClip clip("c");
  clip.Keys("", AnimProperty::Rotation, {{0, 0}, {1, 90}}, Interpolation::Step);
  clip.Active("", 0, true).Active("", 0.5f, false);
  // Active is stepped whatever is asked for.
  clip.SetInterpolation("", AnimProperty::Active, Interpolation::Linear);
  // Linear interpolation would give 89.1 here; a stepped track still reads its first key.
  EXPECT_FLOAT_EQ(*clip.Evaluate("", AnimProperty::Rotation, 0.99f), 0);
  EXPECT_FLOAT_EQ(*clip.Evaluate("", AnimProperty::Rotation, 1), 90);
  // Active flags read back as floats, 1 for on and 0 for off.
  EXPECT_FLOAT_EQ(*clip.Evaluate("", AnimProperty::Active, 0.49f), 1);
  EXPECT_FLOAT_EQ(*clip.Evaluate("", AnimProperty::Active, 0.5f), 0);
  // A property without a track gives an empty optional, which keeps "not animated" apart from a
  // value of 0.
  EXPECT_FALSE(clip.Evaluate("", AnimProperty::ScaleX, 0).has_value());
}

TEST(AnimationClipTest, AKeyAtAnExistingTimeReplacesIt) {
  AnimationClip clip("c");
  clip.Key("", AnimProperty::ScaleX, 0.5f, 1).Key("", AnimProperty::ScaleX, 0.5f, 2);
  // ASSERT rather than EXPECT, because the next line indexes the first track.
  ASSERT_EQ(clip.FloatTracks().size(), 1u);
  EXPECT_EQ(clip.FloatTracks()[0].keys.size(), 1u);
  EXPECT_FLOAT_EQ(*clip.Evaluate("", AnimProperty::ScaleX, 0.5f), 2);
}

TEST(AnimationClipTest, LengthIsTheSetOneOrTheLastKeyOrEvent) {
  AnimationClip clip("c");
  EXPECT_FLOAT_EQ(clip.Length(), 0);
  // Each addition lies later than the last, so a float key, a picture key and an event are each
  // shown to stretch the derived length: 0.75, then 1, then 1.5.
  clip.Key("a", AnimProperty::PositionY, 0.75f, 1);
  EXPECT_FLOAT_EQ(clip.Length(), 0.75f);
  clip.Picture("a", 1.0f, "p.svg");
  EXPECT_FLOAT_EQ(clip.Length(), 1.0f);
  clip.Event(1.5f, "End");
  EXPECT_FLOAT_EQ(clip.Length(), 1.5f);
  // A length that was set wins even when it cuts off keys and events, here those after 0.25 s.
  clip.SetLength(0.25f);
  EXPECT_FLOAT_EQ(clip.Length(), 0.25f);
  clip.SetLength(-3);  // bad input falls back to the derived length
  EXPECT_FLOAT_EQ(clip.Length(), 1.5f);
}

TEST(AnimationClipTest, EventsBetweenTakesTheHalfOpenSpanAndTimeZeroOnlyFromBefore) {
  AnimationClip clip("c");
  // The start of a span is excluded and its end included, so back-to-back spans such as 0 to 0.5
  // and 0.5 to 1 deliver an event at 0.5 once. An event at time 0 therefore needs a start below
  // zero, hence the -1.
  clip.Event(0.5f, "b").Event(0, "a").Event(0.5f, "c").Event(1, "d");
  auto names = [&](float from, float to) {
    // The pointers refer to events held by the clip, so the names are copied out for comparing.
    std::vector<const AnimationEvent*> out;
    clip.EventsBetween(from, to, out);
    std::vector<std::string> n;
    for (auto* e : out) n.push_back(e->name);
    return n;
  };
  EXPECT_THAT(names(-1, 0), ElementsAre("a"));
  EXPECT_THAT(names(0, 0.5f), ElementsAre("b", "c"));  // same time: in the order added
  EXPECT_THAT(names(0.5f, 0.75f), ElementsAre());
  EXPECT_THAT(names(0.5f, 1), ElementsAre("d"));
  EXPECT_THAT(names(-1, 2), ElementsAre("a", "b", "c", "d"));
}

TEST(AnimationClipTest, EventNumbersStayWithTheirEvent) {
  AnimationClip clip("c");
  // "Plain" is added last but is the earliest, so it comes first in Events(). The two events at
  // 0.5 s keep the order they were added in, 5 before 7.
  clip.Event(0.5f, "Play", 5).Event(0.5f, "Play", 7).Event(0.25f, "Plain");
  ASSERT_EQ(clip.Events().size(), 3u);
  EXPECT_FALSE(clip.Events()[0].intParameter.has_value());
  EXPECT_EQ(*clip.Events()[1].intParameter, 5);
  EXPECT_EQ(*clip.Events()[2].intParameter, 7);
}

class ClipSampleTest : public testing::Test {
 protected:
  void SetUp() override { engine::Log::SetCapture(&log); }
  // The log holds the address of a fixture member, so the capture has to end before the fixture is
  // destroyed.
  void TearDown() override { engine::Log::SetCapture(nullptr); }

  std::string log;
  World world;
};

TEST_F(ClipSampleTest, SampleWritesTransformsOfTheObjectAndOfDescendantsByPath) {
  Object* root = world.CreateObject("root");
  // The chain is root, body, arm. Track paths start below the sampled object, so the arm is
  // "body/arm" and the root itself is the empty path.
  Object* arm = world.CreateObject("arm", world.CreateObject("body", root));
  root->SetLocalPosition(engine::Vec3{1, 2, 3});
  AnimationClip clip("move", 1);
  clip.Position("", 0, {0, 0}).Position("", 1, {10, 20});
  clip.Rotation("body/arm", 0, 0).Rotation("body/arm", 1, 90);
  clip.Key("body/arm", AnimProperty::ScaleY, 0, 1).Key("body/arm", AnimProperty::ScaleY, 1, 3);

  // Half way through, the position is (5, 10), the rotation 45 and the y scale 1 + 0.5 x 2 = 2.
  clip.Sample(*root, 0.5f);
  EXPECT_EQ(root->LocalPosition(), (engine::Vec3{5, 10, 3}));  // z kept
  EXPECT_FLOAT_EQ(arm->LocalRotation(), 45);
  EXPECT_FLOAT_EQ(arm->LocalScale().x, 1);  // untouched by the clip
  EXPECT_FLOAT_EQ(arm->LocalScale().y, 2);
  // Times outside the clip are clamped.
  clip.Sample(*root, 7);
  EXPECT_FLOAT_EQ(arm->LocalRotation(), 90);
}

TEST_F(ClipSampleTest, ColourTracksDriveTheFirstGraphicAndAlphaTheWholeSubtree) {
  Object* root = world.CreateObject("root");
  Image* first = root->AddComponent<Image>();
  Image* second = root->AddComponent<Image>();
  Image* child = world.CreateObject("child", root)->AddComponent<Image>();
  // A colour of its own shows later whether a track wrote to the second image.
  second->SetColor({0.5f, 0.5f, 0.5f, 1});

  AnimationClip tint("tint");
  tint.Tint("", 0, Color{1, 0, 0, 0.5f});
  tint.Sample(*root, 0);
  EXPECT_EQ(first->GetColor(), (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(second->GetColor(), (Color{0.5f, 0.5f, 0.5f, 1}));

  AnimationClip fade("fade");
  // An alpha track reaches each graphic on the object and below it, while the tint above stopped
  // at the first one and set its alpha along with its colour.
  fade.Alpha("", 0, 0.25f);
  fade.Sample(*root, 0);
  EXPECT_FLOAT_EQ(first->Alpha(), 0.25f);
  EXPECT_FLOAT_EQ(second->Alpha(), 0.25f);
  EXPECT_FLOAT_EQ(child->Alpha(), 0.25f);
  EXPECT_FLOAT_EQ(second->GetColor().r, 0.5f);  // only alpha changes
}

TEST_F(ClipSampleTest, PicturesAndActiveFlagsStep) {
  Object* root = world.CreateObject("root");
  Object* lamp = world.CreateObject("lamp", root);
  Image* image = lamp->AddComponent<Image>();
  AnimationClip clip("blink", 1);
  clip.Picture("lamp", 0, "off.svg").Picture("lamp", 0.5f, "on.svg");
  clip.Active("lamp", 0, true).Active("lamp", 0.75f, false);

  clip.Sample(*root, 0.49f);
  EXPECT_EQ(image->Picture(), "off.svg");
  clip.Sample(*root, 0.5f);
  EXPECT_EQ(image->Picture(), "on.svg");
  EXPECT_TRUE(lamp->ActiveSelf());
  clip.Sample(*root, 0.8f);
  EXPECT_FALSE(lamp->ActiveSelf());
  // Going back in time restores both values, so a sample depends on the time it is given and not
  // on the one before. The lamp is inactive at this point and must still be reached, or a clip
  // could not switch its target back on.
  clip.Sample(*root, 0.1f);
  EXPECT_TRUE(lamp->ActiveSelf());
  EXPECT_EQ(image->Picture(), "off.svg");
}

TEST_F(ClipSampleTest, AMissingTargetIsSkippedWithOneWarningAndTheRestStillApplies) {
  Object* root = world.CreateObject("hero");
  Object* head = world.CreateObject("head", root);
  AnimationClip clip("nod");
  // Two different misses: "neck" names no object, while "head" exists but has no Image for the
  // picture track. The rotation of "head" must apply all the same.
  clip.Rotation("neck", 0, 10).Rotation("head", 0, 20).Picture("head", 0, "x.svg");
  clip.Sample(*root, 0);
  clip.Sample(*root, 0);
  EXPECT_FLOAT_EQ(head->LocalRotation(), 20);
  EXPECT_THAT(log, HasSubstr("no object at \"neck\""));
  // The first and last match coincide when the word occurs once. They would also agree if it were
  // absent, which is why the check for the warning comes first.
  EXPECT_EQ(log.find("neck"), log.rfind("neck"));  // once
  EXPECT_THAT(log, HasSubstr("has no image"));
}

// A receiver that notes what it was sent.
class Listener : public engine::Component, public engine::AnimationEventReceiver {
 public:
  explicit Listener(std::vector<std::string>& out) : out_(out) {}
  void OnAnimationEvent(const std::string& name) override { out_.push_back(name); }

 private:
  // The list belongs to the test body and is gone before the fixture's world, so a listener must
  // not write to it during teardown.
  std::vector<std::string>& out_;
};

class NumberListener : public Listener {
 public:
  using Listener::Listener;
  // Overriding this hook without calling the base keeps numbered events out of the plain list.
  void OnAnimationEventInt(const std::string& name, int value) override {
    numbers.push_back(name + ":" + std::to_string(value));
  }
  std::vector<std::string> numbers;
};

TEST_F(ClipSampleTest, EventsReachEveryReceiverOfTheObjectAndNumbersTheirOwnHook) {
  Object* o = world.CreateObject("o");
  std::vector<std::string> a, b;
  o->AddComponent<Listener>(a);
  o->AddComponent<Image>();  // not a receiver
  NumberListener* n = o->AddComponent<NumberListener>(b);
  // It shares its list with the first listener, so an event sent to it after its destruction would
  // show up as a doubled entry.
  Listener* gone = o->AddComponent<Listener>(a);
  world.DestroyComponent(gone);

  // The result counts the receivers reached: four components were added, but the image is no
  // receiver and one listener is destroyed.
  EXPECT_EQ(engine::SendAnimationEvent(*o, {0, "Hit", std::nullopt}), 2);
  EXPECT_EQ(engine::SendAnimationEvent(*o, {0, "Play", 5}), 2);
  EXPECT_THAT(a, ElementsAre("Hit", "Play"));  // the default passes the name on
  EXPECT_THAT(b, ElementsAre("Hit"));
  EXPECT_THAT(n->numbers, ElementsAre("Play:5"));
}

}  // namespace
