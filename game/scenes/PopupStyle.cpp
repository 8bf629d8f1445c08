/*
 * Builds the common parts of popups as trees of objects and gives them their opening and closing
 * clips. Builders work under the parent they are given and return the component or object that
 * callers go on to adjust. The parts find each other by object name: ShowAffordable looks for the
 * "Text" child that AddButton makes, and the clips move "Panel" and "Backdrop" by path. Renaming
 * one of these objects means changing its users too.
 */
#include "game/scenes/PopupStyle.h"

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/lang/Localization.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Button.h"
#include "game/scenes/AnimationBehaviours.h"
#include "game/scenes/PopupSetting.h"

namespace game::popup_style {

std::string LoadingPicture(int index) {
  // Index 9 gives "art/ui/popup/loading_9.svg", while -1 and 10 give an empty string instead of a
  // path to a picture outside the set.
  if (index < 0 || index >= kLoadingPictureCount) return {};
  return "art/ui/popup/loading_" + std::to_string(index) + ".svg";
}

engine::Object* CreatePopupLayer(engine::World& world, const std::string& name) {
  engine::Object* layer = world.CreateObject(name);
  engine::MakeScreenCanvas(*layer, kPopupSortingOrder);
  return layer;
}

namespace {

// An image over its whole parent and far past its edges, so that letterbox bars are covered too.
engine::Image* AddFullBleedImage(engine::Object& parent, const std::string& name) {
  engine::Object* o = parent.GetWorld().CreateObject(name, &parent);
  engine::Anchors a;
  a.min = {0, 0};
  a.max = {1, 1};
  // The anchors follow the parent's edges and the offsets push past them: 2400 units to the left
  // and right, but only 400 above and below.
  a.offsetMin = {-kFullBleed, -400};
  a.offsetMax = {kFullBleed, 400};
  o->SetAnchors(a);
  return o->AddComponent<engine::Image>();
}

}  // namespace

engine::Image* AddSceneBackdrop(engine::Object& canvas) {
  auto* image = AddFullBleedImage(canvas, "SceneBackdrop");
  // Being the first sibling puts it behind widgets already on the canvas, so this may be called
  // after they are built.
  image->GetObject().SetAsFirstSibling();
  image->SetPicture("art/scene_backdrop.svg");
  image->SetRaycastTarget(false);
  return image;
}

void ShowAffordable(engine::Object& button, bool affordable) {
  // Alphas are left to the popup's fades.
  if (engine::Object* label = button.Find("Text"))
    if (auto* text = label->GetComponent<engine::Text>())
      text->SetColor((affordable ? kTextColor : kUnaffordableColor).WithAlpha(text->GetColor().a));
  // Both states set their colours outright, so the call can be repeated as the coins change: true
  // after false brings back the white face. A button without this image or without a "Text" child
  // just skips that half.
  if (auto* face = button.GetComponent<engine::Image>())
    face->SetColor((affordable ? engine::Color::White() : engine::Color::Hex(0x8a8fa8)).WithAlpha(face->GetColor().a));
}

void FillScreen(engine::Object& root) {
  engine::Anchors a;
  a.min = {0, 0};
  a.max = {1, 1};
  root.SetAnchors(a);
  // A root without a parent has nothing for its anchors to stretch over, so it takes the canvas
  // size directly.
  if (!root.Parent()) root.SetSize({engine::kCanvasWidth, engine::kCanvasHeight});
}

engine::Image* AddBackdrop(engine::Object& root, float alpha) {
  // The shade stays at its place among the siblings, unlike the scene backdrop, so add it before
  // the panel that should appear over it.
  auto* image = AddFullBleedImage(root, "Backdrop");
  image->SetColor(engine::Color::Hex(0x04051a, alpha));
  return image;
}

engine::Object* AddPanel(engine::Object& root, engine::Vec2 size, engine::Vec2 centre) {
  engine::Object* panel = root.GetWorld().CreateObject("Panel", &root);
  panel->SetSize(size);
  panel->SetLocalPosition(centre);
  panel->AddComponent<engine::Image>()->SetPicture(kPanel);
  return panel;
}

engine::Text* AddTitle(engine::Object& panel, const std::string& term) {
  engine::Object* ribbon = panel.GetWorld().CreateObject("Title", &panel);
  ribbon->SetSize({440, 96});
  // Reads the panel's height, so the panel must have its size by now. A panel 600 high puts the
  // ribbon's centre at y = 290, and its 96 units then span 242 to 338, across the top edge at 300.
  ribbon->SetLocalPosition(engine::Vec2{0, panel.Size().y / 2 - 10});
  ribbon->AddComponent<engine::Image>()->SetPicture(kRibbon);
  return AddLabel(*ribbon, "Text", term, {0, 4}, {380, 70}, kTitleSize);
}

engine::Object* AddChild(engine::Object& parent, const std::string& name, engine::Vec2 position,
                         engine::Vec2 size) {
  engine::Object* o = parent.GetWorld().CreateObject(name, &parent);
  o->SetSize(size);
  o->SetLocalPosition(position);
  return o;
}

engine::Text* AddLabel(engine::Object& parent, const std::string& name, const std::string& term,
                       engine::Vec2 position, engine::Vec2 size, float fontSize, engine::Color color) {
  engine::Object* o = AddChild(parent, name, position, size);
  auto* text = o->AddComponent<engine::Text>();
  text->SetFontSize(fontSize);
  text->SetBold(true);
  text->SetColor(color);
  text->SetOutline(3, kOutlineColor);
  auto* localized = o->AddComponent<engine::LocalizedText>();
  // The component is added even for an empty term, because AddCloseButton looks it up afterwards
  // to set its plain text.
  if (!term.empty()) localized->SetTerm(term);
  return text;
}

engine::Image* AddImage(engine::Object& parent, const std::string& name, const std::string& picture,
                        engine::Vec2 position, engine::Vec2 size) {
  engine::Object* o = parent.GetWorld().CreateObject(name, &parent);
  o->SetSize(size);
  o->SetLocalPosition(position);
  auto* image = o->AddComponent<engine::Image>();
  image->SetPicture(picture);
  // The size is a box to fit the picture in, not a shape to stretch it to.
  image->SetPreserveAspect(true);
  return image;
}

engine::Button* AddButton(engine::Object& parent, const std::string& name, const std::string& term,
                          engine::Vec2 position, ButtonStyle style, engine::Vec2 size) {
  engine::Object* o = parent.GetWorld().CreateObject(name, &parent);
  o->SetSize(size);
  o->SetLocalPosition(position);
  o->AddComponent<engine::Image>()->SetPicture(style == ButtonStyle::Green ? kButtonGreen : kButtonBlue);
  // The label keeps clear of the face's rounded ends: the default 240 by 90 button leaves it 210
  // by 70.
  AddLabel(*o, "Text", term, {0, 4}, {size.x - 30, size.y - 20}, kBodySize);
  return o->AddComponent<engine::Button>();
}

engine::Button* AddCloseButton(engine::Object& panel, engine::Vec2 position, PopupSetting& popup) {
  engine::Button* close = AddButton(panel, "Close", "", position, ButtonStyle::Blue, {80, 80});
  if (auto* text = close->GetObject().GetComponentInChildren<engine::LocalizedText>())
    text->SetPlainText("X");
  // The handler keeps a Ref and tests it on each click, so a click arriving after the popup is
  // gone does nothing.
  engine::Ref<PopupSetting> self(&popup);
  close->AddOnClick([self] {
    if (!self) return;
    self->OnButtonClick();
    self->OffPopupSetting();
  });
  return close;
}

engine::Animator* AddGrowIn(engine::Object& panel) {
  auto* animator = panel.AddComponent<engine::Animator>();
  // The animator sits on the panel itself, hence the empty paths. There is no "Off" state here, so
  // a popup using this must be destroyed directly, as UsualClose does when it gets no animator.
  engine::AnimationClip open("Open", 0.25f, false);
  open.Scale("", 0.0f, {0.7f, 0.7f}).Scale("", 0.18f, {1.05f, 1.05f}).Scale("", 0.25f, {1, 1});
  animator->AddState("Open", open);
  return animator;
}

engine::Animator* AddOpenCloseAnimation(engine::Object& root, const std::string& panelPath,
                                        const std::vector<TimedEvent>& offEvents, float backdropAlpha) {
  // The panel fades whole; the backdrop only up to its own shade.
  auto* animator = root.AddComponent<engine::Animator>();
  // A negative alpha keeps "Backdrop" out of all four clips, for popups that have no such child.
  bool shade = backdropAlpha >= 0;
  engine::AnimationClip open("Open", 0.25f, false);
  open.Scale(panelPath, 0.0f, {0.7f, 0.7f})
      .Scale(panelPath, 0.18f, {1.05f, 1.05f})
      .Scale(panelPath, 0.25f, {1, 1})
      .Alpha(panelPath, 0.0f, 0.0f)
      .Alpha(panelPath, 0.15f, 1.0f);
  // Holds the values that "Open" ends on, so the change of state shows no jump. A new end value in
  // one clip has to be matched in the other.
  engine::AnimationClip idle("Idle", 1.0f, true);
  idle.Scale(panelPath, 0.0f, {1, 1}).Alpha(panelPath, 0.0f, 1.0f);
  engine::AnimationClip off("Off", 0.2f, false);
  off.Scale(panelPath, 0.0f, {1, 1})
      .Scale(panelPath, 0.2f, {0.7f, 0.7f})
      .Alpha(panelPath, 0.0f, 1.0f)
      .Alpha(panelPath, 0.2f, 0.0f);
  // Keeps the popup invisible once "Off" has run out, so that it cannot show again for as long as
  // the object still exists.
  engine::AnimationClip gone("Gone", 0.1f, false);
  gone.Alpha(panelPath, 0.0f, 0.0f);
  if (shade) {
    open.Alpha("Backdrop", 0.0f, 0.0f).Alpha("Backdrop", 0.15f, backdropAlpha);
    idle.Alpha("Backdrop", 0.0f, backdropAlpha);
    off.Alpha("Backdrop", 0.0f, backdropAlpha).Alpha("Backdrop", 0.2f, 0.0f);
    gone.Alpha("Backdrop", 0.0f, 0.0f);
  }
  // Times count from the start of the closing, which lasts 0.2 s, so events belong within that
  // span. They are added before the clip is handed to its state.
  for (const TimedEvent& e : offEvents) off.Event(e.time, e.name);
  animator->AddState("Open", open);
  animator->AddState("Idle", idle);
  animator->AddState("Off", off).AddBehaviour(std::make_unique<DestroyThis>());
  animator->AddState("Gone", gone);
  animator->AddTransition("Open", "Idle").AtExitTime(1.0f);
  // Leaving from any state lets a popup be closed while it is still opening, not just from "Idle".
  animator->AddAnyStateTransition("Off").OnTrigger("Off");
  animator->AddTransition("Off", "Gone").AtExitTime(1.0f);
  return animator;
}

}  // namespace game::popup_style
