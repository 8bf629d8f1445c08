/*
 * Builds the object trees of the reinforcement popup and of its confirmation as templates, and
 * sets them in a PopupList. A template's function works on a root object: it lays out the panel,
 * adds the popup component and gives it references to the texts, images and buttons it will
 * update. Labels made with an empty term are filled in later by that component. The buy buttons of
 * the list get their handlers from ReinForcePopup, whereas the icons and the confirmation's buy
 * button get theirs here.
 */
#include "game/economy/reinforce/ReinForceWidgets.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/lang/Localization.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Button.h"
#include "game/economy/CoinWidgets.h"
#include "game/economy/UserGold.h"
#include "game/economy/reinforce/ReinForcePopup.h"
#include "game/scenes/PopupList.h"
#include "game/scenes/PopupStyle.h"

namespace game {
namespace reinforce_widgets {
namespace {

namespace style = popup_style;
using engine::Color;
using engine::Object;
using engine::Vec2;

constexpr Vec2 kPanelSize{690, 1160};
constexpr Vec2 kRowSize{630, 132};
const Color kRowColor = Color::Hex(0x3b4bb8);
const Color kMutedColor = Color::Hex(0xc9cbd6);

Object* Child(Object& parent, const std::string& name, Vec2 position, Vec2 size) {
  return popup_style::AddChild(parent, name, position, size);
}

// Left alignment makes values of different lengths, such as "7" and "9.1", start at the same x in
// a row.
engine::Text* LeftLabel(Object& parent, const std::string& name, const std::string& term, Vec2 at, Vec2 size,
                        float fontSize, Color color = style::kTextColor) {
  engine::Text* text = style::AddLabel(parent, name, term, at, size, fontSize, color);
  text->SetAlignment(engine::TextAlignH::Left, engine::TextAlignV::Middle);
  return text;
}

// A coin and a price on a pill button.
engine::Button* PriceButton(Object& parent, Vec2 at, engine::Text** price) {
  // The button gets no text of its own, because the coin at x -50 and the price at x 22 share its
  // face. The price label goes back through `price` so that the caller can hand it to its popup.
  engine::Button* buy = style::AddButton(parent, "Buy", "", at, style::ButtonStyle::Green, {170, 84});
  // Not a raycast target, so that a press on the coin counts for the button under it.
  style::AddImage(buy->GetObject(), "Coin", coin_widgets::kCoin, {-50, 4}, {44, 44})->SetRaycastTarget(false);
  *price = style::AddLabel(buy->GetObject(), "Price", "", {22, 4}, {100, 50}, style::kSmallSize);
  return buy;
}

// Has to be called with index 0, 1, 2 and so on. The icon's handler passes the index to
// OnClickDetail, which looks it up in reinForceItems, where the push_back at the end places the
// row. Rows step down by 142, the row height of 132 plus a gap of 10, so index 2 lies at y -284.
void AddRow(Object& list, ReinForcePopup& popup, EDropItem item, int index) {
  Object* row = Child(list, "Row_" + std::to_string(index), {0, -static_cast<float>(index) * 142.0f}, kRowSize);
  auto* back = row->AddComponent<engine::Image>();
  back->SetPicture(style::kPanel);
  back->SetColor(kRowColor);
  back->SetRaycastTarget(false);
  ReinForceItems r;
  r.itemValue = item;
  // The icon opens the details and their own buy button.
  Object* iconButton = Child(*row, "IconButton", {-250, 0}, {110, 110});
  iconButton->AddComponent<engine::Image>()->SetPicture("art/ui/button_round.svg");
  r.itemImage = style::AddImage(*iconButton, "Icon", reinforce_rules::Picture(item), {0, 0}, {80, 80});
  r.itemImage->SetRaycastTarget(false);
  engine::Ref<ReinForcePopup> self(&popup);
  const size_t at = static_cast<size_t>(index);
  iconButton->AddComponent<engine::Button>()->AddOnClick([self, at] {
    if (!self) return;
    self->OnButtonClick();
    self->OnClickDetail(at);
  });
  LeftLabel(*row, "Name", reinforce_rules::NameTerm(item), {-75, 36}, {250, 44}, style::kSmallSize);
  r.itemReinforceText =
      LeftLabel(*row, "Level", "", {120, 36}, {110, 44}, style::kSmallSize, style::kAccentColor);
  LeftLabel(*row, "NowLabel", "ReinForce_Now", {-75, -16}, {110, 36}, 22, kMutedColor);
  r.itemDurationText = LeftLabel(*row, "Now", "", {-75, -44}, {120, 40}, 26);
  LeftLabel(*row, "NextLabel", "ReinForce_Next", {78, -16}, {110, 36}, 22, kMutedColor);
  r.itemDurationText_Next = LeftLabel(*row, "Next", "", {78, -44}, {120, 40}, 26, Color::Hex(0x8dff9a));
  style::AddImage(*row, "Arrow", "art/ui/reinforce/next.svg", {0, -44}, {26, 26})->SetRaycastTarget(false);
  engine::Text* price = nullptr;
  // No handler is added here: ReinForcePopup::OnPopupSetting wires this button by the row's place
  // in the list, and a second one would buy twice per press.
  r.itemReinForceButton = PriceButton(*row, {215, -6}, &price);
  r.itemReinforcePayText = price;
  // The list takes a copy of the row, so its references have to be filled in before this line.
  popup.reinForceItems.push_back(r);
}

}  // namespace

engine::Template ReinForceTemplate() {
  return {"Popup_ItemReinForce", [](Object& root) {
            style::FillScreen(root);
            style::AddBackdrop(root);
            Object* panel = style::AddPanel(root, kPanelSize);
            style::AddTitle(*panel, "ReinForce_Title");
            auto* popup = root.AddComponent<ReinForcePopup>();
            // The order matters: RefreshRow takes index 1, the green face, when the coins cover
            // the price.
            popup->buttonSprite = {style::kButtonBlue, style::kButtonGreen};
            popup->Gold = coin_widgets::AddCoinCounter(*panel, "Gold", {0, 470}, 260);
            style::AddLabel(*panel, "Info", "ReinForce_Info", {0, 405}, {600, 50}, style::kSmallSize);
            Object* list = Child(*panel, "Rows", {0, 300}, {kRowSize.x, 10});
            int index = 0;
            // Counting up from 0 in the order of kItems keeps each row's index equal to its place
            // in reinForceItems.
            for (EDropItem item : reinforce_rules::kItems) AddRow(*list, *popup, item, index++);
            popup->animator = style::AddOpenCloseAnimation(root, "Panel");
            style::AddCloseButton(*panel, {kPanelSize.x / 2 - 40, kPanelSize.y / 2 - 40}, *popup);
          }};
}

engine::Template ReinForceLogTemplate() {
  return {"Popup_ReinForceLog", [](Object& root) {
            style::FillScreen(root);
            style::AddBackdrop(root);
            Object* panel = style::AddPanel(root, {600, 640});
            style::AddGrowIn(*panel);
            style::AddTitle(*panel, "ReinForce_Title");
            // The component starts without an item. Its OnPopupSetting that takes a
            // ReinforceInformation has to follow, to fill the blank icon, name, durations and
            // price.
            auto* popup = root.AddComponent<ReinForceLog>();
            popup->itemImage = style::AddImage(*panel, "Icon", "", {0, 160}, {130, 130});
            popup->nameText = style::AddLabel(*panel, "Name", "", {0, 60}, {520, 50}, style::kBodySize);
            style::AddLabel(*panel, "NowLabel", "ReinForce_Now", {-130, -10}, {200, 40}, style::kSmallSize,
                            kMutedColor);
            popup->beforeItemDurationText =
                style::AddLabel(*panel, "Now", "", {-130, -55}, {220, 50}, style::kBodySize);
            style::AddImage(*panel, "Arrow", "art/ui/reinforce/next.svg", {0, -55}, {44, 44});
            style::AddLabel(*panel, "NextLabel", "ReinForce_Next", {130, -10}, {200, 40}, style::kSmallSize,
                            kMutedColor);
            popup->nextItemDurationText = style::AddLabel(*panel, "Next", "", {130, -55}, {220, 50},
                                                          style::kBodySize, Color::Hex(0x8dff9a));
            engine::Text* price = nullptr;
            engine::Button* buy = PriceButton(*panel, {0, -190}, &price);
            // Replaces the 170 by 84 that PriceButton sets to fit a list row.
            buy->GetObject().SetSize({240, 96});
            popup->reinforceCost = price;
            engine::Ref<ReinForceLog> self(popup);
            // The handler holds a Ref and tests it, since ItemReinforce can destroy the popup and
            // a raw pointer would then dangle.
            buy->AddOnClick([self] {
              if (!self) return;
              self->OnButtonClick();
              self->ItemReinforce();
            });
            style::AddCloseButton(*panel, {260, 280}, *popup);
          }};
}

}  // namespace reinforce_widgets

// Both are set together because a press on an icon in the first popup leads to the second.
void FillReinForcePopups(PopupList& list) {
  list.Set(EPopup::Popup_ItemReinForce, reinforce_widgets::ReinForceTemplate());
  list.Set(EPopup::Popup_ReinForceLog, reinforce_widgets::ReinForceLogTemplate());
}

}  // namespace game
