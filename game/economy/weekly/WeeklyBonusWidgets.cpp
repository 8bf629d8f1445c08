/*
 * Builds the weekly bonus popup and the coin of its payout, and hands the popup to the popup list.
 * Each template is a name with a build function; the popup's function makes the tiles, their
 * covers, the hidden flying rewards and the Collected row, and stores them in WeeklyBonusPop. The
 * lists filled there are matched by index, so they have to keep day or reward order. Later
 * movement runs on animator triggers and clip events named by strings, which have to agree with
 * the names their receivers use.
 */
#include "game/economy/weekly/WeeklyBonusWidgets.h"

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/render/Graphic.h"
#include "engine/render/ParticleBurst.h"
#include "engine/ui/Button.h"
#include "game/economy/CoinMoveController.h"
#include "game/economy/weekly/WeeklyBonusPop.h"
#include "game/scenes/AnimationBehaviours.h"
#include "game/scenes/PopupList.h"
#include "game/scenes/PopupStyle.h"

namespace game {
namespace weekly_widgets {
namespace {

namespace style = popup_style;
using engine::Color;
using engine::Object;
using engine::Vec2;

constexpr Vec2 kPanelSize{690, 1080};
constexpr Vec2 kTileSize{190, 215};
// Three day tiles at a step of 215 span 190 + 2 * 215 = 620, so the last tile is exactly as wide
// as a row above it.
constexpr Vec2 kLastTileSize{620, 210};
constexpr float kLastTileY = -215;
constexpr float kRevealTime = 0.55f;
const Color kTileColor = Color::Hex(0x3b4bb8);
const Color kLastTileColor = Color::Hex(0x7a3bb8);
const Color kCoverColor = Color::Hex(0x1d2470);

Object* Child(Object& parent, const std::string& name, Vec2 position, Vec2 size) {
  return popup_style::AddChild(parent, name, position, size);
}

// Takes a day counted from 0. The first six fill two rows of three: day 4 has column 1 and row 1,
// which gives x = -215 + 215 = 0 and y = 290 - 240 = 50. Day 6 gets its own place below them.
Vec2 TilePosition(int day) {
  if (day == kDayCount - 1) return {0, kLastTileY};
  return {-215.0f + 215.0f * (day % 3), 290.0f - 240.0f * (day / 3)};
}

// Offsets from the centre of the last tile: i = 0 to 3 gives x = -225, -75, 75 and 225.
Vec2 LastRewardPosition(int i) { return {-225.0f + 150.0f * i, -10}; }

std::string Amount(const RewardItem& r) {
  return (r.useItem == EUseItem::NONE ? "" : "x") + std::to_string(r.intValue);
}

// What a tile shows under its cover: an icon and its amount.
void AddReward(Object& tile, const std::string& name, const RewardItem& r, Vec2 at, float icon) {
  // The kind is used directly as an index into kRewardPictures, so the order of that table has to
  // follow EUseItem, with NONE (coins) at 0.
  style::AddImage(tile, name, kRewardPictures[static_cast<int>(r.useItem)], at, {icon, icon})
      ->SetRaycastTarget(false);
  style::AddLabel(tile, name + "Amount", "", {at.x, at.y - icon / 2 - 12}, {150, 40}, style::kSmallSize,
                  style::kAccentColor)
      ->SetText(Amount(r));
}

// The cover of a tile: closed ("Off"), collected ("On" shows the star) or
// today's ("DDay" flips it open and reports the end to the popup).
engine::Animator* AddCover(Object& tile, WeeklyBonusPop& popup, bool today) {
  // The day's header stays readable above the cover.
  const Vec2 size{tile.Size().x, tile.Size().y - 44};
  // Shortening the cover by 44 and moving it down by 22 keeps its bottom edge on the tile's and
  // bares a strip of 44 at the top. On a tile 215 high the cover reaches up to y = 63.5, just
  // where the day label begins.
  Object* cover = Child(tile, "Cover", {0, -22}, size);
  Object* back = Child(*cover, "Back", {0, 0}, size);
  auto* backImage = back->AddComponent<engine::Image>();
  backImage->SetPicture(style::kPanel);
  backImage->SetColor(kCoverColor);
  backImage->SetRaycastTarget(false);
  style::AddLabel(*back, "Mark", "", {0, 0}, {120, 100}, 72, style::kAccentColor)->SetText("?");
  style::AddImage(*cover, "Check", "art/star_on.svg", {size.x / 2 - 30, -size.y / 2 + 30}, {62, 62})
      ->SetRaycastTarget(false);
  cover->AddComponent<WeeklyBonusChecker>()->weeklyBonusPop = &popup;

  auto* animator = cover->AddComponent<engine::Animator>();
  engine::AnimationClip idle("Idle", 1.0f, true);
  idle.Active("Back", 0.0f, true).Active("Check", 0.0f, false);
  // With today set, the cover swells by 6 percent and shrinks back once a second.
  if (today) idle.Scale("", 0.0f, {1, 1}).Scale("", 0.5f, {1.06f, 1.06f}).Scale("", 1.0f, {1, 1});
  engine::AnimationClip on("On", 0.1f, false);
  on.Active("Back", 0.0f, false).Active("Check", 0.0f, true);
  engine::AnimationClip off("Off", 0.1f, false);
  off.Active("Back", 0.0f, true).Active("Check", 0.0f, false);
  // Back is squeezed to zero width and faded within 0.25 s, then switched off. The reward below
  // stays in view for the remaining 0.3 s before CheckAnimationEnd fires at 0.55 s.
  engine::AnimationClip dday("DDay", kRevealTime, false);
  dday.Active("Check", 0.0f, false)
      .Scale("", 0.0f, {1, 1})
      .Scale("Back", 0.0f, {1, 1})
      .Scale("Back", 0.25f, {0, 1.1f})
      .Alpha("Back", 0.0f, 1)
      .Alpha("Back", 0.25f, 0)
      .Active("Back", 0.0f, true)
      .Active("Back", 0.25f, false)
      .Event(kRevealTime, "CheckAnimationEnd");
  animator->AddState("Idle", idle);
  animator->AddState("On", on);
  animator->AddState("Off", off);
  animator->AddState("DDay", dday);
  // Each transition leaves Idle and none leads back, so a cover settles in one of the three states
  // and stays there.
  animator->AddTransition("Idle", "On").OnTrigger("On");
  animator->AddTransition("Idle", "Off").OnTrigger("Off");
  animator->AddTransition("Idle", "DDay").OnTrigger("DDay");
  animator->SetUseUnscaledTime(true);
  return animator;
}

// A reward waiting at its landing spot, hidden until it flies.
WeeklyGetItem* AddFlyingItem(Object& parent, const std::string& name, Vec2 landing, Object& popupRoot,
                             float glow) {
  Object* root = Child(parent, name, landing, {220, 220});
  style::AddImage(*root, "Glow", "art/effects/ring.svg", {0, 0}, {glow, glow})
      ->SetColor(Color::Hex(0xffd26a, 0.7f));
  auto* item = root->AddComponent<WeeklyGetItem>();
  item->_mImage = style::AddImage(*root, "Picture", kRewardPictures[0], {0, 0}, {150, 150});
  item->_mImage->SetRaycastTarget(false);
  item->_mText =
      style::AddLabel(*root, "Amount", "", {0, -100}, {200, 56}, style::kBodySize, style::kAccentColor);
  item->ParentPop = &popupRoot;
  item->_coinBase = WeeklyCoinTemplate();

  engine::ParticleBurstSettings s;
  s.count = 16;
  s.picture = "art/effects/spark.svg";
  s.startColor = Color::Hex(0xfff3b0);
  s.endColor = Color::Hex(0xffd26a);
  s.size = 26;
  s.minSpeed = 180;
  s.maxSpeed = 420;
  s.minLifetime = 0.3f;
  s.maxLifetime = 0.6f;
  s.spread = 360;
  s.endScale = 0.2f;
  auto* burst = Child(*root, "Sparkle", {0, 0}, {10, 10})->AddComponent<engine::ParticleBurst>(s);
  // The burst waits for an explicit start through getItemParticle and outlives its own end, so it
  // can be played again.
  burst->SetPlayOnStart(false);
  burst->SetDestroyWhenDone(false);
  item->getItemParticle = burst;

  auto* animator = root->AddComponent<engine::Animator>();
  engine::AnimationClip idle("Idle", 2.0f, true);
  idle.Rotation("Glow", 0.0f, 0).Rotation("Glow", 2.0f, 180);
  // The picture fades while its coins burst out, then the item hides.
  engine::AnimationClip off("Off", 0.8f, false);
  // The fades end at 0.3 s, but the item stays active until EndAnim at 0.75 s, which has to lie
  // inside the 0.8 s clip to fire. Glow starts at 0.7 because that is the alpha of its colour
  // above, so the fade begins without a jump.
  off.Tint("Picture", 0.0f, Color::White())
      .Tint("Picture", 0.3f, Color::Hex(0xffffff, 0))
      .Alpha("Amount", 0.0f, 1)
      .Alpha("Amount", 0.3f, 0)
      .Alpha("Glow", 0.0f, 0.7f)
      .Alpha("Glow", 0.3f, 0)
      .Event(0.0f, "CoinCreate")
      .Event(0.75f, "EndAnim");
  animator->AddState("Idle", idle);
  animator->AddState("Off", off);
  animator->AddTransition("Idle", "Off").OnTrigger("Off");
  animator->SetUseUnscaledTime(true);
  root->SetActive(false);
  return item;
}

}  // namespace

engine::Template WeeklyCoinTemplate() {
  return {"WeeklyCoin", [](Object& root) {
            root.SetSize({60, 60});
            style::AddImage(root, "Coin", kRewardPictures[0], {0, 0}, {60, 60})->SetRaycastTarget(false);
            auto* mover = root.AddComponent<CoinMoveController>();
            mover->_curve_rotation.SetKeys({{0, 0, 0, 0}, {CoinMoveController::kFlightTime, 360, 0, 0}});
            auto* animator = root.AddComponent<engine::Animator>();
            const float t = CoinMoveController::kFlightTime;
            engine::AnimationClip idle("Idle", 1.0f, true);
            engine::AnimationClip move("Move", t, false);
            // The clip moves the Coin child rather than the root, so the flight of 460 upwards
            // starts from wherever the root was placed. The coin stays opaque for the first 60
            // percent and fades over the rest.
            move.Position("Coin", 0.0f, {0, 0})
                .Position("Coin", t, {0, 460})
                .Scale("Coin", 0.0f, {1, 1})
                .Scale("Coin", t, {0.5f, 0.5f})
                .Alpha("Coin", t * 0.6f, 1)
                .Alpha("Coin", t, 0);
            engine::AnimationClip gone("Gone", 0.05f, false);
            animator->AddState("Idle", idle);
            animator->AddState("Move", move).AddBehaviour(std::make_unique<DestroyThis>());
            animator->AddState("Gone", gone);
            animator->AddTransition("Idle", "Move").OnTrigger("Move");
            // Gone animates nothing; it gives Move a state to leave for once its clip has played
            // through, at exit time 1.0.
            animator->AddTransition("Move", "Gone").AtExitTime(1.0f);
            animator->SetUseUnscaledTime(true);
          }};
}

engine::Template WeeklyBonusTemplate() {
  return {"Popup_WeeklyBonus", [](Object& root) {
            style::FillScreen(root);
            style::AddBackdrop(root);
            Object* panel = style::AddPanel(root, kPanelSize);
            style::AddTitle(*panel, "WeeklyBonus_Title");
            // The popup component has to exist first, since the lists and covers below are stored
            // in it or point to it. Its sprite list keeps the order of kRewardPictures, so an
            // EUseItem value indexes it too.
            auto* popup = root.AddComponent<WeeklyBonusPop>();
            // Today's tile waits for the player's tap on Collect.
            for (const char* picture : kRewardPictures) popup->_RewardItemSpriteList.emplace_back(picture);
            style::AddLabel(*panel, "Info", "WeeklyBonus_Info", {0, 445}, {600, 50}, style::kSmallSize);

            Object* days = Child(*panel, "Days", {0, 0}, kPanelSize);
            for (int day = 0; day < kDayCount; ++day) {
              const bool last = day == kDayCount - 1;
              // Object names count days from 1, and the lookup of the last tile after the loop
              // relies on that form, Day7.
              Object* tile = Child(*days, "Day" + std::to_string(day + 1), TilePosition(day),
                                   last ? kLastTileSize : kTileSize);
              auto* back = tile->AddComponent<engine::Image>();
              back->SetPicture(style::kPanel);
              back->SetColor(last ? kLastTileColor : kTileColor);
              back->SetRaycastTarget(false);
              const float top = tile->Size().y / 2 - 24;
              style::AddLabel(*tile, "Day", "WeeklyBonus_Day", {-22, top}, {120, 40}, style::kSmallSize);
              style::AddLabel(*tile, "Number", "", {42, top}, {40, 40}, style::kSmallSize)
                  ->SetText(std::to_string(day + 1));
              if (last) {
                for (size_t i = 0; i < kLastDayRewards.size(); ++i) {
                  Vec2 at = LastRewardPosition(static_cast<int>(i));
                  AddReward(*tile, "Reward" + std::to_string(i + 1), kLastDayRewards[i], at, 90);
                }
              } else {
                AddReward(*tile, "Reward", kDailyRewards[day], {0, 0}, 100);
              }
              // Each list gets one entry per day, so index 0 is day 1 in all three. For day 7 this
              // pushes the single entry of kDailyRewards, while the tile shows the four of
              // kLastDayRewards.
              popup->_DailyBonusCount.push_back(kDailyRewards[day]);
              popup->_DailyTransform.push_back(tile);
              popup->DailyBonusItem_Cover.push_back(AddCover(*tile, *popup, true));
            }
            // The last day's rewards start from their spots on its tile.
            Object* lastTile = days->FindDescendant("Day" + std::to_string(kDayCount));
            for (size_t i = 0; i < kLastDayRewards.size(); ++i) {
              Vec2 at = LastRewardPosition(static_cast<int>(i));
              // Spots hang from Days, not from the tile, so the tile's own position is added: the
              // first lies at x = -225 + 0 and y = -10 - 215 = -225. That puts them in the same
              // space as the flying items, which are also children of Days.
              Object* spot =
                  Child(*days, "LastSpot" + std::to_string(i + 1),
                        {at.x + lastTile->LocalPosition().x, at.y + lastTile->LocalPosition().y}, {10, 10});
              popup->LastDayRewardItem.push_back(kLastDayRewards[i]);
              popup->LastDayRewardTransform.push_back(spot);
            }
            // The flying rewards land in the middle, over the tiles.
            popup->getItem = AddFlyingItem(*days, "GetItem", {0, 60}, root, 240);
            for (size_t i = 0; i < kLastDayRewards.size(); ++i)
              popup->LastGetItem.push_back(AddFlyingItem(*days, "LastGetItem" + std::to_string(i + 1),
                                                         {-240.0f + 160.0f * i, 90}, root, 165));

            // The handler holds a Ref instead of a bare pointer, so a click that comes after the
            // popup is gone finds it empty and does nothing.
            engine::Ref<WeeklyBonusPop> ref(popup);
            engine::Button* confirm = style::AddButton(*panel, "ConfirmButton", "WeeklyBonus_Collect",
                                                       {0, -430}, style::ButtonStyle::Green);
            confirm->AddOnClick([ref] {
              if (!ref) return;
              ref->OnButtonClick();
              ref->CollectPressed();
            });
            popup->ConfirmButton = &confirm->GetObject();
            // Where Collect was, once paid: what went into the player's stock.
            Object* collected = Child(*panel, "Collected", {0, -410}, {640, 150});
            style::AddLabel(*collected, "Heading", "WeeklyBonus_Collected", {0, 50}, {620, 46},
                            style::kSmallSize);
            // There is one slot per last-day reward, since that is the largest payout. Picture and
            // amount sit on either side of x, at x - 30 and x + 35.
            for (size_t i = 0; i < kLastDayRewards.size(); ++i) {
              const float x = -225.0f + 150.0f * static_cast<float>(i);
              engine::Image* picture =
                  style::AddImage(*collected, "Picture" + std::to_string(i + 1), kRewardPictures[0], {x - 30, -20},
                                  {64, 64});
              picture->SetRaycastTarget(false);
              popup->CollectedPictures.emplace_back(picture);
              popup->CollectedAmounts.emplace_back(style::AddLabel(*collected, "Amount" + std::to_string(i + 1), "",
                                                                   {x + 35, -20}, {90, 50}, style::kBodySize,
                                                                   style::kAccentColor));
            }
            collected->SetActive(false);
            popup->CollectedPanel = collected;
            popup->X_Button =
                &style::AddCloseButton(*panel, {kPanelSize.x / 2 - 40, kPanelSize.y / 2 - 40}, *popup)
                     ->GetObject();
            style::AddOpenCloseAnimation(root, "Panel");
          }};
}

}  // namespace weekly_widgets

void FillWeeklyBonusPopups(PopupList& list) {
  list.Set(EPopup::Popup_WeeklyBonus, weekly_widgets::WeeklyBonusTemplate());
}

}  // namespace game
