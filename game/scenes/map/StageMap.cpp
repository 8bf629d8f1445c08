/*
 * Builds in code the object trees of the stage map, its buttons and the stage-info popup, and
 * wires them to the components that run them. Each of the two templates holds a builder that works
 * on a root object and stores Refs to the children it makes in the StageButton or StageInfoPop.
 * BuildStageMap puts together viewport, scrolling content, list, frames, reward boxes and scroll
 * bar, and returns the list. Handlers that call back into a button, popup or list hold a Ref and
 * test it first, as the target may be gone by then.
 */
#include "game/scenes/map/StageMap.h"

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/lang/Localization.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "game/economy/shop/ShopPopup.h"
#include "game/scenes/PopupList.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/PopupStyle.h"
#include "game/scenes/map/DynamicScrollList.h"
#include "game/scenes/map/StageButton.h"
#include "game/scenes/map/StageInfoPop.h"
#include "game/scenes/map/StageScrollBar.h"
#include "game/stage/SpriteManager.h"

namespace game {
namespace {

namespace style = popup_style;
using engine::Color;
using engine::Object;
using engine::Vec2;

// Used by the button template and handed to the list as StageButtonRect, so that both work with
// one size.
constexpr Vec2 kButtonSize{150, 150};
constexpr Vec2 kFrameSize{680, 150};
constexpr const char* kFace = "art/ui/button_round.svg";
constexpr const char* kStarOn = "art/star_on.svg";
constexpr const char* kStarOff = "art/star_off.svg";

Object* Child(Object& parent, const std::string& name, Vec2 position, Vec2 size) {
  return popup_style::AddChild(parent, name, position, size);
}

engine::Image* Picture(Object& parent, const std::string& name, const std::string& picture, Vec2 position,
                       Vec2 size, bool hits = false) {
  Object* o = Child(parent, name, position, size);
  auto* image = o->AddComponent<engine::Image>();
  image->SetPicture(picture);
  // Off unless asked for, so that a decoration on top of a button does not take its taps.
  image->SetRaycastTarget(hits);
  return image;
}

// A frame row of the map: a rounded strip with a caption.
// One of the map's wide frames: its picture, with the caption in the quiet
// band the picture leaves between its decorations.
Object* Frame(Object& parent, const std::string& name, const std::string& picture, const std::string& term) {
  Object* o = Child(parent, name, {0, 0}, kFrameSize);
  o->AddComponent<engine::Image>()->SetPicture(picture);
  style::AddLabel(*o, "Text", term, {15, 0}, {360, kFrameSize.y - 40}, style::kBodySize);
  return o;
}

// One booster button of the stage-info popup.
void AddBooster(Object& panel, StageInfoPop& popup, int number, const char* picture, float x) {
  // The click handler outlives this call, so it holds a Ref and does nothing once the popup is
  // gone.
  engine::Ref<StageInfoPop> self(&popup);
  Object* o = Child(panel, "Booster_" + std::to_string(number), {x, -130}, {150, 150});
  auto* face = o->AddComponent<engine::Image>();
  // buttonSprites must be filled before this call; entry 0 is the look of an unchosen booster.
  face->SetPicture(popup.buttonSprites[0]);
  o->AddComponent<engine::Button>()->AddOnClick([self, number] {
    if (!self) return;
    self->OnButtonClick();
    self->BoosterSelect(number);
  });
  Picture(*o, "Icon", picture, {0, 5}, {90, 90});
  engine::Text* count =
      style::AddLabel(*o, "Count", "", {45, -50}, {80, 50}, style::kSmallSize, style::kAccentColor);
  engine::Image* tick = Picture(*o, "Check", kStarOn, {45, 45}, {56, 56});
  // Matches the isUse flags of the popup, which start as false.
  tick->GetObject().SetActive(false);
  // The numbers must agree with StageInfoPop::BoosterOf, which reads these same fields; a mix-up
  // would make a tap change another booster's look.
  switch (number) {
    case 0:
      popup.boosterLifeImage = engine::Ref<engine::Image>(face);
      popup.boosterLifeText = engine::Ref<engine::Text>(count);
      popup.boosterLifeChecker = engine::Ref<Object>(&tick->GetObject());
      break;
    case 1:
      popup.boosterLongImage = engine::Ref<engine::Image>(face);
      popup.boosterLongText = engine::Ref<engine::Text>(count);
      popup.boosterLongChecker = engine::Ref<Object>(&tick->GetObject());
      break;
    default:
      popup.boosterThreeImage = engine::Ref<engine::Image>(face);
      popup.boosterThreeText = engine::Ref<engine::Text>(count);
      popup.boosterThreeChecker = engine::Ref<Object>(&tick->GetObject());
      break;
  }
}

}  // namespace

engine::Template StageButtonTemplate() {
  return {"StageButton", [](Object& root) {
            root.SetSize(kButtonSize);
            auto* face = root.AddComponent<engine::Image>();
            face->SetPicture(kFace);
            auto* button = root.AddComponent<StageButton>();
            engine::Ref<StageButton> self(button);
            root.AddComponent<engine::Button>()->AddOnClick([self] {
              if (self) self->StageStart();
            });
            button->buttonImage = engine::Ref<engine::Image>(face);
            Object* text = Child(root, "Number", {0, 8}, {140, 70});
            auto* label = text->AddComponent<engine::Text>();
            label->SetFontSize(48);
            label->SetBold(true);
            button->stageNumberText = engine::Ref<engine::Text>(label);
            Object* stars = Child(root, "Stars", {0, -52}, {120, 40});
            // Made from left to right at -40, 0 and 40; the order matters because SetStars counts
            // them by child index.
            for (int i = 0; i < 3; ++i)
              Picture(*stars, "Star_" + std::to_string(i), kStarOn,
                      {-40.0f + 40.0f * static_cast<float>(i), 0}, {38, 38});
            // With this and _childMission set, IsPlayButton is false and the button is a numbered
            // one.
            button->_childStars = engine::Ref<Object>(stars);
            // The mission on a round badge at the corner, and a padlock on a stage still shut.
            engine::Image* badge = Picture(root, StageButton::kMissionBadgeName, "art/ui/map/mission_badge.svg",
                                           {52, 52}, {56, 56});
            // Tilted, so that a bar-shaped mission never reads as a "no entry" sign.
            engine::Image* mission = Picture(badge->GetObject(), "Mission", "", {0, 0}, {36, 36});
            mission->GetObject().SetLocalRotation(28);
            // The picture must stay a direct child of the badge: SetMission looks at its parent's
            // name to find the badge and switch both together.
            button->_childMission = engine::Ref<engine::Image>(mission);
            engine::Image* lock = Picture(root, "Lock", "art/ui/map/lock.svg", {0, -50}, {40, 46});
            lock->GetObject().SetActive(false);
            button->_childLock = engine::Ref<engine::Object>(&lock->GetObject());
            // The order in each list is face, shadow, outline, as TextColorList declares them.
            button->beforeTextColorList = {Color::White(), Color::Black(), Color::Hex(0x1b3b8a)};
            button->nowTextColorList = {Color::Hex(0xfff3b0), Color::Black(), Color::Hex(0x1d6b1f)};
            button->futureTextColorList = {Color::Hex(0xc9cbd6), Color::Black(), Color::Hex(0x3a3c4a)};
          }};
}

engine::Template StageInfoTemplate() {
  return {"Popup_StageInfo", [](Object& root) {
            style::FillScreen(root);
            style::AddBackdrop(root);
            auto* popup = root.AddComponent<StageInfoPop>();
            engine::Ref<StageInfoPop> self(popup);
            // Entry 0 is for an unchosen booster and 1 for a chosen one, as BoosterSelect reads
            // them. AddBooster uses entry 0, so this must come first.
            popup->buttonSprites = {style::kButtonBlue, style::kButtonGreen};
            Object* panel = style::AddPanel(root, {660, 860});
            engine::Text* title = style::AddTitle(*panel, "");
            popup->stageText = engine::Ref<engine::Text>(title);
            for (int i = 0; i < 3; ++i) {
              // Gives -110, 0 and 110. The lit star lies at the same place as an unlit one, which
              // is left to be seen when SetStageNumber turns the lit one off.
              float x = -110.0f + 110.0f * static_cast<float>(i);
              Picture(*panel, "StarBack_" + std::to_string(i), kStarOff, {x, 300}, {90, 90});
              popup->starImages[static_cast<size_t>(i)] = engine::Ref<Object>(
                  &Picture(*panel, "Star_" + std::to_string(i), kStarOn, {x, 300}, {90, 90})->GetObject());
            }
            for (int i = 0; i < 3; ++i) {
              // The starting places are -190, 0 and 190, one kSlotSpacing apart; SetStageNumber
              // centres them again for the missions in use.
              float x = -190.0f + 190.0f * static_cast<float>(i);
              // The icon goes inside this slot, as SetStageNumber hides and moves a slot through
              // its icon's parent.
              Object* slot = Child(*panel, "Mission_" + std::to_string(i), {x, 130}, {130, 130});
              slot->AddComponent<engine::Image>()->SetColor(Color::Hex(0x1a1e58));
              // The icon takes its picture's own size; the slot shows it large.
              engine::Image* icon = Picture(*slot, "Icon", "", {0, 0}, {100, 100});
              icon->GetObject().SetLocalScale({1.6f, 1.6f, 1});
              // Icon and caption are added in the same turn, because SetStageNumber pairs them by
              // index.
              popup->missionImages.emplace_back(icon);
              engine::Text* label = style::AddLabel(*panel, "MissionText_" + std::to_string(i), "", {x, 30},
                                                    {180, 60}, style::kSmallSize);
              popup->missionText.emplace_back(label->GetComponent<engine::LocalizedText>());
            }
            AddBooster(*panel, *popup, 0, "art/drops/drop_life.svg", -190);
            AddBooster(*panel, *popup, 1, "art/drops/drop_longbar.svg", 0);
            AddBooster(*panel, *popup, 2, "art/drops/drop_threeball.svg", 190);
            engine::Button* start =
                style::AddButton(*panel, "Start", "", {120, -320}, style::ButtonStyle::Green, {300, 100});
            // Longer item effects for coins, before the stage starts.
            engine::Button* reinforce =
                style::AddButton(*panel, "ReinForce", "ReinForce_Button", {-180, -320}, style::ButtonStyle::Blue,
                                 {220, 100});
            reinforce->AddOnClick([self] {
              if (!self) return;
              self->OnButtonClick();
              self->OnClickItemReinforce();
            });
            // The button is made without a term and then given plain text, so a table lacking
            // Button_Start still yields the caption Start.
            if (auto* text = start->GetObject().GetComponentInChildren<engine::LocalizedText>())
              text->SetPlainText(StageInfoPop::TermOr("Button_Start", "Start"));
            start->AddOnClick([self] {
              if (!self) return;
              self->OnButtonClick();
              self->GameStart();
            });
            style::AddCloseButton(*panel, {280, 400}, *popup);
            // OffPopupSetting passes this animator to UsualClose.
            popup->animator = engine::Ref<engine::Animator>(style::AddOpenCloseAnimation(root));
          }};
}

void FillMapPopups(PopupList& list) { list.Set(EPopup::Popup_StageInfo, StageInfoTemplate()); }

// Returns the list component, which lives on the StageMap object made under parent; the scroll bar
// is a sibling of that object.
DynamicScrollList* BuildStageMap(Object& parent) {
  // The mission pictures of the buttons and of the stage-info popup.
  if (!SpriteManager::GetInstance()) {
    // Made only when no SpriteManager exists yet, so an earlier one is reused. Without one the
    // stage-info popup would hide its mission icons.
    Object* sprites = parent.GetWorld().CreateObject("SpriteContainer", &parent);
    FillStandardSprites(*sprites->AddComponent<SpriteManager>());
  }
  // The viewport: the screen below the header strip.
  Object* view = Child(parent, "StageMap", {0, -60}, {engine::kCanvasWidth, engine::kCanvasHeight - 120});
  // The view is 120 shorter than the canvas and its centre 60 lower, so its top edge drops by 120
  // while its bottom edge stays put. The backing has alpha 0 and is not seen.
  auto* backing = view->AddComponent<engine::Image>();
  backing->SetColor(Color::Hex(0x000000, 0.0f));
  view->AddComponent<engine::RectMask>();
  auto* scroll = view->AddComponent<engine::ScrollView>();
  Object* content = Child(*view, "Content", {0, 0}, {engine::kCanvasWidth, 100});
  scroll->SetContent(content);

  auto* list = view->AddComponent<DynamicScrollList>();
  engine::Ref<DynamicScrollList> listRef(list);
  list->scrollView = engine::Ref<engine::ScrollView>(scroll);
  // This is the scrolling content, not the masked view, despite the field's name.
  list->_myViewPort = engine::Ref<Object>(content);
  list->_stageButton = StageButtonTemplate();
  list->StageButtonRect = kButtonSize;
  // The three pictures are the same, so it is the tints below that differ.
  list->StageImage = {kFace, kFace, kFace};
  list->StageTint = {Color::Hex(0x8a8d9e), Color::Hex(0x7dff8a), Color::White()};
  // The ring around the next stage's button.
  Object* tint = &Picture(*view, "Tint", "art/effects/ring.svg", {0, 0}, {190, 190})->GetObject();
  tint->SetActive(false);
  list->_stageButton_Tint = engine::Ref<Object>(tint);
  list->_imageFrame =
      engine::Ref<Object>(Frame(*view, "BannerFrame", "art/ui/map/frame_more_games.svg", "Map_MoreGames"));
  list->packageFrame =
      engine::Ref<Object>(Frame(*view, "PackageFrame", "art/ui/map/frame_package.svg", "Map_Package"));
  list->_tobeContinue = engine::Ref<Object>(
      Frame(*view, "ToBeContinued", "art/ui/map/frame_to_be_continued.svg", "Map_ToBeContinued"));
  // The banner leads to the maker's other games, the package frame to the offer.
  engine::Ref<engine::ScrollView> scrollRef(scroll);
  // Adds a click handler that opens one popup of the PopupManager, given as a member function. As
  // in StageButton::StageStart, a tap is dropped while the scroll view blocks clicks. The frame
  // captured by reference is the object itself, not the parameter, and the handler belongs to a
  // button on that same frame.
  auto openFrom = [scrollRef](Object& frame, void (PopupManager::*open)()) {
    frame.AddComponent<engine::Button>()->AddOnClick([&frame, open, scrollRef] {
      if (scrollRef && scrollRef->ClickBlocked()) return;
      engine::Object* holder = frame.GetWorld().FindObject("PopupManager");
      if (PopupManager* manager = holder ? holder->GetComponent<PopupManager>() : nullptr) (manager->*open)();
    });
  };
  // Both frames must be in the list by now, since their Refs are dereferenced here.
  openFrom(*list->_imageFrame, &PopupManager::OnClickMoreGame);
  openFrom(*list->packageFrame, &PopupManager::OnPackagePopup);
  // The offer's price, as the store gives it.
  auto* offer = list->packageFrame->AddComponent<ThemePackageSetting>();
  offer->productAOSID = Purchaser::GoogleproductPackageId1;
  offer->prouctIOSID = Purchaser::AppleproductPackageId1;
  offer->purchserText =
      style::AddLabel(*list->packageFrame, "Price", "", {230, -38}, {180, 44}, style::kSmallSize, style::kAccentColor);
  // The boxes start hidden under the view. StageButton::SetRewardBox can move one onto a button,
  // but does not switch it on.
  for (int i = 0; i < 4; ++i) {
    engine::Image* box = Picture(*view, "RewardBox_" + std::to_string(i), "art/coin.svg", {0, 0}, {56, 56});
    box->GetObject().SetActive(false);
    list->_moreRewardBox.emplace_back(&box->GetObject());
  }
  // A change of the scroll value makes the list run CheckRecycle; the new value itself is not
  // used.
  scroll->AddValueChanged([listRef](float) {
    if (listRef) listRef->CheckRecycle();
  });

  // The scroll bar along the right edge.
  Object* bar = Child(parent, "StageScrollBar", {engine::kCanvasWidth / 2 - 22, -60}, {24, 1000});
  auto* track = bar->AddComponent<engine::Image>();
  track->SetPicture("art/ui/map/scroll_track.svg");
  auto* scrollBar = bar->AddComponent<StageScrollBar>();
  engine::Image* knob = Picture(*bar, "Knob", "art/ui/map/scroll_knob.svg", {0, 0}, {24, 120});
  scrollBar->ScrollButton = engine::Ref<Object>(&knob->GetObject());
  // Bar and list point at each other, so both must exist before the links are set.
  scrollBar->_stageViewPort = listRef;
  list->_scrollBar = engine::Ref<StageScrollBar>(scrollBar);
  return list;
}

}  // namespace game
