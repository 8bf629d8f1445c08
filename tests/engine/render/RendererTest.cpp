/*
 * Tests the way from a tree of objects to the commands a back end receives. CollectDrawList is
 * checked first for paint order and clip rectangles; Renderer::Draw is then run against a
 * recording back end, and the image and text commands are compared in pixels. Fill, angle and
 * letterbox rules are tables of cases run by parameterised tests. The last tests count frames
 * begun and ended to show when a draw is skipped or cut down to the changed area. Canvas y grows
 * upwards and pixel y downwards, which is why vertical offsets change sign throughout.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/Renderer.h"
#include "tests/support/RecordingBackend.h"

namespace {

using engine::CollectDrawList;
using engine::FillMethod;
using engine::FillOrigin;
using engine::Image;
using engine::ImageDrawCommand;
using engine::Object;
using engine::Renderer;
using engine::Vec2;
using engine::ViewportMapping;
using engine::World;
using testing::ElementsAre;
using testsupport::RecordingBackend;

constexpr float kRendererTol = 1e-3f;

// A world with screen canvases. The back end is the reference size
// (750 x 1334 pixels), so one canvas unit is one pixel and canvas (0, 0)
// lands on pixel (375, 667).
class RendererTest : public testing::Test {
 protected:
  // Screens made without an order share sorting order 0, so they tie and are drawn in the order
  // they were created.
  Object* Screen(const std::string& name, int order = 0) {
    Object* o = world.CreateObject(name);
    engine::MakeScreenCanvas(*o, order);
    return o;
  }
  // An image whose picture is its name, so draws can be told apart.
  Object* Img(Object* parent, const std::string& name, Vec2 at = {0, 0}, Vec2 size = {100, 50}) {
    Object* o = world.CreateObject(name, parent);
    o->SetLocalPosition(at);
    o->SetSize(size);
    o->AddComponent<Image>()->SetPicture(name);
    return o;
  }
  // Reads the names straight from the draw list, without a back end, so it shows paint order even
  // for graphics that would produce no command.
  std::vector<std::string> Order() const {
    std::vector<std::string> out;
    for (const auto& item : CollectDrawList(world).items) out.push_back(item.graphic->GetObject().Name());
    return out;
  }
  // Draws the whole world and finds the command by picture, which works because Img uses the
  // object's name as its picture. Names must therefore be unique within a test. The record is
  // cleared at the start, so read the returned command before calling this again.
  const ImageDrawCommand& DrawOne(Object* o) {
    backend.ClearRecord();
    renderer.Draw(world, engine::Color::Black());
    for (const auto& cmd : backend.Images())
      if (cmd.picture == o->Name()) return cmd;
    // A static object lets the function return a valid reference after recording the failure, so
    // the test goes on and reports instead of crashing.
    static ImageDrawCommand none;
    ADD_FAILURE() << o->Name() << " was not drawn";
    return none;
  }

  World world;
  RecordingBackend backend;
  // Declared after the back end because members are built in declaration order and the renderer
  // takes a reference to it.
  Renderer renderer{backend};
};

TEST_F(RendererTest, SiblingOrderPaintsLaterSiblingsOnTop) {
  Object* root = Screen("root");
  Object* a = Img(root, "a");
  Img(a, "a1");
  Img(root, "b");
  Object* c = Img(root, "c");
  // The tree is walked depth first with a parent before its children, so "a1" is painted over "a"
  // but under the next sibling "b".
  EXPECT_THAT(Order(), ElementsAre("a", "a1", "b", "c"));
  c->SetAsFirstSibling();
  EXPECT_THAT(Order(), ElementsAre("c", "a", "a1", "b"));
}

TEST_F(RendererTest, InactiveDisabledAndDestroyedGraphicsAreLeftOut) {
  Object* root = Screen("root");
  Object* hidden = Img(root, "hidden");
  Img(hidden, "under hidden");
  Object* off = Img(root, "off");
  Object* gone = Img(root, "gone");
  Img(root, "shown");
  // Three different ways out of the list: deactivating an object takes its whole subtree with it,
  // disabling the component removes that graphic, and a destroyed object disappears at once,
  // although no Tick has run.
  hidden->SetActive(false);
  off->GetComponent<Image>()->SetEnabled(false);
  world.Destroy(gone);
  EXPECT_THAT(Order(), ElementsAre("shown"));
}

TEST_F(RendererTest, RootCanvasesDrawBySortingOrderAndTiesKeepTreeOrder) {
  Object* top = Screen("top", 5);
  Object* bottom = Screen("bottom", -1);
  Object* tieFirst = Screen("tie first", 0);
  Object* tieSecond = Screen("tie second", 0);
  Img(top, "top image");
  Img(bottom, "bottom image");
  Img(tieFirst, "tie first image");
  Img(tieSecond, "tie second image");
  EXPECT_THAT(Order(), ElementsAre("bottom image", "tie first image", "tie second image", "top image"));
  // Sorting is worked out again on each collection: -5 is below the -1 of "bottom", so the last
  // canvas becomes the first.
  top->GetComponent<engine::Canvas>()->SetSortingOrder(-5);
  EXPECT_EQ(Order().front(), "top image");
}

TEST_F(RendererTest, NestedCanvasesSortOnlyWhenTheyOverrideSorting) {
  Object* a = Screen("A", 5);
  Object* b = Screen("B", 7);
  Img(a, "a1");
  Object* nested = Img(a, "nested");
  Img(nested, "nested child");
  Img(a, "a2");
  Img(b, "b1");
  // Order 10 has no effect by itself. Once the override is set, the canvas and its child leave the
  // parent's group and are sorted as a group of their own against the roots at 5 and 7.
  nested->AddComponent<engine::Canvas>()->SetSortingOrder(10);
  // Without the override the nested canvas is part of its parent's group.
  EXPECT_THAT(Order(), ElementsAre("a1", "nested", "nested child", "a2", "b1"));

  nested->GetComponent<engine::Canvas>()->SetOverrideSorting(true);
  EXPECT_THAT(Order(), ElementsAre("a1", "a2", "b1", "nested", "nested child"));

  // 6 falls between the parent's 5 and the 7 of "B", so the group lands between them.
  nested->GetComponent<engine::Canvas>()->SetSortingOrder(6);
  EXPECT_THAT(Order(), ElementsAre("a1", "a2", "nested", "nested child", "b1"));

  // Below every root: drawn first, not after its parent.
  nested->GetComponent<engine::Canvas>()->SetSortingOrder(0);
  EXPECT_THAT(Order(), ElementsAre("nested", "nested child", "a1", "a2", "b1"));

  // Equal to its parent: right after the parent's own group.
  nested->GetComponent<engine::Canvas>()->SetSortingOrder(5);
  EXPECT_THAT(Order(), ElementsAre("a1", "a2", "nested", "nested child", "b1"));

  // An overriding canvas is still a child in the tree, so deactivating it removes its group as
  // well.
  nested->SetActive(false);
  EXPECT_THAT(Order(), ElementsAre("a1", "a2", "b1"));
}

TEST_F(RendererTest, MasksClipTheirDescendantsToTheirWorldRectangle) {
  Object* root = Screen("root");
  // Centred at x 100 and 200 wide, it spans 0..200 across and -100..100 up in canvas units. The
  // list holds clips in world units, hence the factor kCanvasScale in the checks.
  Object* mask = Img(root, "mask", {100, 0}, {200, 200});
  mask->AddComponent<engine::RectMask>();
  Object* inner = Img(mask, "inner", {0, 0}, {300, 50});
  Object* innerMask = Img(inner, "inner mask", {0, 0}, {100, 400});
  innerMask->AddComponent<engine::RectMask>();
  Img(innerMask, "deep");
  Img(root, "after");

  engine::DrawList list = CollectDrawList(world);
  ASSERT_EQ(list.items.size(), 5u);
  // A clip of -1 means unclipped; other values index the list's clips. A mask limits its
  // descendants, not the graphic on its own object.
  EXPECT_EQ(list.items[0].clip, -1);  // the mask's own picture is not clipped
  // Fatal on purpose: the value is used as an index just below, and -1 turned into size_t would
  // read far out of range.
  ASSERT_GE(list.items[1].clip, 0);
  EXPECT_EQ(list.items[4].clip, -1);
  const engine::Rect& outer = list.clips[static_cast<size_t>(list.items[1].clip)];
  float s = engine::kCanvasScale;
  EXPECT_NEAR(outer.xMin(), 0 * s, kRendererTol);
  EXPECT_NEAR(outer.xMax(), 200 * s, kRendererTol);
  EXPECT_NEAR(outer.yMin(), -100 * s, kRendererTol);
  EXPECT_NEAR(outer.yMax(), 100 * s, kRendererTol);
  // The nested mask is cut down to the outer one.
  const engine::Rect& deep = list.clips[static_cast<size_t>(list.items[3].clip)];
  // The inner mask is centred at x 100 and 100 wide, giving 50..150. Its height of 400 would reach
  // -200..200, but the outer mask cuts that to -100..100.
  EXPECT_NEAR(deep.xMin(), 50 * s, kRendererTol);
  EXPECT_NEAR(deep.xMax(), 150 * s, kRendererTol);
  EXPECT_NEAR(deep.yMin(), -100 * s, kRendererTol);
  EXPECT_NEAR(deep.yMax(), 100 * s, kRendererTol);

  backend.ClearRecord();
  renderer.Draw(world, engine::Color::Black());
  // Clips are not stacked in the back end. The outer one is popped before the inner one is pushed,
  // which works because the inner rectangle has already been cut to the outer one.
  EXPECT_THAT(backend.Calls(), ElementsAre("image mask", "push", "image inner", "image inner mask", "pop",
                                           "push", "image deep", "pop", "image after"));
  ASSERT_FALSE(backend.Clips().empty());
  const auto& push = backend.Clips().front();
  EXPECT_NEAR(push.x, 375, kRendererTol);
  // The mask's top edge is 100 units above the centre, and 667 - 100 = 567. A clip is passed as
  // its top-left corner and size, unlike images, which carry their centre.
  EXPECT_NEAR(push.y, 567, kRendererTol);
  EXPECT_NEAR(push.w, 200, kRendererTol);
  EXPECT_NEAR(push.h, 200, kRendererTol);
  EXPECT_EQ(backend.FramesBegun(), 1);
  EXPECT_EQ(backend.FramesEnded(), 1);
}

TEST_F(RendererTest, ImageCommandPlacesTheRectangleInPixels) {
  Object* root = Screen("root");
  Object* o = Img(root, "pic", {-100, 200}, {120, 60});
  o->GetComponent<Image>()->SetColor(engine::Color::Hex(0xff8000, 0.5f));
  const ImageDrawCommand& cmd = DrawOne(o);
  // x is 375 - 100 = 275; y is 667 - 200 = 467, since up on the canvas is a smaller pixel row.
  EXPECT_NEAR(cmd.center.x, 275, kRendererTol);
  EXPECT_NEAR(cmd.center.y, 467, kRendererTol);
  EXPECT_NEAR(cmd.width, 120, kRendererTol);
  EXPECT_NEAR(cmd.height, 60, kRendererTol);
  EXPECT_EQ(cmd.u0, 0);
  EXPECT_EQ(cmd.v0, 0);
  EXPECT_EQ(cmd.u1, 1);
  EXPECT_EQ(cmd.v1, 1);
  EXPECT_NEAR(cmd.angleDegrees, 0, kRendererTol);
  EXPECT_FALSE(cmd.flipX);
  EXPECT_FLOAT_EQ(cmd.color.a, 0.5f);
  // The middle byte 0x80 is 128, so green is 128/255, slightly more than a half.
  EXPECT_FLOAT_EQ(cmd.color.g, 128 / 255.0f);

  // A pivot off the centre moves the rectangle, not the object.
  o->SetPivot({0, 0});
  const ImageDrawCommand& moved = DrawOne(o);
  EXPECT_NEAR(moved.center.x, 275 + 60, kRendererTol);
  EXPECT_NEAR(moved.center.y, 467 - 30, kRendererTol);
}

TEST_F(RendererTest, InvisibleImagesAreNotDrawn) {
  Object* root = Screen("root");
  // Full transparency and a zero height each suppress the command, so the back end is not called
  // for either image.
  Img(root, "clear")->GetComponent<Image>()->SetAlpha(0);
  Img(root, "flat", {0, 0}, {100, 0});
  Img(root, "shown");
  backend.ClearRecord();
  renderer.Draw(world, engine::Color::Black());
  EXPECT_THAT(backend.Calls(), ElementsAre("image shown"));
}

// Expected pixel centre, size and texture range for one fill setting. Rectangle and texture must
// be cut alike, or the picture would be squeezed instead of trimmed.
struct FillCase {
  const char* name;
  FillMethod method;
  FillOrigin origin;
  float amount;
  Vec2 center;  // pixels
  Vec2 size;
  float u0, v0, u1, v1;
};

// GoogleTest finds this by argument type and prints the case's name in failures in place of its
// raw bytes.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

// Takes WithParamInterface rather than TestWithParam because RendererTest already derives from
// testing::Test, and a second copy of that base would be ambiguous.
class ImageFillTest : public RendererTest, public testing::WithParamInterface<FillCase> {};

// A 100 x 50 image at the canvas centre.
TEST_P(ImageFillTest, KeepsTheFilledPartOfRectangleAndPicture) {
  const FillCase& c = GetParam();
  Object* o = Img(Screen("root"), "bar");
  Image* image = o->GetComponent<Image>();
  image->SetFillMethod(c.method);
  image->SetFillOrigin(c.origin);
  image->SetFillAmount(c.amount);
  const ImageDrawCommand& cmd = DrawOne(o);
  EXPECT_NEAR(cmd.center.x, c.center.x, kRendererTol);
  EXPECT_NEAR(cmd.center.y, c.center.y, kRendererTol);
  EXPECT_NEAR(cmd.width, c.size.x, kRendererTol);
  EXPECT_NEAR(cmd.height, c.size.y, kRendererTol);
  EXPECT_NEAR(cmd.u0, c.u0, kRendererTol);
  EXPECT_NEAR(cmd.v0, c.v0, kRendererTol);
  EXPECT_NEAR(cmd.u1, c.u1, kRendererTol);
  EXPECT_NEAR(cmd.v1, c.v1, kRendererTol);
}

// The full image covers pixels 325..425 by 642..692. A left quarter is 25 wide with its centre at
// 325 + 12.5 = 337.5. For vertical fills Start is the bottom: 12.5 high, centred at 692 - 6.25 =
// 685.75. Texture v runs downwards, so that part is v 0.75 to 1.
INSTANTIATE_TEST_SUITE_P(
    Fills, ImageFillTest,
    testing::Values(
        FillCase{"NoneIgnoresTheAmount",
                 FillMethod::None,
                 FillOrigin::Start,
                 0.3f,
                 {375, 667},
                 {100, 50},
                 0,
                 0,
                 1,
                 1},
        FillCase{"HorizontalFromLeft",
                 FillMethod::Horizontal,
                 FillOrigin::Start,
                 0.25f,
                 {337.5f, 667},
                 {25, 50},
                 0,
                 0,
                 0.25f,
                 1},
        FillCase{"HorizontalFromRight",
                 FillMethod::Horizontal,
                 FillOrigin::End,
                 0.25f,
                 {412.5f, 667},
                 {25, 50},
                 0.75f,
                 0,
                 1,
                 1},
        FillCase{"VerticalFromBottom",
                 FillMethod::Vertical,
                 FillOrigin::Start,
                 0.25f,
                 {375, 685.75f},
                 {100, 12.5f},
                 0,
                 0.75f,
                 1,
                 1},
        FillCase{"VerticalFromTop",
                 FillMethod::Vertical,
                 FillOrigin::End,
                 0.25f,
                 {375, 648.25f},
                 {100, 12.5f},
                 0,
                 0,
                 1,
                 0.25f},
        FillCase{"FullHorizontal",
                 FillMethod::Horizontal,
                 FillOrigin::Start,
                 1,
                 {375, 667},
                 {100, 50},
                 0,
                 0,
                 1,
                 1},
        FillCase{
            "OverfullClamps", FillMethod::Vertical, FillOrigin::End, 7, {375, 667}, {100, 50}, 0, 0, 1, 1}),
    [](const testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST_F(RendererTest, EmptyFillDrawsNothingAndAmountsClamp) {
  Object* o = Img(Screen("root"), "bar");
  Image* image = o->GetComponent<Image>();
  image->SetFillMethod(FillMethod::Horizontal);
  // Amounts are clamped to 0..1 when set, so the getter returns the clamped value. An amount of 0
  // leaves no area, and no command is sent.
  image->SetFillAmount(-2);
  EXPECT_EQ(image->FillAmount(), 0);
  backend.ClearRecord();
  renderer.Draw(world, engine::Color::Black());
  EXPECT_TRUE(backend.Images().empty());
  image->SetFillAmount(3);
  EXPECT_EQ(image->FillAmount(), 1);
}

TEST_F(RendererTest, FillFollowsTheObjectsRotation) {
  Object* o = Img(Screen("root"), "bar");
  o->SetLocalRotation(90);
  Image* image = o->GetComponent<Image>();
  image->SetFillMethod(FillMethod::Horizontal);
  image->SetFillAmount(0.25f);
  // The kept left quarter has turned to the bottom.
  const ImageDrawCommand& cmd = DrawOne(o);
  EXPECT_NEAR(cmd.center.x, 375, kRendererTol);
  // Unrotated, the kept quarter is centred 37.5 units left of the middle. A counter-clockwise
  // quarter turn takes that offset straight down, which adds to the pixel row.
  EXPECT_NEAR(cmd.center.y, 667 + 37.5f, kRendererTol);
  // Width and height stay in the image's own frame; the turn is carried by the angle alone.
  EXPECT_NEAR(cmd.width, 25, kRendererTol);
  EXPECT_NEAR(cmd.height, 50, kRendererTol);
  EXPECT_NEAR(cmd.angleDegrees, -90, kRendererTol);
}

// Screen angles run clockwise; world rotations counter-clockwise. A mirrored
// object is drawn flipped in its own frame, then turned.
struct AngleCase {
  const char* name;
  float rotation;
  Vec2 scale;
  float angle;  // expected, modulo 360
  bool flipX;
};

void PrintTo(const AngleCase& c, std::ostream* os) { *os << c.name; }

class ImageAngleTest : public RendererTest, public testing::WithParamInterface<AngleCase> {};

TEST_P(ImageAngleTest, AngleSignAndMirroring) {
  const AngleCase& c = GetParam();
  Object* o = Img(Screen("root"), "arrow", {50, 0});
  o->SetLocalRotation(c.rotation);
  o->SetLocalScale({c.scale.x, c.scale.y, 1});
  const ImageDrawCommand& cmd = DrawOne(o);
  // Adding 720 keeps the remainder positive, so equal directions such as 180 and -180 compare as
  // the same. Rounding may leave the result just above 0 or just below 360, so both ends are
  // accepted.
  float diff = std::fmod(cmd.angleDegrees - c.angle + 720.0f, 360.0f);
  EXPECT_TRUE(diff < 0.01f || diff > 359.99f) << "angle " << cmd.angleDegrees;
  EXPECT_EQ(cmd.flipX, c.flipX);
  // A negative scale still gives a positive size; the mirroring shows up in the flip flag and the
  // angle.
  EXPECT_NEAR(cmd.width, 100 * std::fabs(c.scale.x), kRendererTol);
  EXPECT_NEAR(cmd.height, 50 * std::fabs(c.scale.y), kRendererTol);
  EXPECT_NEAR(cmd.center.x, 425, kRendererTol);
  EXPECT_NEAR(cmd.center.y, 667, kRendererTol);
}

// The command has no vertical flip. Mirroring y is therefore a horizontal flip plus a half turn,
// and mirroring both axes is a half turn with no flip at all.
INSTANTIATE_TEST_SUITE_P(Angles, ImageAngleTest,
                         testing::Values(AngleCase{"Upright", 0, {1, 1}, 0, false},
                                         AngleCase{"CounterClockwise30", 30, {1, 1}, -30, false},
                                         AngleCase{"Clockwise45", -45, {1, 1}, 45, false},
                                         AngleCase{"HalfTurn", 180, {1, 1}, 180, false},
                                         AngleCase{"ScaledTwice", 30, {2, 2}, -30, false},
                                         AngleCase{"MirroredX", 0, {-1, 1}, 0, true},
                                         AngleCase{"MirroredXTurned30", 30, {-1, 1}, -30, true},
                                         AngleCase{"MirroredY", 0, {1, -1}, 180, true},
                                         AngleCase{"MirroredBoth", 0, {-1, -1}, 180, false}),
                         [](const testing::TestParamInfo<AngleCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(RendererTest, PreserveAspectFitsThePictureInsideTheRectangle) {
  backend.SetNativeSize("wide", {200, 100});
  backend.SetNativeSize("tall", {50, 100});
  Object* root = Screen("root");
  Object* wide = Img(root, "wide", {0, 0}, {100, 100});
  Object* tall = Img(root, "tall", {0, 0}, {100, 100});
  wide->GetComponent<Image>()->SetPreserveAspect(true);
  tall->GetComponent<Image>()->SetPreserveAspect(true);
  // The smaller of the two ratios decides: 100/200 against 100/100 gives 0.5, so the wide picture
  // becomes 100 x 50. The tall one is held by its height and stays 50 x 100.
  const ImageDrawCommand& w = DrawOne(wide);
  EXPECT_NEAR(w.width, 100, kRendererTol);
  EXPECT_NEAR(w.height, 50, kRendererTol);
  // The fitted picture remains centred, with the spare space split evenly above and below.
  EXPECT_NEAR(w.center.y, 667, kRendererTol);
  const ImageDrawCommand& t = DrawOne(tall);
  EXPECT_NEAR(t.width, 50, kRendererTol);
  EXPECT_NEAR(t.height, 100, kRendererTol);

  // Unknown pictures keep the rectangle.
  Object* unknown = Img(root, "unknown", {0, 0}, {100, 100});
  unknown->GetComponent<Image>()->SetPreserveAspect(true);
  EXPECT_NEAR(DrawOne(unknown).height, 100, kRendererTol);
}

TEST_F(RendererTest, SetNativeSizeAsksTheActiveBackend) {
  backend.SetNativeSize("icon", {64, 32});
  Object* o = Img(Screen("root"), "icon");
  // No renderer is passed in: the image asks the active back end, which is the one the fixture's
  // renderer was built with. A picture whose size is unknown leaves the object's size as it was.
  o->GetComponent<Image>()->SetNativeSize();
  EXPECT_EQ(o->Size(), (Vec2{64, 32}));
  o->GetComponent<Image>()->SetPicture("missing");
  o->GetComponent<Image>()->SetNativeSize();
  EXPECT_EQ(o->Size(), (Vec2{64, 32}));
  EXPECT_EQ(Renderer::ActiveBackend(), &backend);
}

TEST_F(RendererTest, TextCommandCarriesItsLayout) {
  Object* root = Screen("root");
  Object* o = world.CreateObject("label", root);
  o->SetSize({300, 80});
  o->SetLocalPosition(Vec2{0, -100});
  auto* text = o->AddComponent<engine::Text>();
  text->SetText("Stage 12");
  text->SetFontSize(40);
  text->SetOutline(3, engine::Color::Black());
  text->SetAlignment(engine::TextAlignH::Left, engine::TextAlignV::Top);
  EXPECT_FALSE(text->RaycastTarget());
  backend.ClearRecord();
  renderer.Draw(world, engine::Color::Black());
  ASSERT_EQ(backend.Texts().size(), 1u);
  const auto& cmd = backend.Texts().front();
  EXPECT_EQ(cmd.text, "Stage 12");
  EXPECT_NEAR(cmd.fontPixels, 40, kRendererTol);
  EXPECT_NEAR(cmd.outlinePixels, 3, kRendererTol);
  EXPECT_NEAR(cmd.center.x, 375, kRendererTol);
  // 100 units below the centre is 667 + 100 = 767. One canvas unit is one pixel here, so font size
  // and outline arrive unscaled.
  EXPECT_NEAR(cmd.center.y, 767, kRendererTol);
  EXPECT_NEAR(cmd.width, 300, kRendererTol);
  EXPECT_NEAR(cmd.height, 80, kRendererTol);
  EXPECT_EQ(cmd.alignH, engine::TextAlignH::Left);
  EXPECT_EQ(cmd.alignV, engine::TextAlignV::Top);

  // Empty text sends no command, even though the object keeps its size and stays active.
  text->SetText("");
  backend.ClearRecord();
  renderer.Draw(world, engine::Color::Black());
  EXPECT_TRUE(backend.Texts().empty());
}

TEST_F(RendererTest, ASmallerWindowScalesEverythingDown) {
  // Half the reference size in both directions, so the scale is 0.5 and there are no bars. The
  // offset of 100 becomes 50 from the new centre at 187.5.
  backend.SetPixelSize(375, 667);
  Object* o = Img(Screen("root"), "pic", {100, 0}, {100, 50});
  const ImageDrawCommand& cmd = DrawOne(o);
  EXPECT_NEAR(cmd.center.x, 187.5f + 50, kRendererTol);
  EXPECT_NEAR(cmd.center.y, 333.5f, kRendererTol);
  EXPECT_NEAR(cmd.width, 50, kRendererTol);
  EXPECT_NEAR(cmd.height, 25, kRendererTol);
}

// A window size and the area expected inside it: the largest one with the reference proportions,
// with the bars shared equally between opposite sides.
struct LetterboxCase {
  const char* name;
  int width, height;
  float x, y, w, h;
};

void PrintTo(const LetterboxCase& c, std::ostream* os) { *os << c.name; }

class LetterboxTest : public testing::TestWithParam<LetterboxCase> {};

TEST_P(LetterboxTest, LargestCentredPortraitArea) {
  const LetterboxCase& c = GetParam();
  ViewportMapping m = ViewportMapping::Letterbox(c.width, c.height);
  EXPECT_NEAR(m.X(), c.x, 0.01f);
  EXPECT_NEAR(m.Y(), c.y, 0.01f);
  EXPECT_NEAR(m.Width(), c.w, 0.01f);
  EXPECT_NEAR(m.Height(), c.h, 0.01f);
  EXPECT_NEAR(m.PixelsPerWorldUnit(), c.h / engine::kCameraHeight, 0.001f);
  // An empty window has no area to map into, so the point checks are skipped; the mapping itself
  // must still come out as zeros.
  if (c.w > 0) {
    engine::PixelPoint centre = m.ToPixels({0, 0});
    EXPECT_NEAR(centre.x, c.width * 0.5f, 0.01f);
    EXPECT_NEAR(centre.y, c.height * 0.5f, 0.01f);
    engine::PixelPoint corner = m.ToPixels({-engine::kCameraWidth / 2, engine::kCameraHeight / 2});
    EXPECT_NEAR(corner.x, c.x, 0.01f);  // top-left of the world is top-left of the area
    EXPECT_NEAR(corner.y, c.y, 0.01f);
  }
}

// Landscape is limited by its height: 1080 x 750 / 1334 is about 607.20 wide, leaving (1920 -
// 607.20) / 2 = 656.40 on each side. Tall is limited by its width, with (2000 - 1334) / 2 = 333
// above and below.
INSTANTIATE_TEST_SUITE_P(Windows, LetterboxTest,
                         testing::Values(LetterboxCase{"Exact", 750, 1334, 0, 0, 750, 1334},
                                         LetterboxCase{"Half", 375, 667, 0, 0, 375, 667},
                                         LetterboxCase{"Wide", 1500, 1334, 375, 0, 750, 1334},
                                         LetterboxCase{"Tall", 750, 2000, 0, 333, 750, 1334},
                                         LetterboxCase{"Landscape", 1920, 1080, 656.40f, 0, 607.20f, 1080},
                                         LetterboxCase{"Empty", 0, 0, 0, 0, 0, 0}),
                         [](const testing::TestParamInfo<LetterboxCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(RendererTest, DrawingUsesTheLetterboxOfTheBackend) {
  backend.SetPixelSize(1500, 1334);
  Object* o = Img(Screen("root"), "pic");
  const ImageDrawCommand& cmd = DrawOne(o);
  // The height still matches the reference, so the scale stays 1. The bar of 375 plus half the
  // 750-wide area puts the centre at 750.
  EXPECT_NEAR(cmd.center.x, 750, kRendererTol);
  EXPECT_NEAR(cmd.width, 100, kRendererTol);
  EXPECT_NEAR(renderer.Mapping().X(), 375, kRendererTol);
}

TEST_F(RendererTest, EveryFrameIsDrawnUnlessSkippingIsAsked) {
  Img(Screen("root"), "pic");
  // The first flag says the back end still has the last frame, the second that it can repaint
  // parts of it. Even with both set, the renderer draws in full until SetSkipUnchanged is turned
  // on.
  backend.SetKeepsFrames(true, true);
  for (int i = 0; i < 6; ++i) renderer.Draw(world, engine::Color::Black());
  EXPECT_EQ(backend.FramesBegun(), 6);
  EXPECT_EQ(renderer.SkippedFrames(), 0);
  EXPECT_TRUE(backend.LastAreas().empty()) << "whole frames, as benchmarks and tests expect";
}

TEST_F(RendererTest, AnUnchangedFrameIsNotDrawnAgainOnceItHasSettled) {
  Object* o = Img(Screen("root"), "pic");
  renderer.SetSkipUnchanged(true);
  backend.SetKeepsFrames(true, false);
  // Eight identical draws split into four real frames and four skipped ones. Skipping starts after
  // the settling frames, not at the first repeat.
  for (int i = 0; i < 8; ++i) renderer.Draw(world, engine::Color::Black());
  EXPECT_EQ(backend.FramesBegun(), 4) << "the first frame and three to settle";
  EXPECT_EQ(backend.FramesEnded(), 4);
  EXPECT_EQ(renderer.SkippedFrames(), 4);

  renderer.ForceNextDraw();
  renderer.Draw(world, engine::Color::Black());
  EXPECT_EQ(backend.FramesBegun(), 5) << "a screenshot needs a real frame";
  // The forced frame does not restart the settling count, so the very next unchanged draw is
  // skipped again.
  renderer.Draw(world, engine::Color::Black());
  EXPECT_EQ(backend.FramesBegun(), 5) << "forced once only";

  // Without a kept frame there is nothing on screen to rely on, so the scene must be drawn even
  // though it is unchanged.
  backend.SetKeepsFrames(false, false);  // the window was uncovered
  renderer.Draw(world, engine::Color::Black());
  EXPECT_EQ(backend.FramesBegun(), 6);

  backend.SetKeepsFrames(true, false);
  o->SetLocalPosition(Vec2{10, 0});
  renderer.Draw(world, engine::Color::Black());
  EXPECT_EQ(backend.FramesBegun(), 7) << "a change is drawn";
  EXPECT_TRUE(backend.LastAreas().empty()) << "whole, where the back end cannot repaint areas";
}

TEST_F(RendererTest, WhereTheBackEndKeepsItsPixelsOnlyWhatChangedIsRepainted) {
  Object* root = Screen("root");
  Img(root, "still", {-200, 400});
  Object* moving = Img(root, "moving", {200, -400});
  renderer.SetSkipUnchanged(true);
  backend.SetKeepsFrames(true, true);
  // Four frames are drawn and the fifth is skipped, so the move below is the sole difference from
  // a settled picture.
  for (int i = 0; i < 5; ++i) renderer.Draw(world, engine::Color::Black());
  ASSERT_EQ(backend.FramesBegun(), 4);
  moving->SetLocalPosition(Vec2{210, -400});
  // Clears the recorded calls but not the frame counter, which goes on from 4 to 5.
  backend.ClearRecord();
  renderer.Draw(world, engine::Color::Black());
  EXPECT_EQ(backend.FramesBegun(), 5);
  // Pixels 523..627 wide before, 533..637 after, a 2-pixel margin each side.
  EXPECT_EQ(backend.LastAreas(), (std::vector<engine::PixelRect>{{523, 1040, 114, 54}}));
  EXPECT_THAT(backend.Calls(), ElementsAre("image still", "image moving")) << "every draw, clipped by the back end";
}

}  // namespace
