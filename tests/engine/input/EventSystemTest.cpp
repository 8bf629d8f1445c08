/*
 * Sends pointer events through a World's EventSystem and checks which component receives them.
 * Tests queue actions at canvas points; a Tick delivers them in order by finding the topmost
 * target under the point and walking up from it to an enabled handler. Button handlers record each
 * event in a Journal and keep a copy of its data. Raycast is also tested on its own, without a
 * tick, as are the conversions between window, viewport, canvas and world points.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "tests/support/Journal.h"

namespace {

using engine::EventSystem;
using engine::Image;
using engine::Object;
using engine::PointerAction;
using engine::PointerEventData;
using engine::Vec2;
using engine::World;
using testing::ElementsAre;
using testing::IsEmpty;
using testsupport::Journal;

constexpr float kTol = 1e-3f;

// Takes every pointer event and writes "<object> <event>".
class Button : public engine::Component,
               public engine::IPointerDownHandler,
               public engine::IPointerUpHandler,
               public engine::IDragHandler,
               public engine::IPointerClickHandler,
               public engine::IScrollHandler {
 public:
  explicit Button(Journal& journal) : journal_(journal) {}
  // Holds the event data in the same order as the journal lines, so an index into it matches a
  // line of the expected list.
  std::vector<PointerEventData> seen;
  std::function<void(Button&)> onDown;

  void OnPointerDown(const PointerEventData& e) override {
    Note("down", e);
    // Comes after Note because the action may destroy this very object, as one test does.
    if (onDown) onDown(*this);
  }
  void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
  void OnDrag(const PointerEventData& e) override { Note("drag", e); }
  void OnPointerClick(const PointerEventData& e) override { Note("click", e); }
  void OnScroll(const PointerEventData& e, float amount) override {
    // The cast drops the decimals, so an amount of 3 reads "scroll 3" and not "scroll 3.000000".
    Note("scroll " + std::to_string(static_cast<int>(amount)), e);
  }

 private:
  void Note(const std::string& what, const PointerEventData& e) {
    journal_.Add(Name() + " " + what);
    seen.push_back(e);
  }
  Journal& journal_;
};

// Handles neither press nor release, so it shows that a click doesn't depend on the target taking
// those.
class ClickOnly : public engine::Component, public engine::IPointerClickHandler {
 public:
  explicit ClickOnly(Journal& journal) : journal_(journal) {}
  void OnPointerClick(const PointerEventData&) override { journal_.Add(Name() + " click"); }

 private:
  Journal& journal_;
};

// A full-screen canvas; the default viewport is the reference size, so a
// viewport pixel is a canvas unit and canvas point (375, 667) is its centre.
class EventSystemTest : public testing::Test {
 protected:
  void SetUp() override {
    canvas = world.CreateObject("canvas");
    engine::MakeScreenCanvas(*canvas);
  }
  EventSystem& events() { return world.Events(); }
  // Places the image by its centre, relative to the parent. Images take raycasts from the start,
  // and later siblings lie on top of earlier ones.
  Object* Img(Object* parent, const std::string& name, Vec2 at, Vec2 size) {
    Object* o = world.CreateObject(name, parent);
    o->SetLocalPosition(at);
    o->SetSize(size);
    o->AddComponent<Image>();
    return o;
  }
  // Canvas point from the centre, as the canvas's children are placed.
  static Vec2 At(Vec2 fromCentre) { return {375 + fromCentre.x, 667 + fromCentre.y}; }
  std::string HitName(Vec2 fromCentre) {
    Object* hit = events().Raycast(world, At(fromCentre));
    return hit ? hit->Name() : "(none)";
  }
  // Each call is a frame of its own, so two moves give two separate drag events. Tests that need
  // several events in one frame queue them directly.
  void Pointer(PointerAction action, Vec2 fromCentre, int id = 0, float scroll = 0) {
    events().QueueCanvasPointer(action, At(fromCentre), id, scroll);
    world.Tick(0.005f);
  }

  // Declared before the world so that it outlives the components holding a reference to it.
  Journal journal;
  World world;
  Object* canvas = nullptr;
};

TEST_F(EventSystemTest, TheTopmostRaycastTargetWins) {
  Img(canvas, "back", {0, 0}, {400, 400});
  Object* front = Img(canvas, "front", {100, 0}, {200, 200});
  // Text is not a raycast target unless told to be, so this label covers both images without
  // blocking them.
  Object* label = world.CreateObject("label", canvas);
  label->SetSize({400, 400});
  label->AddComponent<engine::Text>()->SetText("over everything");

  // In x, back spans -200 to 200 and front spans 0 to 200. So 100 lies on both, -150 only on back,
  // and 250 on neither.
  EXPECT_EQ(HitName({100, 0}), "front");
  EXPECT_EQ(HitName({-150, 0}), "back");
  EXPECT_EQ(HitName({250, 0}), "(none)");  // outside both

  front->GetComponent<Image>()->SetRaycastTarget(false);
  EXPECT_EQ(HitName({100, 0}), "back");
  front->GetComponent<Image>()->SetRaycastTarget(true);
  front->SetActive(false);
  EXPECT_EQ(HitName({100, 0}), "back");
  front->SetActive(true);
  // Alpha plays no part in hit testing; only the raycast flag and the active state take an object
  // out.
  front->GetComponent<Image>()->SetAlpha(0);  // invisible but still a target
  EXPECT_EQ(HitName({100, 0}), "front");
}

TEST_F(EventSystemTest, RotatedTargetsAreHitInTheirOwnFrame) {
  Object* bar = Img(canvas, "bar", {0, 0}, {300, 20});
  // Upright, the bar reaches 150 up and down but only 10 to each side. The point (140, 0) would
  // hit it if the rotation were ignored.
  bar->SetLocalRotation(90);
  EXPECT_EQ(HitName({0, 140}), "bar");
  EXPECT_EQ(HitName({140, 0}), "(none)");
}

TEST_F(EventSystemTest, HigherSortingOrderIsOnTopWhateverTheTreeOrder) {
  Object* popupCanvas = canvas;
  // This canvas comes first in the tree, so without sorting orders the later hud would be on top.
  // Order 10 beats the hud's 0, and -1 further down loses to it.
  popupCanvas->GetComponent<engine::Canvas>()->SetSortingOrder(10);
  Img(popupCanvas, "popup", {0, 0}, {200, 200});
  Object* hud = world.CreateObject("hud");
  engine::MakeScreenCanvas(*hud, 0);
  Img(hud, "hud button", {0, 0}, {200, 200});
  EXPECT_EQ(HitName({0, 0}), "popup");
  popupCanvas->GetComponent<engine::Canvas>()->SetSortingOrder(-1);
  EXPECT_EQ(HitName({0, 0}), "hud button");
}

TEST_F(EventSystemTest, RectMaskClipsHitsOfItsChildren) {
  Img(canvas, "background", {0, 0}, {750, 1334});
  Object* view = world.CreateObject("view", canvas);
  // The view spans -100 to 100 while its content spans -300 to 300. A hit at 99 counts; at 150 the
  // content is cut off and the search goes on to the background behind it.
  view->SetSize({200, 200});
  view->AddComponent<engine::RectMask>();
  Img(view, "content", {0, 0}, {600, 100});
  EXPECT_EQ(HitName({0, 0}), "content");
  EXPECT_EQ(HitName({99, 0}), "content");
  EXPECT_EQ(HitName({150, 0}), "background");  // on the content, but outside the view
}

TEST_F(EventSystemTest, PressDragReleaseAndClickReachTheNearestHandlerAncestor) {
  // The card has no image and can't be hit itself. It gets its events because the search climbs
  // from the icon through the face to the first handler.
  Object* card = world.CreateObject("card", canvas);
  Button* button = card->AddComponent<Button>(journal);
  Img(card, "face", {0, 0}, {200, 100});
  Img(card->Find("face"), "icon", {50, 0}, {40, 40});  // the hit: a picture on a picture

  Pointer(PointerAction::Down, {50, 0});
  EXPECT_TRUE(events().IsPointerDown(0));
  Pointer(PointerAction::Move, {60, 10});
  Pointer(PointerAction::Move, {70, 5});
  Pointer(PointerAction::Up, {70, 5});
  EXPECT_FALSE(events().IsPointerDown(0));
  // The release is reported before the click.
  EXPECT_THAT(journal.Take(), ElementsAre("card down", "card drag", "card drag", "card up", "card click"));

  ASSERT_EQ(button->seen.size(), 5u);
  const PointerEventData& down = button->seen[0];
  // The canvas centre is at 375, so the press at 50 arrives as 425.
  EXPECT_NEAR(down.position.x, 425, kTol);
  EXPECT_NEAR(down.position.y, 667, kTol);
  EXPECT_NEAR(down.pressPosition.x, 425, kTol);
  EXPECT_TRUE(down.HasCamera());
  EXPECT_NEAR(down.cameraPixelWidth, 750, kTol);
  // The second move goes from (60, 10) to (70, 5). Its delta is (10, -5), measured from the move
  // before and not from the press, while pressPosition stays at 425.
  const PointerEventData& drag = button->seen[2];
  EXPECT_NEAR(drag.delta.x, 10, kTol);
  EXPECT_NEAR(drag.delta.y, -5, kTol);
  EXPECT_NEAR(drag.pressPosition.x, 425, kTol);
}

TEST_F(EventSystemTest, ReleasingElsewhereGivesUpButNoClick) {
  Object* a = Img(canvas, "a", {-200, 0}, {100, 100});
  Object* b = Img(canvas, "b", {200, 0}, {100, 100});
  a->AddComponent<Button>(journal);
  b->AddComponent<Button>(journal);
  Pointer(PointerAction::Down, {-200, 0});
  // The release lands on b, yet "up" goes to a, which took the press, and b hears nothing. A click
  // needs press and release to lead to the same handler.
  Pointer(PointerAction::Up, {200, 0});
  EXPECT_THAT(journal.Take(), ElementsAre("a down", "a up"));
  Pointer(PointerAction::Down, {-200, 0});
  Pointer(PointerAction::Up, {0, 500});
  EXPECT_THAT(journal.Take(), ElementsAre("a down", "a up"));
}

TEST_F(EventSystemTest, TheHandlerClosestToTheHitWinsAndDisabledOnesAreSkipped) {
  Object* outer = world.CreateObject("outer", canvas);
  outer->AddComponent<Button>(journal);
  Object* inner = Img(outer, "inner", {0, 0}, {100, 100});
  Button* own = inner->AddComponent<Button>(journal);
  Pointer(PointerAction::Down, {0, 0});
  Pointer(PointerAction::Up, {0, 0});
  EXPECT_THAT(journal.Take(), ElementsAre("inner down", "inner up", "inner click"));

  // A disabled handler is passed over as if it weren't there, so the same hit now climbs on to the
  // outer object.
  own->SetEnabled(false);
  Pointer(PointerAction::Down, {0, 0});
  Pointer(PointerAction::Up, {0, 0});
  EXPECT_THAT(journal.Take(), ElementsAre("outer down", "outer up", "outer click"));
}

TEST_F(EventSystemTest, AClickOnlyHandlerGetsItsClick) {
  Object* link = Img(canvas, "link", {0, 0}, {100, 100});
  link->AddComponent<ClickOnly>(journal);
  Pointer(PointerAction::Down, {0, 0});
  Pointer(PointerAction::Up, {10, 10});
  EXPECT_THAT(journal.Take(), ElementsAre("link click"));
}

TEST_F(EventSystemTest, DragGoesToTheDragHandlerEvenWithoutAPressHandler) {
  struct Dragger : engine::Component, engine::IDragHandler {
    int drags = 0;
    void OnDrag(const PointerEventData&) override { ++drags; }
  };
  Object* area = world.CreateObject("area", canvas);
  Dragger* dragger = area->AddComponent<Dragger>();
  // The pad reaches 150 from the centre, so the move to (200, 200) below is well outside it.
  Img(area, "pad", {0, 0}, {300, 300});
  Pointer(PointerAction::Down, {0, 0});
  Pointer(PointerAction::Move, {200, 200});  // leaving the pad does not stop a drag
  Pointer(PointerAction::Up, {200, 200});
  Pointer(PointerAction::Move, {0, 0});  // no hover events once released
  // Only the move between press and release counts; the one after the release must add nothing.
  EXPECT_EQ(dragger->drags, 1);
}

TEST_F(EventSystemTest, PressOnNothingDeliversNothing) {
  Img(canvas, "button", {0, 0}, {100, 100})->AddComponent<Button>(journal);
  Pointer(PointerAction::Down, {300, 500});
  // The pointer is over the button from here on, but the press began on nothing and is never
  // handed to an object it reaches later.
  Pointer(PointerAction::Move, {0, 0});
  Pointer(PointerAction::Up, {0, 0});
  EXPECT_THAT(journal.Lines(), IsEmpty());
}

TEST_F(EventSystemTest, PointersAreTrackedApart) {
  Object* left = Img(canvas, "left", {-200, 0}, {100, 100});
  Object* right = Img(canvas, "right", {200, 0}, {100, 100});
  left->AddComponent<Button>(journal);
  right->AddComponent<Button>(journal);
  events().QueueCanvasPointer(PointerAction::Down, At({-200, 0}), 1);
  events().QueueCanvasPointer(PointerAction::Down, At({200, 0}), 2);
  // All three events share one tick and are delivered in the order queued. Pointer 1 is released
  // while pointer 2 stays pressed, so each id needs its own press state.
  events().QueueCanvasPointer(PointerAction::Up, At({-200, 0}), 1);
  world.Tick(0.005f);
  EXPECT_TRUE(events().IsPointerDown(2));
  EXPECT_FALSE(events().IsPointerDown(1));
  events().QueueCanvasPointer(PointerAction::Up, At({200, 0}), 2);
  world.Tick(0.005f);
  EXPECT_THAT(journal.Take(),
              ElementsAre("left down", "right down", "left up", "left click", "right up", "right click"));
}

TEST_F(EventSystemTest, AHandlerDestroyedOnPressGetsNothingMore) {
  Object* bubble = Img(canvas, "bubble", {0, 0}, {100, 100});
  Button* b = bubble->AddComponent<Button>(journal);
  // Destroys the pressed object in the middle of its own event. The system must drop the target
  // then, or the move and release below would reach a dead component.
  b->onDown = [&](Button& me) { world.Destroy(&me.GetObject()); };
  Pointer(PointerAction::Down, {0, 0});
  Pointer(PointerAction::Move, {5, 5});
  Pointer(PointerAction::Up, {5, 5});
  EXPECT_THAT(journal.Take(), ElementsAre("bubble down"));
  EXPECT_EQ(canvas->ChildCount(), 0);
}

TEST_F(EventSystemTest, ScrollGoesToTheScrollHandlerUnderThePointer) {
  Img(canvas, "list", {0, 0}, {300, 300})->AddComponent<Button>(journal);
  Pointer(PointerAction::Scroll, {0, 0}, 0, 3);
  // The list reaches 150 from the centre, so this scroll at 400 finds no handler and leaves no
  // line.
  Pointer(PointerAction::Scroll, {400, 0}, 0, 3);
  EXPECT_THAT(journal.Take(), ElementsAre("list scroll 3"));
}

TEST_F(EventSystemTest, EventsArriveBeforeTheFramesUpdates) {
  struct Watcher : engine::Component {
    Journal* journal = nullptr;
    void Update() override { journal->Add("update"); }
  };
  Img(canvas, "button", {0, 0}, {100, 100})->AddComponent<Button>(journal);
  // The pointer can be set after AddComponent because Update doesn't run before the first tick.
  world.CreateObject("watcher")->AddComponent<Watcher>()->journal = &journal;
  events().QueueCanvasPointer(PointerAction::Down, At({0, 0}));
  EXPECT_THAT(journal.Lines(), IsEmpty());  // queued, not yet delivered
  world.Tick(0.005f);
  EXPECT_THAT(journal.Take(), ElementsAre("button down", "update"));
}

TEST_F(EventSystemTest, CanvasAndWindowPointsMapIntoTheViewport) {
  // A viewport of half the reference size, 100 px in and 50 px down the window.
  events().SetViewport(100, 50, 375, 667);
  Button* button = Img(canvas, "centre", {0, 0}, {100, 100})->AddComponent<Button>(journal);

  // Canvas points keep the reference size whatever the viewport: (375, 667) is halved to (187.5,
  // 333.5). The offset in the window plays no part.
  events().QueueCanvasPointer(PointerAction::Down, {375, 667});
  world.Tick(0.005f);
  ASSERT_EQ(button->seen.size(), 1u);
  EXPECT_NEAR(button->seen[0].position.x, 187.5f, kTol);
  EXPECT_NEAR(button->seen[0].position.y, 333.5f, kTol);
  EXPECT_NEAR(button->seen[0].cameraPixelHeight, 667, kTol);

  // Window pixels run down from the top-left of the window.
  events().QueueWindowPointer(PointerAction::Up, 100 + 187.5f, 50 + 333.5f, 0);
  world.Tick(0.005f);
  // The release brought two events, up and click, on top of the earlier press.
  ASSERT_EQ(button->seen.size(), 3u);
  EXPECT_NEAR(button->seen[1].position.x, 187.5f, kTol);
  EXPECT_NEAR(button->seen[1].position.y, 333.5f, kTol);
  EXPECT_THAT(journal.Take(), ElementsAre("centre down", "centre up", "centre click"));

  // The viewport's bottom edge is at 50 + 667 = 717 in the window, so y = 697 is 20 above it, and
  // x = 110 is 10 in from the left.
  events().QueueWindowPointer(PointerAction::Down, 110, 50 + 667 - 20, 3);
  events().QueueViewportPointer(PointerAction::Down, {10, 20}, 4);
  world.Tick(0.005f);  // both land at viewport (10, 20), on nothing
  // A pointer counts as down even when its press hit nothing.
  EXPECT_TRUE(events().IsPointerDown(3));
  EXPECT_TRUE(events().IsPointerDown(4));
}

TEST_F(EventSystemTest, ViewportAndWorldPointsConvertBothWays) {
  EventSystem& e = events();
  // The world's origin is at the middle of the viewport, so the top right corner below lies half a
  // camera width and height away.
  Vec2 centre = e.ViewportToWorld({375, 667});
  EXPECT_NEAR(centre.x, 0, kTol);
  EXPECT_NEAR(centre.y, 0, kTol);
  Vec2 top = e.ViewportToWorld({750, 1334});
  EXPECT_NEAR(top.x, engine::kCameraWidth / 2, kTol);
  EXPECT_NEAR(top.y, engine::kCameraHeight / 2, kTol);
  // A corner, a fractional point and one near the right edge have to survive the round trip, which
  // catches a wrong offset as well as a wrong scale.
  for (Vec2 p : {Vec2{0, 0}, Vec2{12.5f, 900}, Vec2{750, 3}}) {
    Vec2 back = e.WorldToViewport(e.ViewportToWorld(p));
    EXPECT_NEAR(back.x, p.x, kTol);
    EXPECT_NEAR(back.y, p.y, kTol);
  }
}

TEST_F(EventSystemTest, BackKeyPressesAreCountedUntilTaken) {
  events().QueueBackKey();
  events().QueueBackKey();
  // Taking the presses resets the count, so the second call gives 0. No tick is needed, unlike for
  // pointer events.
  EXPECT_EQ(events().TakeBackPresses(), 2);
  EXPECT_EQ(events().TakeBackPresses(), 0);
}

}  // namespace
