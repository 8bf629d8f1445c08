/*
 * Builds the star chest popup and the chest shown on the main screen, and wires their parts to
 * StarChestPopup and StarChestStatus. The popup is a template whose function creates the panel,
 * rewards, stock display, flights and buttons, then adds an animator. That animator's clips send
 * the events that move StarChestPopup on, and the popup answers with triggers that pick the next
 * state. Clips find objects by path and events by name, so names here and in StarChest.cpp have to
 * change together. The lists for coins, first item and second item share one order.
 */
#include "game/economy/starchest/StarChestWidgets.h"

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/render/Graphic.h"
#include "engine/render/ParticleBurst.h"
#include "engine/ui/Button.h"
#include "game/economy/CoinWidgets.h"
#include "game/economy/UserGold.h"
#include "game/economy/starchest/StarChest.h"
#include "game/scenes/AnimationBehaviours.h"
#include "game/scenes/PopupList.h"
#include "game/scenes/PopupStyle.h"

namespace game {
namespace {

engine::Object* MakeChild(engine::Object& parent, const std::string& name, engine::Vec2 position,
                          engine::Vec2 size) {
  engine::Object* o = parent.GetWorld().CreateObject(name, &parent);
  o->SetSize(size);
  o->SetLocalPosition(position);
  return o;
}

}  // namespace

namespace starchest_widgets {
namespace {

namespace style = popup_style;
using engine::Color;
using engine::Object;
using engine::Vec2;

constexpr Vec2 kPanelSize{640, 900};
constexpr float kRewardY = -10;
constexpr float kShowY = -200;
// Used both for placing the buttons and in the clips that slide the close button, so the two can't
// drift apart.
constexpr float kButtonY = -365;
const Color kPlateColor = Color::Hex(0x1d2470);

// Copied into the popup, where SpriteOf searches it. A kind that can be drawn but has no entry is
// still credited, but shows an empty picture and logs a warning.
const ItemAndSprite kItemPictures[] = {
    {EUseItem::BIGBALL, "art/items/item_bigball.svg"},
    {EUseItem::FIREBALL, "art/items/item_fireball.svg"},
    {EUseItem::LIGHTNINGBALL, "art/items/item_lightningball.svg"},
    {EUseItem::MISSILE, "art/items/item_missile.svg"},
    {EUseItem::BOOSTER_LONGBAR, "art/drops/drop_longbar.svg"},
    {EUseItem::BOOSTER_LIFE, "art/drops/drop_life.svg"},
    {EUseItem::BOOSTER_THREEBALL, "art/drops/drop_threeball.svg"},
};

engine::Image* Plate(Object& parent, const std::string& name, Vec2 position, Vec2 size) {
  auto* image = MakeChild(parent, name, position, size)->AddComponent<engine::Image>();
  image->SetPicture(style::kPanel);
  image->SetColor(kPlateColor);
  // The plate is only a background and must not catch presses.
  image->SetRaycastTarget(false);
  return image;
}

// A ring that marks where a reward has landed.
Object* LandingGlow(Object& parent, const std::string& name, Vec2 position) {
  auto* glow = style::AddImage(parent, name, "art/effects/ring.svg", position, {150, 150});
  glow->SetColor(Color::Hex(0xffd26a, 0.8f));
  glow->SetRaycastTarget(false);
  // Flashes and fades each time it is shown.
  auto* animator = glow->GetObject().AddComponent<engine::Animator>();
  // The ring doubles from 0.6 to 1.2 in half a second while it fades from 0.9 to nothing, so it
  // needs no step to hide it afterwards.
  engine::AnimationClip flash("Flash", 0.5f, false);
  flash.Scale("", 0.0f, {0.6f, 0.6f}).Scale("", 0.5f, {1.2f, 1.2f}).Alpha("", 0.0f, 0.9f).Alpha("", 0.5f, 0);
  animator->AddState("Flash", flash);
  animator->SetUseUnscaledTime(true);
  return &glow->GetObject();
}

// The usual path is Appear, Open, Clame, Wait, then OneMore or Close. Appear and Open end by
// sending events that make the popup fire the next trigger; from OneMore the buttons lead back to
// Open or on to Close.
engine::Animator* AddPopupAnimator(Object& root) {
  auto* animator = root.AddComponent<engine::Animator>();
  engine::AnimationClip appear("Appear", 0.35f, false);
  appear.Scale("Panel", 0.0f, {0.6f, 0.6f})
      .Scale("Panel", 0.35f, {1, 1})
      .Active("Panel/OneMoreInfo", 0.0f, false)
      .Event(0.35f, "AnimationStart");
  // The chest shakes, bursts open and the rewards appear one by one.
  engine::AnimationClip open("Open", 1.0f, false);
  // The first keys undo what OneMore left behind: its info line is hidden and the close button
  // returns to the middle. The rewards then appear at 0.4, 0.55 and 0.7 seconds, and the flights
  // start at 0.9, after all three are visible.
  open.Active("Panel/OneMoreInfo", 0.0f, false)
      .Position("Panel/CloseButton", 0.0f, {0, kButtonY})
      .Rotation("Panel/Chest", 0.0f, 0)
      .Rotation("Panel/Chest", 0.1f, 8)
      .Rotation("Panel/Chest", 0.2f, -8)
      .Rotation("Panel/Chest", 0.3f, 0)
      .Scale("Panel/Chest", 0.3f, {1, 1})
      .Scale("Panel/Chest", 0.4f, {1.2f, 1.2f})
      .Scale("Panel/Chest", 0.55f, {1, 1})
      .Event(0.4f, "rewardItemActive")
      .Event(0.55f, "rewardItemActive")
      .Event(0.7f, "rewardItemActive")
      .Event(0.9f, "ObjectsMove");
  engine::AnimationClip clame("Clame", 0.6f, false);
  // ButtonActive comes 0.5 seconds in. The third flight leaves about 0.4 seconds after the first
  // and takes 0.5, so it lands near 0.9, and OneMore can show the open button without ButtonActive
  // hiding it again. Keep that margin when changing clip or flight times.
  clame.Scale("Panel/Chest", 0.0f, {1, 1})
      .Scale("Panel/Chest", 0.6f, {0.9f, 0.9f})
      .Event(0.5f, "ButtonActive");
  // A looping clip without keys that holds the popup still after Clame until the landings fire the
  // next trigger.
  engine::AnimationClip wait("Wait", 1.0f, true);
  engine::AnimationClip oneMore("OneMore", 0.3f, false);
  // The close button slides from the middle to -150 to make room for the open button at 150.
  oneMore.Active("Panel/OneMoreInfo", 0.0f, true)
      .Active("Panel/OpenButton", 0.0f, true)
      .Active("Panel/CloseButton", 0.0f, true)
      .Position("Panel/CloseButton", 0.0f, {0, kButtonY})
      .Position("Panel/CloseButton", 0.3f, {-150, kButtonY})
      .Scale("Panel/OpenButton", 0.0f, {0.5f, 0.5f})
      .Scale("Panel/OpenButton", 0.3f, {1, 1});
  engine::AnimationClip close("Close", 0.3f, false);
  close.Scale("Panel", 0.0f, {1, 1}).Scale("Panel", 0.3f, {0.5f, 0.5f});
  // An empty state that gives Close somewhere to go when its clip has ended.
  engine::AnimationClip gone("Gone", 0.05f, false);
  animator->AddState("Appear", appear);
  animator->AddState("Open", open);
  animator->AddState("Clame", clame);
  animator->AddState("Wait", wait);
  animator->AddState("OneMore", oneMore);
  animator->AddState("Close", close).AddBehaviour(std::make_unique<DestroyThis>());
  animator->AddState("Gone", gone);
  // These triggers work from any state, so OneMoreOpen can go from OneMore to Open and closing
  // needs no transition from each state. The names must equal the strings passed to Fire.
  animator->AddAnyStateTransition("Open").OnTrigger("Open");
  animator->AddAnyStateTransition("Clame").OnTrigger("Clame");
  animator->AddAnyStateTransition("OneMore").OnTrigger("OneMore");
  animator->AddAnyStateTransition("Close").OnTrigger("Close");
  animator->AddTransition("Clame", "Wait").AtExitTime(1.0f);
  animator->AddTransition("Close", "Gone").AtExitTime(1.0f);
  // Matches the flights, which run on unscaled time as well, so clips and landings stay in step
  // when game time is stopped.
  animator->SetUseUnscaledTime(true);
  return animator;
}

}  // namespace

// One burst of 14 sparks, which StarChestStatus::GetStar creates under the chest for each star
// that arrives.
engine::Template StarArrivalTemplate() {
  return {"StarArrival", [](Object& root) {
            root.SetSize({10, 10});
            engine::ParticleBurstSettings s;
            s.count = 14;
            s.picture = "art/effects/spark.svg";
            s.startColor = Color::Hex(0xfff3b0);
            s.endColor = Color::Hex(0xffd26a);
            s.size = 20;
            s.minSpeed = 90;
            s.maxSpeed = 220;
            s.endScale = 0.2f;
            root.AddComponent<engine::ParticleBurst>(s);
          }};
}

// The function receives the popup's root object and fills it. The popup component is added early
// because the parts made after it are stored in its fields.
engine::Template StarChestPopupTemplate() {
  return {
      "Popup_StarChestOpen", [](Object& root) {
        style::FillScreen(root);
        style::AddBackdrop(root);
        Object* panel = style::AddPanel(root, kPanelSize);
        style::AddTitle(*panel, "StarChest_Title");
        auto* popup = root.AddComponent<StarChestPopup>();
        // The click handlers capture this reference and test it, so a press that comes after the
        // popup has gone does nothing.
        engine::Ref<StarChestPopup> ref(popup);
        for (const ItemAndSprite& entry : kItemPictures) popup->itemAndSprites.push_back(entry);
        // ItemSetting picks one of these amounts at random; with an empty list the chest would pay
        // no coins.
        popup->getGoldList.assign(kGoldAmounts.begin(), kGoldAmounts.end());

        popup->userGold = coin_widgets::AddCoinCounter(*panel, "Gold", {0, 330});
        style::AddImage(*panel, "Chest", kChestPicture, {0, 170}, {220, 205})->SetRaycastTarget(false);

        // What the chest held, in a row under it.
        Plate(*panel, "Rewards", {0, kRewardY - 20}, {580, 190});
        // Columns stand at x = -185, 0 and 185. Column 0 is the coins; columns 1 and 2 get their
        // pictures from ItemSetting once the items are drawn.
        for (int i = 0; i < 3; ++i) {
          const Vec2 at{-185.0f + 185.0f * i, kRewardY};
          auto* image = style::AddImage(*panel, "Reward" + std::to_string(i), i == 0 ? "art/coin.svg" : "",
                                        at, {110, 110});
          image->SetRaycastTarget(false);
          image->SetPreserveAspect(true);
          popup->rewardImages.push_back(image);
          auto* caption = style::AddLabel(*panel, "RewardText" + std::to_string(i), "", {at.x, at.y - 80},
                                          {170, 44}, style::kBodySize, style::kAccentColor);
          // Only the coin amount varies, so ItemSetting rewrites that caption; each item is
          // credited one at a time, which makes "+1" right for the others.
          if (i == 0)
            popup->rewardGoldText = caption;
          else
            caption->SetText("+1");
          popup->rewardTexts.push_back(caption);
        }

        // The player's stock of the two items, which the flights fill up.
        Plate(*panel, "Display", {0, kShowY}, {580, 120});
        engine::Image* shows[2];
        engine::Text* values[2];
        for (int i = 0; i < 2; ++i) {
          // Each number sits 90 to the right of its picture, at x = -60 and 200.
          const float x = i == 0 ? -150.0f : 110.0f;
          shows[i] = style::AddImage(*panel, "ShowItem" + std::to_string(i), "", {x, kShowY}, {90, 90});
          shows[i]->SetRaycastTarget(false);
          shows[i]->SetPreserveAspect(true);
          values[i] =
              style::AddLabel(*panel, "ShowValue" + std::to_string(i), "", {x + 90, kShowY}, {90, 50});
        }
        popup->showItemSprite_0 = shows[0];
        popup->showItemSprite_1 = shows[1];
        popup->showItemValue_0 = values[0];
        popup->showItemValue_1 = values[1];

        // Same order as the reward pictures. EndMoveAnimation uses it too: the first landing
        // lights glow 0 and refreshes the coins, the second and third update the item values.
        Object* targets[3] = {&popup->userGold->GetObject(), &shows[0]->GetObject(), &shows[1]->GetObject()};
        for (int i = 0; i < 3; ++i) {
          // A local position can be reused for the glow only while target and glow share the panel
          // as parent.
          const engine::Vec3 p = targets[i]->LocalPosition();
          const Vec2 at{p.x, p.y};
          popup->showParticles.push_back(LandingGlow(*panel, "Landed" + std::to_string(i), at));
        }
        for (int i = 0; i < 3; ++i) {
          // The position given here is a placeholder: Move places the flight at its reward picture
          // in its first step.
          Object* flight = MakeChild(*panel, "Flight" + std::to_string(i), {0, 170}, {100, 100});
          auto* mover = flight->AddComponent<StarChestMoveObject>();
          mover->image = flight->AddComponent<engine::Image>();
          mover->image->SetRaycastTarget(false);
          mover->image->SetPreserveAspect(true);
          mover->starchestPopup = popup;
          // Flight i leaves from reward picture i, and Flights copies that picture onto it, so
          // both lists must stay aligned.
          mover->startTransform = &popup->rewardImages[i]->GetObject();
          mover->endTransform = targets[i];
          // Grows as it leaves the row, then shrinks away into its place.
          mover->scaleCurve_0.SetKeys({{0, 1, 0, 0}, {0.2f, 1.3f, 0, 0}, {mover->moveTime, 0.0f, 0, 0}});
          // StartMove activates the flight when its turn comes, so nothing shows over the chest
          // before that.
          flight->SetActive(false);
          popup->moveObjects.push_back(mover);
        }

        // The object name is what the clips address as "Panel/OneMoreInfo"; they hide the line
        // during Appear and Open and show it in OneMore.
        style::AddLabel(*panel, "OneMoreInfo", "StarChest_OneMore_Info", {0, -290}, {580, 44},
                        style::kSmallSize);
        engine::Button* close = style::AddButton(*panel, "CloseButton", "StarChest_Close", {0, kButtonY},
                                                 style::ButtonStyle::Blue);
        close->AddOnClick([ref] {
          if (ref) ref->OneMoreClose();
        });
        engine::Button* open = style::AddButton(*panel, "OpenButton", "StarChest_OneMore", {150, kButtonY},
                                                style::ButtonStyle::Green);
        open->AddOnClick([ref] {
          if (ref) ref->OneMoreOpen();
        });
        popup->closeButton = &close->GetObject();
        popup->openButton = &open->GetObject();
        // Stays hidden unless another chest is full. The close button is left active here, but
        // ItemSetting hides it until the rewards are on their way.
        open->GetObject().SetActive(false);
        popup->animator = AddPopupAnimator(root);
      }};
}

}  // namespace starchest_widgets

// Registers the template under the popup's list entry, so the popup is built from it when that
// entry is opened.
void FillStarChestPopups(PopupList& list) {
  list.Set(EPopup::Popup_StarChestOpen, starchest_widgets::StarChestPopupTemplate());
}

// Puts the status on the root and the button on the chest picture, and hands the status its parts.
// The returned pointer lets the caller reach the status.
StarChestStatus* BuildStarChest(engine::Object& parent, engine::Vec2 position) {
  namespace style = popup_style;
  using engine::Object;
  using engine::Vec2;
  Object* root = MakeChild(parent, "StarChest", position, {220, 90});
  auto* plate = root->AddComponent<engine::Image>();
  plate->SetPicture(style::kPanel);
  plate->SetColor(engine::Color::Hex(0x1d2470, 0.85f));
  plate->SetRaycastTarget(false);
  // Added before the parts below because the button's handler needs a reference to it.
  auto* status = root->AddComponent<StarChestStatus>();

  Object* chest = MakeChild(*root, "Chest", {-68, 2}, {84, 78});
  auto* chestImage = chest->AddComponent<engine::Image>();
  chestImage->SetPicture(starchest_widgets::kChestPicture);
  auto* button = chest->AddComponent<engine::Button>();
  engine::Ref<StarChestStatus> ref(status);
  button->AddOnClick([ref] {
    if (ref) ref->OpenStarChest();
  });
  status->chestButton = button;

  style::AddImage(*root, "Star", "art/star_on.svg", {-4, 18}, {34, 34})->SetRaycastTarget(false);
  status->StarText = style::AddLabel(*root, "StarText", "", {52, 18}, {100, 36}, style::kSmallSize);
  // The fill is 8 smaller than the frame in both directions, which leaves a rim of 4 on each side.
  Object* frame = MakeChild(*root, "Gauge", {38, -20}, {124, 24});
  frame->AddComponent<engine::Image>()->SetPicture("art/ui/gauge_frame.svg");
  Object* fill = MakeChild(*frame, "Fill", {0, 0}, {116, 16});
  auto* fillImage = fill->AddComponent<engine::Image>();
  fillImage->SetPicture("art/ui/gauge_fill.svg");
  fillImage->SetFillMethod(engine::FillMethod::Horizontal);
  // The gauge stays empty until the status has read the player's stars.
  fillImage->SetFillAmount(0);
  status->StarGauge = fillImage;
  status->boxParticle = starchest_widgets::StarArrivalTemplate();

  // A full chest wobbles until it is opened.
  auto* chestAnimator = chest->AddComponent<engine::Animator>();
  // Sets the rotation back to 0, so a chest that stops wobbling ends upright rather than at a
  // tilt.
  engine::AnimationClip still("Still", 1.0f, true);
  still.Rotation("", 0.0f, 0);
  engine::AnimationClip move("Move", 0.8f, true);
  // The swing takes 0.3 seconds and the chest then rests for 0.5 before the loop repeats.
  move.Rotation("", 0.0f, 0)
      .Rotation("", 0.1f, 7)
      .Rotation("", 0.2f, -7)
      .Rotation("", 0.3f, 0)
      .Rotation("", 0.8f, 0);
  chestAnimator->AddState("Still", still);
  chestAnimator->AddState("Move", move);
  // StarChestStatus sets isMove to true once the chest is full and to false when a read finds too
  // few stars, so the wobble follows the count.
  chestAnimator->AddTransition("Still", "Move").When("isMove", true);
  chestAnimator->AddTransition("Move", "Still").When("isMove", false);
  status->chestAnimator = chestAnimator;

  // The star pops when one arrives.
  auto* animator = root->AddComponent<engine::Animator>();
  // This animator is separate from the chest's, so a star can pop while the chest wobbles. Idle
  // has no keys and only gives InStar a state to return to.
  engine::AnimationClip idle("Idle", 1.0f, true);
  engine::AnimationClip inStar("InStar", 0.3f, false);
  inStar.Scale("Star", 0.0f, {1, 1}).Scale("Star", 0.12f, {1.4f, 1.4f}).Scale("Star", 0.3f, {1, 1});
  animator->AddState("Idle", idle);
  animator->AddState("InStar", inStar);
  animator->AddAnyStateTransition("InStar").OnTrigger("InStar");
  animator->AddTransition("InStar", "Idle").AtExitTime(1.0f);
  status->animator = animator;
  return status;
}

}  // namespace game
