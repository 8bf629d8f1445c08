/*
 * Builds the notice popup and the button of the daily bonus. A tap on the button goes to the popup
 * manager, which is asked for the weekly calendar first and for its other daily bonus action when
 * that call returns false. The notice keeps no state of its own: it reads the stored streak once
 * while it is built, and a tap on its root destroys it.
 */
#include "game/economy/weekly/DailyBonusNotice.h"

#include <string>

#include "engine/core/World.h"
#include "engine/lang/Localization.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Button.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/PopupStyle.h"
#include "game/scenes/SoundManager.h"

namespace game {
namespace {

namespace style = popup_style;
using engine::Object;
using engine::Vec2;

constexpr int kWeekDays = 7;

}  // namespace

engine::Template DailyBonusNoticeTemplate() {
  return {"Popup_DailyBonus", [](Object& root) {
            style::FillScreen(root);
            style::AddBackdrop(root);
            // The handler keeps a Ref and tests it, so a click that comes after the popup is gone
            // does nothing.
            engine::Ref<Object> self(&root);
            root.AddComponent<engine::Button>()->AddOnClick([self] {
              if (self) self->GetWorld().Destroy(self.get());
            });
            Object* panel = style::AddPanel(root, {620, 520}, {0, 40});
            style::AddTitle(*panel, "DailyBonus_Title");
            style::AddImage(*panel, "Calendar", "art/ui/map/icon_calendar.svg", {0, 110}, {110, 110});
            // One dot a day of the week: the collected ones lit.
            PlayerData* data = PlayerData::GetInstance();
            // The calendar popup stores the index of the next day to pay, so a stored 3 lights
            // Day_1 to Day_3 and leaves the other four dark. Without player data the whole row
            // stays dark.
            const int collected = data ? data->WeeklyXDay() : 0;
            for (int i = 0; i < kWeekDays; ++i) {
              // Seven dots 70 apart run from -210 to 210, centred on the panel; another number of
              // days needs another start value.
              float x = -210.0f + 70.0f * static_cast<float>(i);
              engine::Image* dot = style::AddImage(*panel, "Day_" + std::to_string(i + 1), "art/star_on.svg",
                                                   {x, 10}, {56, 56});
              if (i >= collected) dot->SetPicture("art/star_off.svg");
            }
            style::AddLabel(*panel, "Text", "DailyBonus_Collected", {0, -100}, {540, 110}, style::kBodySize);
            style::AddLabel(*panel, "Tap", "DailyBonus_Tap", {0, -200}, {540, 50}, style::kSmallSize,
                            style::kAccentColor);
            style::AddGrowIn(*panel);
          }};
}

void DailyBonusButton::OnClickDailyBonus() {
  PopupManager* manager = PopupManager::GetInstance();
  if (!manager) return;
  if (SoundManager* sound = SoundManager::GetInstance()) sound->Play(sound->ButtonPush);
  // True means the calendar took the tap, so the second call must not follow.
  if (manager->CallWeeklyBonus()) return;
  manager->OnClickDailyBonus();
}

Object* BuildDailyBonusButton(Object& canvas, Vec2 position) {
  Object* button = canvas.GetWorld().CreateObject("DailyBonus", &canvas);
  button->SetSize({92, 92});
  button->SetLocalPosition(position);
  auto* face = button->AddComponent<engine::Image>();
  face->SetPicture("art/ui/button_round.svg");
  face->SetColor(engine::Color::Hex(0xffb0c0));
  style::AddImage(*button, "Icon", "art/ui/map/icon_calendar.svg", {0, 2}, {60, 60})->SetRaycastTarget(false);
  auto* daily = button->AddComponent<DailyBonusButton>();
  engine::Ref<DailyBonusButton> ref(daily);
  button->AddComponent<engine::Button>()->AddOnClick([ref] {
    if (ref) ref->OnClickDailyBonus();
  });
  return button;
}

}  // namespace game
