/*
 * Builds the coin interface in code: counter plates, the coin-gain popup with its burst, and the
 * lobby strip with two gift buttons. The popup and the burst are templates, whose lambdas fill a
 * fresh root object and wire an Animator to it. Both animators wait in "Idle" until GetCoinPopup
 * fires their triggers, then run through to their closing states without further input. The
 * popup's clip sends events back to GetCoinPopup at fixed times, so the clip times and the
 * counting belong together. The strip connects each button to a gift component that decides about
 * the badge and the payment.
 */
#include "game/economy/CoinWidgets.h"

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/ParticleBurst.h"
#include "engine/ui/Button.h"
#include "game/economy/GetCoinPopup.h"
#include "game/economy/LinkGiftCoin.h"
#include "game/economy/UserGold.h"
#include "game/scenes/AnimationBehaviours.h"
#include "game/scenes/PopupList.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/PopupStyle.h"

namespace game::coin_widgets {
namespace {

namespace style = popup_style;
using engine::Color;
using engine::Object;
using engine::Vec2;

// The popup shows for 2.1 seconds and fades for 0.3, so it lasts about 2.4 seconds from its
// trigger.
constexpr float kShowTime = 2.1f;
constexpr float kCountStart = 0.5f;
constexpr float kCloseTime = 0.3f;
// Shared by the popup's coin and the separate burst object, so that the particles start from
// behind the same spot.
constexpr Vec2 kCoinCentre{0, 130};

Object* Child(Object& parent, const std::string& name, Vec2 position, Vec2 size) {
  return popup_style::AddChild(parent, name, position, size);
}

// The badge of a waiting gift: a coin that bobs to draw the eye.
Object* Badge(Object& button) {
  engine::Image* coin = style::AddImage(button, "Badge", kCoin, {34, 34}, {44, 44});
  auto* animator = coin->GetObject().AddComponent<engine::Animator>();
  // The loop ends at the scale it began with, so the bob repeats without a jump.
  engine::AnimationClip bob("Bob", 1.0f, true);
  bob.Scale("", 0.0f, {1, 1}).Scale("", 0.5f, {1.18f, 1.18f}).Scale("", 1.0f, {1, 1});
  animator->AddState("Bob", bob);
  // Hidden until the gift component's CheckBadge finds a gift due.
  coin->GetObject().SetActive(false);
  return &coin->GetObject();
}

// A round lobby button with its face tinted.
Object* RoundButton(Object& parent, const std::string& name, Vec2 position, Color tint) {
  // Only the face is made here; the caller adds the icon and the Button.
  Object* o = Child(parent, name, position, {92, 92});
  auto* face = o->AddComponent<engine::Image>();
  face->SetPicture("art/ui/button_round.svg");
  face->SetColor(tint);
  return o;
}

}  // namespace

// The counter starts with empty text, and positions inside the plate follow from `width`: at 260
// the icon's centre is at -130 + 26 = -104.
UserGold* AddCoinCounter(Object& parent, const std::string& name, Vec2 position, float width) {
  Object* plate = Child(parent, name, position, {width, 62});
  auto* back = plate->AddComponent<engine::Image>();
  back->SetPicture(style::kButtonBlue);
  back->SetColor(Color::Hex(0x23276e));
  back->SetRaycastTarget(false);
  style::AddImage(*plate, "Icon", kCoin, {-width / 2 + 26, 0}, {70, 70});
  // The label gives up 80 units of the plate to the icon and margins, so a 250 wide plate leaves
  // 170 for the digits.
  engine::Text* text =
      style::AddLabel(*plate, "Amount", "", {22, 2}, {width - 80, 54}, 34, style::kAccentColor);
  auto* counter = plate->AddComponent<UserGold>();
  counter->UserGoldText = text;
  return counter;
}

// The burst is an object apart from the popup, with its own animator and its own end. GetCoinPopup
// creates it and fires "Normal".
engine::Template CoinBurstTemplate() {
  return {"GetCoin_BeforePopup", [](Object& root) {
            // Outside any canvas (under the scene root) it brings its own,
            // just above the popups.
            if (!root.Parent()) engine::MakeScreenCanvas(root, style::kPopupSortingOrder + 1);
            engine::Image* flash =
                style::AddImage(root, "Flash", "art/effects/ring.svg", kCoinCentre, {260, 260});
            flash->SetColor(Color::Hex(0xffe27a));
            engine::ParticleBurstSettings s;
            s.count = 18;
            s.picture = kCoin;
            s.size = 54;
            s.minSpeed = 380;
            s.maxSpeed = 720;
            s.minLifetime = 0.7f;
            s.maxLifetime = 1.1f;
            s.gravity = 1100;
            s.direction = 90;
            s.spread = 200;
            s.startScale = 1;
            s.endScale = 0.6f;
            s.minSpin = -240;
            s.maxSpin = 240;
            s.emitRadius = 40;
            Object* burstObject = Child(root, "Burst", kCoinCentre, {10, 10});
            auto* burst = burstObject->AddComponent<engine::ParticleBurst>(s);
            // The particles wait for the clip's "Burst" event instead of starting with the object.
            burst->SetPlayOnStart(false);
            // The burst object stays after its last particle; the root's animation decides when
            // the whole effect ends.
            burst->SetDestroyWhenDone(false);

            auto* animator = root.AddComponent<engine::Animator>();
            // Keeps the flash invisible until the trigger arrives.
            engine::AnimationClip idle("Idle", 1.0f, true);
            idle.Alpha("Flash", 0.0f, 0.0f);
            // At 1.2 seconds the clip outlasts the longest particle life of 1.1, and the burst is
            // emitted at 0, so no particle is cut short.
            engine::AnimationClip normal("Normal", 1.2f, false);
            normal.Scale("Flash", 0.0f, {0.3f, 0.3f})
                .Scale("Flash", 0.35f, {2.2f, 2.2f})
                .Alpha("Flash", 0.0f, 1.0f)
                .Alpha("Flash", 0.35f, 0.0f)
                .Event(0.0f, "Burst");
            engine::AnimationClip done("Done", 0.1f, false);
            done.Alpha("Flash", 0.0f, 0.0f);
            animator->AddState("Idle", idle);
            // The cleanup hangs on this state, so "Normal" needs the transition to "Done" below in
            // order to be left.
            animator->AddState("Normal", normal).AddBehaviour(std::make_unique<DestroyThis>());
            animator->AddState("Done", done);
            animator->AddTransition("Idle", "Normal").OnTrigger("Normal");
            animator->AddTransition("Normal", "Done").AtExitTime(1.0f);
            animator->SetUseUnscaledTime(true);
            // The handler holds a Ref and tests it, since the burst object could be gone when the
            // event fires.
            engine::Ref<engine::ParticleBurst> burstRef(burst);
            animator->AddEventHandler("Burst", [burstRef](const engine::AnimationEvent&) {
              if (burstRef) burstRef->Emit();
            });
          }};
}

// The names given to the parts here are the paths the clips below animate, so renaming a part
// means changing its clips too. The triggers and events must likewise match the strings in
// GetCoinPopup.
engine::Template GetCoinTemplate() {
  return {
      "GetCoin", [](Object& root) {
        style::FillScreen(root);
        style::AddBackdrop(root, 0.6f);
        auto* popup = root.AddComponent<GetCoinPopup>();
        // A card of its own: the amount never lands on the texts of the popup below.
        style::AddPanel(root, {520, 600}, {0, 45});
        engine::Image* glow = style::AddImage(root, "Glow", "art/effects/ring.svg", kCoinCentre, {380, 380});
        glow->SetColor(Color::Hex(0xffd26a, 0.8f));
        style::AddImage(root, "Coin", kCoin, kCoinCentre, {210, 210});
        // A second coin with the same place and size as "Coin". It is what shows while "Idle"
        // hides the other, and AnimationStart switches it off as the show begins.
        engine::Image* waiting = style::AddImage(root, "MoveCoin", kCoin, kCoinCentre, {210, 210});
        popup->moveObject = &waiting->GetObject();
        popup->goldText = style::AddLabel(root, "Amount", "", {0, -40}, {500, 110}, 84, style::kAccentColor);
        // This counter belongs to the popup alone; AnimationStart lists it with the manager so
        // that it counts along with the others.
        popup->gold = AddCoinCounter(root, "Counter", {0, -170}, 260);
        popup->GetCoin_BeforePopup = CoinBurstTemplate();

        auto* animator = root.AddComponent<engine::Animator>();
        engine::AnimationClip idle("Idle", 1.0f, true);
        idle.Active("Coin", 0.0f, false);
        // The coin lands, the amount pops, the counter shows the old
        // total and then counts up with every counter of the scene.
        engine::AnimationClip show("Show", kShowTime, false);
        // "GoldSetting" at 0 writes the old total while the counter is still transparent; it is
        // fully visible at 0.3. Counting starts at 0.5, which leaves 2.1 - 0.5 = 1.6 seconds for
        // it before the fade. The counter swells until 0.9 and is back to normal size at 1.3.
        show.Active("Coin", 0.0f, true)
            .Scale("Coin", 0.0f, {0.2f, 0.2f})
            .Scale("Coin", 0.22f, {1.2f, 1.2f})
            .Scale("Coin", 0.34f, {1, 1})
            .Rotation("Glow", 0.0f, 0)
            .Rotation("Glow", kShowTime, 120)
            .Scale("Glow", 0.0f, {0.4f, 0.4f})
            .Scale("Glow", 0.3f, {1, 1})
            .Scale("Amount", 0.0f, {0, 0})
            .Scale("Amount", 0.2f, {0, 0})
            .Scale("Amount", 0.36f, {1.2f, 1.2f})
            .Scale("Amount", 0.46f, {1, 1})
            .Alpha("Counter", 0.0f, 0.0f)
            .Alpha("Counter", 0.3f, 1.0f)
            .Scale("Counter", kCountStart, {1, 1})
            .Scale("Counter", kCountStart + 0.4f, {1.1f, 1.1f})
            .Scale("Counter", kCountStart + 0.8f, {1, 1})
            .Event(0.0f, "GoldSetting")
            .Event(kCountStart, "GoldRefrash");
        engine::AnimationClip close("Close", kCloseTime, false);
        close.Alpha("", 0.0f, 1.0f).Alpha("", kCloseTime, 0.0f);
        // "Close" needs a state to leave for, because leaving it is what ends the popup. "Gone"
        // keeps the popup transparent for any frame drawn after that.
        engine::AnimationClip gone("Gone", 0.1f, false);
        gone.Alpha("", 0.0f, 0.0f);
        animator->AddState("Idle", idle);
        animator->AddState("Show", show);
        // Leaving the fade ends the popup: counter unlisted, object gone.
        animator->AddState("Close", close).AddBehaviour(std::make_unique<DailyBonusEvent>());
        animator->AddState("Gone", gone);
        animator->AddTransition("Idle", "Show").OnTrigger("Next_Me");
        animator->AddTransition("Show", "Close").AtExitTime(1.0f);
        animator->AddTransition("Close", "Gone").AtExitTime(1.0f);
        // Unscaled time keeps the show running when the game clock is slowed or stopped.
        animator->SetUseUnscaledTime(true);
      }};
}

void FillCoinPopups(PopupList& list) { list.Set(EPopup::GetCoin, GetCoinTemplate()); }

// Works with or without a manager. The returned pointers refer to objects owned by the scene, so
// they are good only as long as the strip exists.
CoinStrip BuildCoinStrip(Object& canvas, PopupManager* manager) {
  CoinStrip out;
  // The strip's centre lies half its height, 60 units, below the top edge of the canvas, which
  // puts its upper side flush with that edge.
  Object* strip = Child(canvas, "CoinStrip", {0, engine::kCanvasHeight / 2 - kStripHeight / 2},
                        {engine::kCanvasWidth, kStripHeight});
  auto* back = strip->AddComponent<engine::Image>();
  back->SetPicture("art/header_background.svg");
  out.strip = strip;
  out.counter = AddCoinCounter(*strip, "Coins", {-200, -4}, 250);
  if (manager) manager->gold = out.counter;

  // Left null without a manager; the gift components then look for the holder by name when they
  // need it.
  Object* holder = manager ? &manager->GetObject() : nullptr;
  // The video channel: a play mark on a red screen.
  Object* video = RoundButton(*strip, "VideoChannel", {200, -4}, Color::White());
  // The icon ignores presses, so they reach the round face that carries the Button.
  style::AddImage(*video, "Icon", "art/ui/map/icon_video.svg", {0, 0}, {58, 58})->SetRaycastTarget(false);
  auto* videoGift = strip->GetWorld().CreateObject("Gift", video)->AddComponent<FaceBookCoin>();
  videoGift->PopupManager = holder;
  videoGift->CoinImage = Badge(*video);
  videoGift->rewardCoin = kVideoChannelGift;
  // The click handler keeps a Ref, not a raw pointer, because the gift is a separate child object
  // that may be destroyed before the button.
  engine::Ref<FaceBookCoin> videoRef(videoGift);
  video->AddComponent<engine::Button>()->AddOnClick([videoRef] {
    if (videoRef) videoRef->OnClickFaceBookButton();
  });
  out.videoChannel = videoGift;

  // More games: four tiles of a game shelf.
  Object* more = RoundButton(*strip, "MoreGames", {315, -4}, Color::Hex(0x8dff9a));
  style::AddImage(*more, "Icon", "art/ui/map/icon_more_games.svg", {0, 0}, {54, 54})->SetRaycastTarget(false);
  // Wired like the video button but with a day stamp of its own, so collecting one gift leaves the
  // other due.
  auto* moreGift = strip->GetWorld().CreateObject("Gift", more)->AddComponent<MoreGameCoin>();
  moreGift->PopupManager = holder;
  moreGift->CoinImage = Badge(*more);
  moreGift->rewardCoin = kMoreGamesGift;
  engine::Ref<MoreGameCoin> moreRef(moreGift);
  more->AddComponent<engine::Button>()->AddOnClick([moreRef] {
    if (moreRef) moreRef->OnClickMoreGameButton();
  });
  out.moreGames = moreGift;
  return out;
}

}  // namespace game::coin_widgets
