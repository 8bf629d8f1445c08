/*
 * Builds the prize wheel popup and the lobby's round wheel button out of objects, pictures, clips
 * and click actions. The popup's building code sits in a lambda inside a template, so nothing is
 * made until that template is run on a root; FillRoulettePopups hands it to the popup list. The
 * RoulettePopup component is added before the helpers run, because the slot faces, prize display,
 * sparkle and buttons are stored in its fields. After that, a tap goes from a button to a
 * RoulettePopup method. Drawing a slot and paying the prize are not done here: this code supplies
 * the looks, the weights and the spin curve.
 */
#include "game/economy/roulette/RouletteWidgets.h"

#include <cmath>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/render/Graphic.h"
#include "engine/render/ParticleBurst.h"
#include "engine/ui/Button.h"
#include "game/economy/roulette/RoulettePopup.h"
#include "game/economy/weekly/WeeklyBonusWidgets.h"
#include "game/scenes/AnimationBehaviours.h"
#include "game/scenes/PopupList.h"
#include "game/scenes/PopupStyle.h"

namespace game {
namespace roulette_widgets {
namespace {

namespace style = popup_style;
using engine::Color;
using engine::Object;
using engine::Vec2;

constexpr Vec2 kPanelSize{660, 1060};
// The wheel, hub, pointer, prize display and sparkle all take their height from this value, so
// they move together when it changes.
constexpr float kWheelY = 70;
constexpr float kWheelSize = 540;
// Distance from the wheel's centre to a face's centre. A face is 150 tall, so it reaches out to
// 170 + 75 = 245, inside the wheel's radius of 270, and in to 95, clear of the hub's 55.
constexpr float kFaceRadius = 170;
constexpr float kDegToRad = 3.14159265f / 180.0f;

Object* Child(Object& parent, const std::string& name, Vec2 position, Vec2 size) {
  return popup_style::AddChild(parent, name, position, size);
}

// Slot k sits under the pointer (at the top) while the wheel's rotation is
// between k and k + 1 slots, so its face is drawn that far clockwise of it.
void AddSlotFaces(Object& wheel, RoulettePopup& popup) {
  const int count = static_cast<int>(kRoulettePrizes.size());
  const float deg = 360.0f / static_cast<float>(count);
  for (int k = 1; k <= count; ++k) {
    // The half slot puts the face in the middle of its sector. With 8 slots deg is 45, so slot 1
    // gets 90 - 1.5 * 45 = 22.5 degrees, at about (157, 65). Turning the wheel by 67.5 degrees,
    // the middle of slot 1's range, brings that face to 90, the top.
    const float angle = 90.0f - (static_cast<float>(k) + 0.5f) * deg;
    Vec2 at{kFaceRadius * std::cos(angle * kDegToRad), kFaceRadius * std::sin(angle * kDegToRad)};
    Object* face = Child(wheel, "Slot" + std::to_string(k), at, {130, 150});
    // Turns the face so that its top points away from the hub: slot 1 gets -67.5, which a wheel
    // rotation of 67.5 cancels, leaving the picture upright under the pointer.
    face->SetLocalRotation(angle - 90.0f);
    const RewardItem& prize = kRoulettePrizes[static_cast<size_t>(k - 1)];
    auto* status = face->AddComponent<RouletteItemStatus>();
    status->mImage = style::AddImage(*face, "Picture", "", {0, 22}, {84, 84});
    status->mImage->SetRaycastTarget(false);
    status->mText = style::AddLabel(*face, "Amount", "", {0, -42}, {130, 44}, style::kSmallSize);
    // The enum value is the index into the picture table, so the table must keep the order of
    // EUseItem. Image and label are assigned above because ChangeItem works on them.
    status->ChangeItem(weekly_widgets::kRewardPictures[static_cast<size_t>(prize.useItem)],
                       std::to_string(prize.intValue));
    // Faces are added in slot order, so slot k is at index k - 1.
    popup.RouletteItems_Info.emplace_back(status);
  }
}

// The prize shown over the wheel: it pops in, waits to be collected and
// shrinks away.
AnimationGetItem* AddPrizeDisplay(Object& panel, Object& root) {
  Object* display = Child(panel, "GetItem", {0, kWheelY}, {420, 420});
  style::AddImage(*display, "Shade", style::kPanel, {0, 0}, {380, 380})
      ->SetColor(Color::Hex(0x1d2470, 0.92f));
  style::AddImage(*display, "Glow", "art/effects/ring.svg", {0, 30}, {300, 300})
      ->SetColor(Color::Hex(0xffd26a, 0.8f));
  auto* item = display->AddComponent<AnimationGetItem>();
  item->mImage = style::AddImage(*display, "Picture", "", {0, 30}, {168, 168});
  item->mImage->SetRaycastTarget(false);
  item->mText = style::AddLabel(*display, "Amount", "", {0, -130}, {320, 70}, style::kTitleSize,
                                style::kAccentColor);
  item->ParentObject = &root;

  auto* animator = display->AddComponent<engine::Animator>();
  engine::AnimationClip hidden("Hidden", 1.0f, true);
  // The empty path means the animator's own object, so the whole display is scaled; "Glow" further
  // down names a child.
  hidden.Scale("", 0.0f, {0, 0});
  engine::AnimationClip on("On", 0.45f, false);
  // Grows from a fifth of its size past full size to 1.12 at 0.3 s, then settles at 1. The event
  // sits at the clip's very end, so the receiver hears of it once the display has its final size.
  // Its name must match the one AnimationGetItem expects.
  on.Scale("", 0.0f, {0.2f, 0.2f})
      .Scale("", 0.3f, {1.12f, 1.12f})
      .Scale("", 0.45f, {1, 1})
      .Event(0.45f, "AnimationControlEnd");
  engine::AnimationClip shown("Shown", 2.0f, true);
  // Turns the glow 180 degrees in 2 s. Each loop jumps from 180 back to 0, so the ring picture has
  // to look the same after half a turn for the jump not to show.
  shown.Scale("", 0.0f, {1, 1}).Rotation("Glow", 0.0f, 0).Rotation("Glow", 2.0f, 180);
  engine::AnimationClip off("Off", 0.3f, false);
  off.Scale("", 0.0f, {1, 1}).Scale("", 0.3f, {0, 0}).Event(0.3f, "AnimationControlActive");
  animator->AddState("Hidden", hidden);
  animator->AddState("On", on);
  animator->AddState("Shown", shown);
  animator->AddState("Off", off);
  animator->AddTransition("Hidden", "On").OnTrigger("On");
  animator->AddTransition("Shown", "On").OnTrigger("On");
  // An exit time of 1 lets the pop-in play to its end, event included, before the looping state
  // takes over.
  animator->AddTransition("On", "Shown").AtExitTime(1.0f);
  animator->AddAnyStateTransition("Off").OnTrigger("Off");
  animator->AddTransition("Off", "Hidden").AtExitTime(1.0f);
  // Keeps the clips running at normal speed when game time is slowed or stopped.
  animator->SetUseUnscaledTime(true);
  display->SetActive(false);
  return item;
}

engine::ParticleBurst* AddSparkle(Object& parent) {
  engine::ParticleBurstSettings s;
  s.count = 24;
  s.picture = "art/effects/spark.svg";
  s.startColor = Color::Hex(0xfff3b0);
  s.endColor = Color::Hex(0xffd26a);
  s.size = 28;
  s.minSpeed = 200;
  s.maxSpeed = 480;
  s.minLifetime = 0.3f;
  s.maxLifetime = 0.7f;
  s.spread = 360;
  s.endScale = 0.2f;
  auto* burst = Child(parent, "Sparkle", {0, kWheelY}, {10, 10})->AddComponent<engine::ParticleBurst>(s);
  // The burst waits to be played by the popup and stays alive afterwards, so that the same object
  // can serve the second spin too.
  burst->SetPlayOnStart(false);
  burst->SetDestroyWhenDone(false);
  return burst;
}

// Runs the popup's common OnButtonClick and then `action` on each tap. The callback holds a Ref
// and tests it, so a tap after the popup is gone does nothing. The button is returned so that
// callers can go on to its object.
template <typename Action>
engine::Button* Bound(engine::Button* button, RoulettePopup& popup, Action action) {
  engine::Ref<RoulettePopup> self(&popup);
  button->AddOnClick([self, action] {
    if (!self) return;
    self->OnButtonClick();
    (self.get()->*action)();
  });
  return button;
}

}  // namespace

engine::Template RouletteTemplate() {
  return {"Popup_Roulette", [](Object& root) {
            style::FillScreen(root);
            style::AddBackdrop(root);
            Object* panel = style::AddPanel(root, kPanelSize);
            style::AddTitle(*panel, "Roulette_Title");
            auto* popup = root.AddComponent<RoulettePopup>();
            popup->_listener = root.AddComponent<AnimationListener>();
            // ItemList follows slot order, like kRoulettePrizes. With weights 4, 15, 13 and so on,
            // a draw of 17 leaves 13 after slot 1 and -2 after slot 2, so slot 2 wins.
            for (float w : kSlotWeights) popup->ItemList.push_back(w);
            popup->SpinSpeedController.SetKeys({{0, 0, 0, kStartSpeed}, {kSpinTime, 0, 0, 0}});
            style::AddLabel(*panel, "Info", "Roulette_Info", {0, 430}, {600, 50}, style::kSmallSize);

            Object* wheel = &style::AddImage(*panel, "Wheel", "art/ui/roulette/wheel.svg", {0, kWheelY},
                                             {kWheelSize, kWheelSize})
                                 ->GetObject();
            wheel->GetComponent<engine::Image>()->SetRaycastTarget(false);
            AddSlotFaces(*wheel, *popup);
            // The faces are children of the wheel and turn with it. The hub and pointer below are
            // children of the panel, so they stay still while it spins.
            popup->RouletteBase = wheel;
            style::AddImage(*panel, "Hub", "art/ui/roulette/hub.svg", {0, kWheelY}, {110, 110});
            // The height is 70 + 270 - 10 = 330, just under the wheel's top edge at 340, so the
            // pointer overlaps the rim.
            style::AddImage(*panel, "Pointer", "art/ui/roulette/pointer.svg", {0, kWheelY + kWheelSize / 2 - 10},
                            {80, 100});

            popup->animationGetItem = AddPrizeDisplay(*panel, root);
            popup->getItemParticle = AddSparkle(*panel);

            // Spin, MoreAds, MoreNoAds and GetItem share this place. All but Spin start hidden,
            // and the popup has to show no more than one at a time.
            const Vec2 buttonAt{0, -355};
            const Vec2 wide{340, 100};
            popup->SpinButton = &Bound(style::AddButton(*panel, "Spin", "Roulette_Spin", buttonAt,
                                                        style::ButtonStyle::Green, wide),
                                       *popup, &RoulettePopup::OnClickButtonSpin)
                                     ->GetObject();
            engine::Button* more = Bound(
                style::AddButton(*panel, "MoreAds", "Roulette_MoreSpin", buttonAt, style::ButtonStyle::Blue, wide),
                *popup, &RoulettePopup::OnClickAdsOneMore);
            style::AddImage(more->GetObject(), "Video", "art/ui/map/icon_video.svg", {-wide.x / 2 + 10, 30},
                            {64, 64})
                ->SetRaycastTarget(false);
            popup->MoreAdsButton = &more->GetObject();
            popup->MoreAdsButton->SetActive(false);
            // A grey plate in the shape of a button, with no Button component: it tells the player
            // about being offline and does not react to taps.
            Object* noAds = Child(*panel, "MoreNoAds", buttonAt, wide);
            noAds->AddComponent<engine::Image>()->SetPicture(style::kButtonBlue);
            noAds->GetComponent<engine::Image>()->SetColor(Color::Hex(0x8a8d9e));
            style::AddLabel(*noAds, "Text", "Roulette_Offline", {0, 4}, {wide.x - 30, wide.y - 20},
                            style::kSmallSize);
            popup->MoreNoAdsButton = noAds;
            noAds->SetActive(false);
            popup->GetItemButton = &Bound(style::AddButton(*panel, "GetItem", "Roulette_Collect", buttonAt,
                                                           style::ButtonStyle::Green, wide),
                                          *popup, &RoulettePopup::OnClickGetItem)
                                        ->GetObject();
            popup->GetItemButton->SetActive(false);
            popup->X_Button =
                &style::AddCloseButton(*panel, {kPanelSize.x / 2 - 40, kPanelSize.y / 2 - 40}, *popup)
                     ->GetObject();
            popup->animator = style::AddOpenCloseAnimation(root, "Panel");
          }};
}

// RouletteStatus::shown is left empty, so what hides once the spins are used is this whole button,
// label included.
RouletteStatus* BuildRouletteButton(Object& parent, Vec2 position) {
  Object* button = Child(parent, "RouletteButton", position, {104, 104});
  auto* face = button->AddComponent<engine::Image>();
  face->SetPicture("art/ui/button_round.svg");
  face->SetColor(Color::Hex(0xffd26a));
  style::AddImage(*button, "Icon", "art/ui/roulette/icon_roulette.svg", {0, 2}, {78, 78})
      ->SetRaycastTarget(false);
  style::AddLabel(*button, "Text", "Roulette_Button", {0, -58}, {150, 36}, 22);
  auto* status = button->AddComponent<RouletteStatus>();
  auto* animator = button->AddComponent<engine::Animator>();
  engine::AnimationClip bob("Bob", 1.4f, true);
  // Starts and ends at 0 degrees, so the loop has no visible jump. Only the icon swings; the round
  // face and the text stay still.
  bob.Rotation("Icon", 0.0f, 0).Rotation("Icon", 0.7f, -12).Rotation("Icon", 1.4f, 0);
  animator->AddState("Bob", bob);
  engine::Ref<RouletteStatus> self(status);
  button->AddComponent<engine::Button>()->AddOnClick([self] {
    if (self) self->OnClickButton();
  });
  return status;
}

}  // namespace roulette_widgets

void FillRoulettePopups(PopupList& list) { list.Set(EPopup::Popup_Roulette, roulette_widgets::RouletteTemplate()); }

}  // namespace game
