/*
 * Builds the templates of the popups around the start of a stage: the loading cover, the mission
 * list, the tutorial pages and a plain text notice. Each lambda lays out the objects under a root
 * and stores them in the popup component, which then drives them through its lists, animator
 * triggers and events. The lists are filled in index order, and the popups rely on that order to
 * match pictures, names and texts. FillStartOfStagePopups registers the four templates.
 */
#include "game/popups/result/StartOfStagePopups.h"

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/lang/Localization.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Button.h"
#include "game/popups/result/PopupLoadingTutorial.h"
#include "game/popups/result/PopupMissionGuid.h"
#include "game/popups/result/TextLogPopup.h"
#include "game/popups/result/TutorialPopup.h"
#include "game/scenes/PopupList.h"
#include "game/scenes/PopupStyle.h"

namespace game {
namespace {

namespace style = popup_style;
using engine::Vec2;

// Length of all four loading fades and also the time of their SceneChange event, so the event
// always falls on the fully covered or fully cleared picture.
constexpr float kFadeTime = 0.45f;

// The anchors stretch the child over the whole root, and the offsets push every edge 400 units
// further out: under a root 1000 wide it is 1800 wide. The overhang keeps the cover closed when
// the view shows more than the root's own area.
engine::Object* FullScreenChild(engine::Object& root, const std::string& name) {
  engine::Object* o = root.GetWorld().CreateObject(name, &root);
  engine::Anchors a;
  a.min = {0, 0};
  a.max = {1, 1};
  a.offsetMin = {-400, -400};
  a.offsetMax = {400, 400};
  o->SetAnchors(a);
  return o;
}

}  // namespace

// The index runs through the groups in order: 0 to 3 for stage 2, 4 to 7 for stage 3, 8 to 12 for
// stage 4, 13 to 15 for stage 5 and 16 to 19 for stage 6. Some pictures appear twice because each
// entry has its own index. An index out of range gives an empty string, not null, so the result
// can be turned into a std::string without a test.
const char* ItemTutorialPicture(int item) {
  static const char* const kPictures[kItemTutorialCount] = {
      // Stage 2: the attack drops.
      "art/drops/drop_bigball.svg", "art/drops/drop_fireball.svg", "art/drops/drop_lightningball.svg",
      "art/drops/drop_missile.svg",
      // Stage 3: more balls, the paddle's length, a life.
      "art/drops/drop_threeball.svg", "art/drops/drop_longbar.svg", "art/drops/drop_shortbar.svg",
      "art/drops/drop_life.svg",
      // Stage 4: speed, magnet, laser and shield.
      "art/drops/drop_festball.svg", "art/drops/drop_slowball.svg", "art/drops/drop_magnet.svg",
      "art/drops/drop_laser.svg", "art/drops/drop_shield.svg",
      // Stage 5: the boosters picked before a stage.
      "art/drops/drop_longbar.svg", "art/drops/drop_life.svg", "art/drops/drop_threeball.svg",
      // Stage 6: the use-items of the item bar.
      "art/items/item_bigball.svg", "art/items/item_fireball.svg", "art/items/item_lightningball.svg",
      "art/items/item_missile.svg"};
  return item >= 0 && item < kItemTutorialCount ? kPictures[item] : "";
}

// Same rule as for the items: a negative or too large index gives an empty string and does not
// read past the table.
const char* ObstacleTutorialPicture(int obstacle) {
  static const char* const kPictures[kObstacleTutorialCount] = {
      "art/obstacles/relic.svg", "art/obstacles/spawner.svg", "art/obstacles/lamp_on.svg"};
  return obstacle >= 0 && obstacle < kObstacleTutorialCount ? kPictures[obstacle] : "";
}

engine::Template LoadingTutorialTemplate() {
  return {"Popup_LoadingTutorial", [](engine::Object& root) {
            style::FillScreen(root);
            // The black layer is created before the picture and so lies beneath it. In the fades
            // without a picture it covers the screen alone.
            engine::Object* black = FullScreenChild(root, "Black");
            black->AddComponent<engine::Image>()->SetColor(engine::Color::Black());
            engine::Object* picture = FullScreenChild(root, "Picture");
            auto* image = picture->AddComponent<engine::Image>();
            auto* popup = root.AddComponent<PopupLoadingTutorial>();
            for (int i = 0; i < style::kLoadingPictureCount; ++i)
              popup->LoadingImageList.push_back(style::LoadingPicture(i));
            popup->TutorialImage = image;

            // Covering: transparent to opaque, then the turning point; the
            // uncovering runs the other way.
            auto* animator = root.AddComponent<engine::Animator>();
            // A looping state that changes nothing visible; it waits for one of the four fade
            // triggers.
            engine::AnimationClip wait("Wait", 1.0f, true);
            wait.Active("Picture", 0.0f, true);
            // Makes all four fades: from 0 to 1 covers the screen, from 1 to 0 uncovers it. Each
            // ends with the same SceneChange event, so the receiver has to know for itself which
            // direction was playing. Without the picture, the Picture object is switched off on
            // the first key and only the black fades.
            auto fade = [](const char* name, bool withPicture, float from, float to) {
              engine::AnimationClip clip(name, kFadeTime, false);
              clip.Active("Picture", 0.0f, withPicture)
                  .Alpha("Black", 0.0f, from)
                  .Alpha("Black", kFadeTime, to)
                  .Event(kFadeTime, "SceneChange");
              if (withPicture) clip.Alpha("Picture", 0.0f, from).Alpha("Picture", kFadeTime, to);
              return clip;
            };
            animator->AddState("Wait", wait);
            animator->AddState("ImageIn", fade("ImageIn", true, 0, 1));
            animator->AddState("BlackIn", fade("BlackIn", false, 0, 1));
            animator->AddState("ImageOut", fade("ImageOut", true, 1, 0));
            animator->AddState("BlackOut", fade("BlackOut", false, 1, 0));
            // Trigger and state share one name. The fades can be entered from Wait alone and no
            // transition leads back, so a trigger fired after a fade has begun finds no transition
            // to take.
            for (const char* t : {"ImageIn", "BlackIn", "ImageOut", "BlackOut"})
              animator->AddTransition("Wait", t).OnTrigger(t);
            // The fades must go on while the game's time scale is zero, or the screen would stay
            // half covered.
            animator->SetUseUnscaledTime(true);
            popup->animator = animator;
          }};
}

engine::Template MissionGuidTemplate() {
  return {"Popup_MissionGuid", [](engine::Object& root) {
            style::FillScreen(root);
            style::AddBackdrop(root);
            auto* popup = root.AddComponent<PopupMissionGuid>();
            engine::Ref<PopupMissionGuid> self(popup);
            // A tap anywhere on the popup, panel included.
            root.AddComponent<engine::Button>()->AddOnClick([self] {
              if (self) self->OnClickScreen();
            });
            engine::Object* panel = style::AddPanel(root, {620, 560}, {0, 60});
            style::AddTitle(*panel, "Mission_Title");
            for (int i = 0; i < 3; ++i) {
              // The centres are at -190, 0 and 190, the same step as
              // PopupMissionGuid::kSlotSpacing. SettingMission places the slots again by that
              // constant, so the layout for three missions looks the same before and after.
              float x = -190.0f + 190.0f * static_cast<float>(i);
              engine::Object* slot = root.GetWorld().CreateObject("Slot_" + std::to_string(i), panel);
              slot->SetSize({150, 150});
              slot->SetLocalPosition(Vec2{x, 50});
              slot->AddComponent<engine::Image>()->SetColor(engine::Color::Hex(0x1a1e58));
              // The icon takes its picture's own size; the slot shows it large.
              engine::Image* icon = style::AddImage(*slot, "Icon", "", {0, 0}, {110, 110});
              icon->GetObject().SetLocalScale({1.8f, 1.8f, 1});
              popup->mImages.emplace_back(icon);
              engine::Text* label = style::AddLabel(*panel, "Label_" + std::to_string(i), "", {x, -70},
                                                    {180, 80}, style::kSmallSize);
              popup->mTexts.emplace_back(label->GetComponent<engine::LocalizedText>());
            }
            style::AddLabel(*panel, "Hint", "Mission_Tap", {0, -205}, {520, 60}, style::kSmallSize,
                            style::kAccentColor);
            // SerchTutorial comes before EndAnimation, so the tutorial is asked for before the
            // stage is allowed to move. OffPopupSetting makes its calls in the same order when
            // there is no animator.
            popup->animator = style::AddOpenCloseAnimation(
                root, "Panel", {{0.05f, "SerchTutorial"}, {0.2f, "EndAnimation"}});
          }};
}

engine::Template TutorialTemplate() {
  return {
      "Popup_Tutorial", [](engine::Object& root) {
        style::FillScreen(root);
        auto* popup = root.AddComponent<TutorialPopup>();
        engine::Ref<TutorialPopup> self(popup);
        engine::Image* black = style::AddBackdrop(root, 0.55f);
        // Gives the backdrop a name of its own in place of the one the helper chose.
        black->GetObject().SetName("BlackImage");
        // A tap on whatever of the page shows; between the two pages of
        // the controls nothing shows and the taps reach the game.
        root.AddComponent<engine::Button>()->AddOnClick([self] {
          if (self) self->OffPopupSetting();
        });
        popup->blackImage = &black->GetObject();

        // The page: the panel, hanging from its top edge so that a shorter
        // page keeps its head, and the ribbon over it.
        engine::Object* page = root.GetWorld().CreateObject("Tutorial_Title", &root);
        page->SetSize({660, 900});
        popup->Tutorial_Title = page;
        engine::Object* panel = root.GetWorld().CreateObject("Panel", page);
        panel->SetPivot({0.5f, 1.0f});
        panel->SetSize({660, 900});
        // With the pivot on the top edge, y 500 is where the panel begins, and at its full height
        // of 900 it reaches down to -400. A smaller height raises only the bottom edge.
        panel->SetLocalPosition(Vec2{0, 500});
        panel->AddComponent<engine::Image>()->SetPicture(style::kPanel);
        style::AddGrowIn(*panel);
        popup->popupRect = panel;

        // A child of the page and not of the panel, so it goes away with the page but is not
        // scaled by the panel's grow-in. Its centre lies on the panel's top edge.
        engine::Object* title = root.GetWorld().CreateObject("Ribbon", page);
        title->SetSize({440, 96});
        title->SetLocalPosition(Vec2{0, 500});
        title->AddComponent<engine::Image>()->SetPicture(style::kRibbon);
        style::AddLabel(*title, "Text", "Tutorial_Title", {0, 4}, {380, 70}, style::kTitleSize);

        engine::Object* entries = root.GetWorld().CreateObject("Entries", panel);
        entries->SetSize({660, 900});
        entries->SetLocalPosition(Vec2{0, 0});
        popup->notFirstStageTutorial = entries;
        for (int i = 0; i < 5; ++i) {
          // Counted downwards from the panel's top edge: the five entries are centred at -120,
          // -270, -420, -570 and -720. Each is 146 high, which leaves a gap of 4, and the last
          // ends at -793, still inside the 900 of the panel.
          float y = -120.0f - 150.0f * static_cast<float>(i);
          engine::Object* slot = root.GetWorld().CreateObject("Entry_" + std::to_string(i), entries);
          slot->SetSize({600, 146});
          slot->SetLocalPosition(Vec2{0, y});
          slot->AddComponent<engine::Image>()->SetColor(engine::Color::Hex(0x1a1e58));
          // Slot, icon, name and info go into four lists at the same index, so they have to be
          // added together for every entry.
          popup->tutorialItems.emplace_back(slot);
          popup->tutorialImage.emplace_back(style::AddImage(*slot, "Icon", "", {-230, 0}, {110, 110}));
          engine::Text* name =
              style::AddLabel(*slot, "Name", "", {70, 48}, {440, 46}, style::kBodySize, style::kAccentColor);
          name->SetAlignment(engine::TextAlignH::Left, engine::TextAlignV::Middle);
          // Room for three lines: long languages wrap instead of shrinking.
          engine::Text* info = style::AddLabel(*slot, "Info", "", {70, -28}, {440, 90}, style::kSmallSize);
          info->SetAlignment(engine::TextAlignH::Left, engine::TextAlignV::Top);
          info->SetWrap(true);
          popup->obstacle_Name.emplace_back(name->GetComponent<engine::LocalizedText>());
          popup->obstacle_Info.emplace_back(info->GetComponent<engine::LocalizedText>());
        }
        // Copied in index order, so position k in the popup's list is the picture for tutorial
        // number k.
        for (int k = 0; k < kItemTutorialCount; ++k)
          popup->itemTutorialSprites.emplace_back(ItemTutorialPicture(k));
        for (int k = 0; k < kObstacleTutorialCount; ++k)
          popup->tutorialSprites.emplace_back(ObstacleTutorialPicture(k));

        // Inside the panel's card, clear of the hand and of the paddle and ball below it.
        engine::Text* special = style::AddLabel(root, "SpecialText", "", {0, 320}, {580, 190},
                                                style::kBodySize, style::kAccentColor);
        special->SetWrap(true);
        popup->specialText = special->GetComponent<engine::LocalizedText>();

        // The controls demonstration: a paddle, a ball with its aim arrow and a hand.
        engine::Object* bar = root.GetWorld().CreateObject("DemoBar", &root);
        bar->SetSize({150, 34});
        bar->AddComponent<engine::Image>()->SetPicture("art/paddle.svg");
        bar->SetActive(false);
        popup->playerBarObject = bar;
        engine::Object* ball = root.GetWorld().CreateObject("DemoBall", &root);
        ball->SetSize({30, 30});
        ball->AddComponent<engine::Image>()->SetPicture("art/ball.svg");
        ball->SetActive(false);
        popup->ballObject = ball;
        engine::Object* arrow = root.GetWorld().CreateObject("Arrow", ball);
        // The pivot is at the arrow's tail, so turning it swings the tip and leaves the tail in
        // place. The tail sits 20 above the ball's centre, just outside its radius of 15, and as a
        // child of the ball the arrow moves and hides with it.
        arrow->SetPivot({0.5f, 0.0f});
        arrow->SetSize({40, 220});
        arrow->SetLocalPosition(Vec2{0, 20});
        arrow->AddComponent<engine::Image>()->SetPicture(style::kArrow);
        popup->ballVectorView = arrow;
        engine::Object* hand = root.GetWorld().CreateObject("Hand", &root);
        // With the pivot on the top edge, the positions in the clips below say where the top of
        // the hand points, not where its middle is.
        hand->SetPivot({0.5f, 1.0f});
        hand->SetSize({100, 125});
        hand->SetLocalPosition(Vec2{0, -60});
        hand->AddComponent<engine::Image>()->SetPicture(style::kHand);
        hand->SetActive(false);
        popup->HandImage = hand;

        auto* animator = root.AddComponent<engine::Animator>();
        // Puts the hand back to its resting place, so a demonstration that was cut short leaves no
        // trace in its position.
        engine::AnimationClip idle("Idle", 1.0f, true);
        idle.Position("Hand", 0.0f, {0, -60});
        // Aiming: the finger sweeps above the ball.
        engine::AnimationClip aim("Tuto_0", 2.4f, true);
        // The sweep ends on the key it began with, so the loop runs on without a jump; the
        // steering clip is made the same way.
        aim.Position("Hand", 0.0f, {-220, -60})
            .Position("Hand", 1.2f, {220, -60})
            .Position("Hand", 2.4f, {-220, -60});
        // Steering: the finger slides along the control strip.
        engine::AnimationClip steer("Tuto_1", 2.0f, true);
        steer.Position("Hand", 0.0f, {-260, -560})
            .Position("Hand", 1.0f, {260, -560})
            .Position("Hand", 2.0f, {-260, -560});
        animator->AddState("Idle", idle);
        animator->AddState("Tuto_0", aim);
        animator->AddState("Tuto_1", steer);
        // Any state can be left for any of the three, so the popup may change or stop a
        // demonstration halfway. Triggers and states have the same names.
        for (const char* t : {"Idle", "Tuto_0", "Tuto_1"}) animator->AddAnyStateTransition(t).OnTrigger(t);
        popup->animator = animator;
      }};
}

engine::Template TextLogTemplate() {
  return {"Popup_TextLog", [](engine::Object& root) {
            style::FillScreen(root);
            style::AddBackdrop(root, 0.4f);
            auto* popup = root.AddComponent<TextLogPopup>();
            engine::Ref<TextLogPopup> self(popup);
            root.AddComponent<engine::Button>()->AddOnClick([self] {
              if (self) self->OffPopupSetting();
            });
            engine::Object* panel = style::AddPanel(root, {560, 240});
            style::AddGrowIn(*panel);
            // Made with an empty term; the popup keeps the LocalizedText and sets the message
            // through it, so one template serves for every notice.
            engine::Text* label = style::AddLabel(*panel, "Text", "", {0, 0}, {500, 180});
            popup->_localization = label->GetComponent<engine::LocalizedText>();
          }};
}

// Only registers the templates; none of the layout code above runs here. Each slot must get the
// template of the same name.
void FillStartOfStagePopups(PopupList& list) {
  list.Set(EPopup::Popup_LoadingTutorial, LoadingTutorialTemplate());
  list.Set(EPopup::Popup_MissionGuid, MissionGuidTemplate());
  list.Set(EPopup::Popup_Tutorial, TutorialTemplate());
  list.Set(EPopup::Popup_TextLog, TextLogTemplate());
}

}  // namespace game
