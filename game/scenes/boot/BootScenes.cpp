/*
 * Builds the start, load and main scenes in code and registers their builders by scene name. Each
 * builder creates a screen canvas, hangs objects and components on it inside a batch, and applies
 * the layout once the batch has ended. The load scene also makes sure that the player data and the
 * stage data container exist. The main scene creates its popup layer early, because the coin
 * strip, the title's buttons and the keyboard focus all refer to it; then come the map, the corner
 * buttons and the title overlay. The helpers above the builders supply popup templates, anchors
 * and the title's animation.
 */
#include "game/scenes/boot/BootScenes.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/lang/Localization.h"
#include "engine/render/Canvas.h"
#include "engine/ui/ButtonFocus.h"
#include "engine/render/Graphic.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/economy/CoinWidgets.h"
#include "game/economy/shop/ShopWidgets.h"
#include "game/popups/result/ResultPopups.h"
#include "game/popups/result/StartOfStagePopups.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/AnimationBehaviours.h"
#include "game/scenes/DontDestroy.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/PopupList.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/PopupStyle.h"
#include "game/scenes/SafeAreaController.h"
#include "game/scenes/Toggle.h"
#include "game/scenes/boot/IntroController.h"
#include "game/scenes/boot/LoadManager.h"
#include "game/scenes/boot/LoadingPopup.h"
#include "game/scenes/map/SectionMap.h"
#include "game/scenes/map/DynamicScrollList.h"
#include "game/scenes/map/MapSectionBackdrop.h"
#include "game/scenes/map/StageMap.h"
#include "game/economy/reinforce/ReinForceWidgets.h"
#include "game/economy/roulette/RouletteWidgets.h"
#include "game/economy/settings/SettingsWidgets.h"
#include "game/economy/starchest/StarChestWidgets.h"
#include "game/economy/weekly/DailyBonusNotice.h"
#include "game/economy/weekly/WeeklyBonusWidgets.h"
#include "game/services/LanguagePopup.h"
#include "game/services/ads/NotRewardedAdsPopup.h"
#include "game/services/gpgs/GpgsManager.h"
#include "game/services/ads/RewardExceptionNotice.h"
#include "game/stage/CISpine.h"
#include "game/stage/DataContainer.h"
#include "game/stage/StageStatus.h"

namespace game {
namespace {

namespace style = popup_style;
using engine::Object;
using engine::Vec2;

Object* ScreenCanvas(engine::World& world, const std::string& name, int order) {
  Object* canvas = world.CreateObject(name);
  engine::MakeScreenCanvas(*canvas, order);
  return canvas;
}

// Stretched over the canvas and 400 units beyond it on each side, so that no bare edge shows
// around it: a canvas of 800 by 1200 gets a picture of 1600 by 2000.
engine::Image* Background(Object& canvas, const char* picture, engine::Color color) {
  Object* o = canvas.GetWorld().CreateObject("Background", &canvas);
  engine::Anchors a;
  a.min = {0, 0};
  a.max = {1, 1};
  a.offsetMin = {-400, -400};
  a.offsetMax = {400, 400};
  o->SetAnchors(a);
  auto* image = o->AddComponent<engine::Image>();
  image->SetPicture(picture);
  image->SetColor(color);
  return image;
}

engine::Template LoadingPopupTemplate() {
  return {"Popup_Loading", [](Object& root) {
            style::FillScreen(root);
            style::AddBackdrop(root, 0.5f);
            auto* popup = root.AddComponent<LoadingPopup>();
            engine::Image* spinner =
                style::AddImage(root, "Spinner", "art/effects/ring.svg", {0, 40}, {140, 140});
            popup->LoadingImage = &spinner->GetObject();
            style::AddLabel(root, "Text", "Loading", {0, -80}, {400, 60});
          }};
}

engine::Template LoadQuestionTemplate() {
  return {"Popup_LoadQuestion", [](Object& root) {
            style::FillScreen(root);
            style::AddBackdrop(root);
            auto* popup = root.AddComponent<LoadQuestionPopup>();
            // The click handlers hold a Ref and test it, because a handler with a plain pointer
            // could outlive the popup it calls.
            engine::Ref<LoadQuestionPopup> self(popup);
            Object* panel = style::AddPanel(root, {600, 460});
            style::AddGrowIn(*panel);
            style::AddTitle(*panel, "LoadQuestion_Title");
            style::AddLabel(*panel, "Text", "LoadQuestion_Text", {0, 40}, {520, 180});
            style::AddButton(*panel, "Load", "Button_Load", {-130, -140}, style::ButtonStyle::Green)
                ->AddOnClick([self] {
                  if (self) self->OnClickLoadButton();
                });
            style::AddButton(*panel, "Close", "Button_Close", {130, -140})->AddOnClick([self] {
              if (self) {
                self->OnButtonClick();
                self->OffPopupSetting();
              }
            });
          }};
}

engine::Template PrivacyPolicyTemplate() {
  return {"Popup_PrivacyPolicy_KR", [](Object& root) {
            style::FillScreen(root);
            style::AddBackdrop(root, 0.75f);
            auto* popup = root.AddComponent<PrivacyPolicyPopup>();
            engine::Ref<PrivacyPolicyPopup> self(popup);
            Object* panel = style::AddPanel(root, {640, 720});
            style::AddGrowIn(*panel);
            style::AddTitle(*panel, "Terms_Title");
            style::AddLabel(*panel, "Text", "Terms_Text", {0, 170}, {560, 200});
            for (int i = 0; i < 2; ++i) {
              // Row 0 is centred at 20 and row 1 at -90. With boxes 90 high this leaves a gap of
              // 20 between them; a taller box needs a larger step than 110.
              float y = 20.0f - 110.0f * static_cast<float>(i);
              Object* box = panel->GetWorld().CreateObject("Agree_" + std::to_string(i), panel);
              box->SetSize({520, 90});
              box->SetLocalPosition(Vec2{0, y});
              auto* mark = box->AddComponent<engine::Image>();
              // The colour of an unticked box, set by hand because the listener below runs only on
              // a change and a new Toggle starts off. It must stay equal to the listener's off
              // colour.
              mark->SetColor(engine::Color::Hex(0x0a0c26, 0.6f));
              auto* toggle = box->AddComponent<Toggle>();
              engine::Ref<engine::Image> markRef(mark);
              toggle->AddValueChanged([markRef](bool on) {
                if (markRef)
                  markRef->SetColor(on ? engine::Color::Hex(0x34b84a) : engine::Color::Hex(0x0a0c26, 0.6f));
              });
              style::AddLabel(*box, "Text", i == 0 ? "Terms_Agree_0" : "Terms_Agree_1", {0, 0}, {480, 70},
                              style::kBodySize);
              // Added in row order, so entry 0 is Terms_Agree_0 and entry 1 is Terms_Agree_1.
              popup->_toggleList.emplace_back(toggle);
            }
            style::AddButton(*panel, "Link", "Terms_Link", {0, -200}, style::ButtonStyle::Blue, {300, 70})
                ->AddOnClick([self] {
                  if (self) self->PrivacyPolicyOpenRUL();
                });
            style::AddButton(*panel, "Agree", "Button_Agree", {0, -290}, style::ButtonStyle::Green)
                ->AddOnClick([self] {
                  if (self) self->PrivacyCheck();
                });
          }};
}

// A scene's popup stack with the popups every scene may need.
PopupManager* PopupLayer(engine::World& world) {
  Object* layer = style::CreatePopupLayer(world);
  auto* list = layer->AddComponent<PopupList>();
  FillStartOfStagePopups(*list);
  list->Set(EPopup::Popup_Loading, LoadingPopupTemplate());
  list->Set(EPopup::Popup_LoadQuestion, LoadQuestionTemplate());
  list->Set(EPopup::Popup_PrivacyPolicy_KR, PrivacyPolicyTemplate());
  FillMapPopups(*list);
  // The boosters' "+" of the stage-info popup.
  list->Set(EPopup::Popup_ItemBuy, BuyItemTemplate());
  list->Set(EPopup::Popup_Language, LanguagePopupTemplate());
  FillWeeklyBonusPopups(*list);
  FillStarChestPopups(*list);
  FillRoulettePopups(*list);
  FillReinForcePopups(*list);
  FillSettingsPopups(*list);
  coin_widgets::FillCoinPopups(*list);
  list->Set(EPopup::Popup_NotRewardedAds, NotRewardedAdsTemplate());
  FillShopPopups(*list);
  list->Set(EPopup::Pop_RewardExcption, RewardExceptionTemplate());
  list->Set(EPopup::Popup_DailyBonus, DailyBonusNoticeTemplate());
  // Added last, when the list is complete. Both components share one object, which is how
  // BuildMainScene gets from the manager to the list for the back key's popup.
  return layer->AddComponent<PopupManager>();
}

// Stretches an object over its parent, less the given offsets at the corners.
void StretchBetween(Object* o, Vec2 offsetMin, Vec2 offsetMax) {
  if (!o) return;
  engine::Anchors a;
  a.min = {0, 0};
  a.max = {1, 1};
  // Offsets count from the parent's corners, with up and right positive: an offsetMax of {0, -120}
  // leaves 120 units free at the top, while {0, 0} twice covers the parent exactly.
  a.offsetMin = offsetMin;
  a.offsetMax = offsetMax;
  o->SetAnchors(a);
}

// Keeps an object of the canvas's width at the top edge of its parent.
void HangFromTop(Object* o) {
  if (!o) return;
  // Read before the anchors are replaced, since the offsets are worked out from it. A strip of 700
  // by 120 gets offsets from {-350, -120} to {350, 0}: centred, its top on the parent's top edge
  // and its size unchanged.
  const Vec2 size = o->Size();
  engine::Anchors a;
  a.min = a.max = {0.5f, 1};
  a.offsetMin = {-size.x * 0.5f, -size.y};
  a.offsetMax = {size.x * 0.5f, 0};
  o->SetAnchors(a);
}

// The title's own scene behind its logo: a night sky over a glowing board.
void TitleArt(Object& title) {
  Object* art = title.GetWorld().CreateObject("TitleArt", &title);
  engine::Anchors a;
  a.min = {0, 0};
  a.max = {1, 1};
  // Reaches 200 units past the parent at the top and bottom, as the title lies in the safe area
  // and the art should also cover what is outside it there.
  a.offsetMin = {0, -200};
  a.offsetMax = {0, 200};
  art->SetAnchors(a);
  auto* image = art->AddComponent<engine::Image>();
  image->SetPicture("art/ui/boot/title_background.svg");
  // Scenery only: it must not catch taps.
  image->SetRaycastTarget(false);
}

// From Hidden a trigger starts Open or First, and either runs on into Idle when its clip ends.
// Close can be triggered from any state and ends in Closed. The clips move children by name, so
// "Logo" and "Play" must match the objects BuildMainScene adds to the title.
engine::Animator* TitleAnimation(Object& title) {
  auto* animator = title.AddComponent<engine::Animator>();
  engine::AnimationClip hidden("Hidden", 1.0f, true);
  hidden.Alpha("", 0.0f, 0.0f);
  // One motion under two state names. Both parts overshoot before they settle: the logo drops from
  // 420 to 250 and comes back to 270, and the button grows from 0.6 to 1.1 and shrinks to 1.
  auto opening = [](const char* name) {
    engine::AnimationClip clip(name, 0.6f, false);
    clip.Alpha("", 0.0f, 0.0f)
        .Alpha("", 0.3f, 1.0f)
        .Position("Logo", 0.0f, {0, 420})
        .Position("Logo", 0.45f, {0, 250})
        .Position("Logo", 0.6f, {0, 270})
        .Scale("Play", 0.0f, {0.6f, 0.6f})
        .Scale("Play", 0.45f, {1.1f, 1.1f})
        .Scale("Play", 0.6f, {1, 1});
    return clip;
  };
  engine::AnimationClip idle("Idle", 1.6f, true);
  // Begins with the values the opening ends on, the logo at 270 and the button at scale 1, so the
  // change of state shows no jump. The first and last button keys are equal for the same reason,
  // as the clip loops.
  idle.Alpha("", 0.0f, 1.0f)
      .Position("Logo", 0.0f, {0, 270})
      .Scale("Play", 0.0f, {1, 1})
      .Scale("Play", 0.8f, {1.06f, 1.06f})
      .Scale("Play", 1.6f, {1, 1});
  engine::AnimationClip close("Close", 0.35f, false);
  close.Alpha("", 0.0f, 1.0f).Alpha("", 0.35f, 0.0f);
  engine::AnimationClip closed("Closed", 0.1f, false);
  closed.Alpha("", 0.0f, 0.0f);
  animator->AddState("Hidden", hidden);
  animator->AddState("Open", opening("Open"));
  animator->AddState("First", opening("First"));
  animator->AddState("Idle", idle);
  // Leaving the closing hides the whole overlay.
  animator->AddState("Close", close).AddBehaviour(std::make_unique<SetActiveParent>());
  animator->AddState("Closed", closed);
  animator->AddTransition("Hidden", "Open").OnTrigger("Open");
  animator->AddTransition("Hidden", "First").OnTrigger("First");
  animator->AddTransition("Open", "Idle").AtExitTime(1.0f);
  animator->AddTransition("First", "Idle").AtExitTime(1.0f);
  // From any state, so that a player who taps during the opening need not wait for Idle.
  animator->AddAnyStateTransition("Close").OnTrigger("Close");
  // This way out is needed for more than the look: the behaviour on Close acts when the state is
  // left, so without it the overlay would stay active.
  animator->AddTransition("Close", "Closed").AtExitTime(1.0f);
  return animator;
}

}  // namespace

int NextStageToPlay() {
  PlayerData* data = PlayerData::GetInstance();
  // A present level of 12 gives stage 13, and no player data gives stage 1. When the last stage is
  // already the present level, the clamp keeps the answer on that last stage instead of one past
  // it.
  int next = (data ? data->PresentLevel() : 0) + 1;
  return std::clamp(next, 1, StageStatus::TotalStage);
}

void BuildStartScene(engine::World& world) {
  world.BeginBatch();
  Object* canvas = ScreenCanvas(world, "Canvas", 0);
  Background(*canvas, "", engine::Color::Black());
  canvas->AddComponent<LoadScript>();
  world.EndBatch();
  canvas->ApplyLayout();
}

void BuildLoadScene(engine::World& world) {
  world.BeginBatch();
  // What the boot fills lives on for the rest of the run.
  if (!PlayerData::GetInstance()) PlayerData::Create(world);
  // Created only when none is found, so entering this scene again keeps the filled container
  // instead of adding a second one.
  if (!DataContainer::GetInstance())
    world.CreateObject("DataContainer")
        ->AddComponent<DataContainer>()
        ->GetObject()
        .AddComponent<DontDestroy>();

  Object* canvas = ScreenCanvas(world, "Canvas", 0);
  Background(*canvas, "", engine::Color::Hex(0x0b0d1a));
  // The maker's logo plays its animation and jingle while the boot runs.
  Object* logo = world.Instantiate(MakeCILogoTemplate(), canvas);
  logo->SetLocalPosition(Vec2{0, 170});
  engine::Text* maker = style::AddLabel(*canvas, "Maker", "", {0, -30}, {600, 80}, style::kTitleSize);
  // A name reads the same in every language, so it goes in as plain text and not as a key to
  // translate.
  maker->GetComponent<engine::LocalizedText>()->SetPlainText("NOVAWORKS");

  Object* frame = world.CreateObject("Gauge", canvas);
  frame->SetSize({500, 46});
  frame->SetLocalPosition(Vec2{0, -420});
  frame->AddComponent<engine::Image>()->SetPicture("art/ui/gauge_frame.svg");
  Object* fill = world.CreateObject("Fill", frame);
  // The fill is 14 units smaller than its frame both ways, which leaves a rim of 7 on every side.
  // Change the two sizes together.
  fill->SetSize({486, 32});
  auto* fillImage = fill->AddComponent<engine::Image>();
  fillImage->SetPicture("art/ui/gauge_fill.svg");
  // Progress shows through the fill amount and not the object's size: at 0.5 the left or right
  // half of the 486 units is drawn. It starts at 0 so that the bar is empty before the loader
  // reports anything.
  fillImage->SetFillMethod(engine::FillMethod::Horizontal);
  fillImage->SetFillAmount(0);
  style::AddLabel(*canvas, "Loading", "Loading", {0, -480}, {400, 50}, style::kSmallSize);

  auto* gauge = frame->AddComponent<LoadingBarController>();
  gauge->_mImage = fillImage;
  auto* loader = canvas->AddComponent<LoadManager>();
  loader->LoadingGauge = gauge;
  loader->ciSpine = logo->GetComponent<CISpine>();
  world.EndBatch();
  canvas->ApplyLayout();
}

void BuildMainScene(engine::World& world) {
  world.BeginBatch();
  Object* canvas = ScreenCanvas(world, "Canvas", 0);
  style::AddSceneBackdrop(*canvas);
  engine::Image* scenery =
      Background(*canvas, MapSectionBackdrop::PictureOf(0).c_str(), engine::Color::White());
  // Created before the widgets because the coin strip takes it as an argument, and the handlers
  // and focus conditions further down keep references to it.
  PopupManager* popups = PopupLayer(world);
  // Everything the player reads or taps keeps clear of notches and the banner.
  Object* safe = AddSafeAreaCanvas(*canvas);

  // The lobby: the stage map.
  DynamicScrollList* map = nullptr;
  // With the section map `map` stays null, so the backdrop, the stretching and the scroll bar
  // below are skipped and the scenery keeps the picture of section 0.
  if (StageMapStyle::Sections())
    BuildSectionMap(*safe);
  else
    map = BuildStageMap(*safe);
  // Above it, the coins and the two daily link gifts.
  coin_widgets::CoinStrip strip = coin_widgets::BuildCoinStrip(*safe, popups);
  // The star chest sits between the coins and the gift buttons.
  if (strip.strip) BuildStarChest(*strip.strip, {0, 0});
  // Takes a null strip without harm; the map then gets the full height, as `top` becomes 0.
  HangFromTop(strip.strip);
  if (map) {
    auto* sections = canvas->AddComponent<MapSectionBackdrop>();
    sections->list = engine::Ref<DynamicScrollList>(map);
    sections->image = engine::Ref<engine::Image>(scenery);
    // The map fills what the strip leaves; its scroll bar runs along the right edge.
    const float top = strip.strip ? strip.strip->Size().y : 0.0f;
    StretchBetween(&map->GetObject(), {0, 0}, {0, -top});
    if (engine::Object* bar = safe->Find("StageScrollBar")) {
      // Keeps the gaps it has on the full canvas above and below it.
      const engine::Vec3 p = bar->LocalPosition();
      const engine::Vec2 size = bar->Size();
      // Turns a position measured from the centre into offsets from the bottom and top edges. If
      // the canvas were 1280 high, a bar 1000 high at y 0 would get offsets of 140 and -140, so in
      // a parent 1500 high it would grow to 1220 with both gaps kept. The horizontal anchors stay
      // at the centre, so the width does not change.
      const float half = engine::kCanvasHeight * 0.5f;
      engine::Anchors a;
      a.min = {0.5f, 0};
      a.max = {0.5f, 1};
      a.offsetMin = {p.x - size.x * 0.5f, p.y - size.y * 0.5f + half};
      a.offsetMax = {p.x + size.x * 0.5f, p.y + size.y * 0.5f - half};
      bar->SetAnchors(a);
    }
  }
  // The daily wheel floats over the map's lower left corner.
  const float left = -engine::kCanvasWidth / 2 + 80;
  const float bottom = -engine::kCanvasHeight / 2 + 100;
  roulette_widgets::BuildRouletteButton(*safe, {left, bottom});
  // Mirrors the wheel's place: if the canvas were 720 wide, `left` would be -280 and this button
  // would sit at 280, at the same height.
  settings_widgets::BuildSetupButton(*safe, {-left, bottom});
  // The back key with nothing open asks whether to quit.
  if (auto* list = popups->GetObject().GetComponent<PopupList>()) popups->BackKeyPop = list->Get(EPopup::Pop_GameExit);
  // Above the wheel: the daily bonus calendar.
  BuildDailyBonusButton(*safe, {left, bottom + 160});

  // The title overlay over it.
  Object* overlay = world.CreateObject("TitleOverlay", safe);
  StretchBetween(overlay, {0, 0}, {0, 0});
  // Two levels on purpose: the animation works on the title, while the overlay above it is what
  // gets switched off at the end and what the map's focus condition watches.
  Object* title = world.CreateObject("Title", overlay);
  StretchBetween(title, {0, 0}, {0, 0});
  style::AddBackdrop(*title, 0.85f);
  TitleArt(*title);
  style::AddImage(*title, "Logo", "art/ui/boot/title_logo.svg", {0, 270}, {600, 300});
  engine::Text* name = style::AddLabel(*title, "Name", "", {0, 40}, {640, 110}, 80, style::kAccentColor);
  name->GetComponent<engine::LocalizedText>()->SetPlainText("Paddle Nova");
  auto* intro = title->AddComponent<IntroController>();
  engine::Ref<IntroController> introRef(intro);
  engine::Button* play =
      style::AddButton(*title, "Play", "Title_Play", {0, -250}, style::ButtonStyle::Green, {320, 110});
  play->AddOnClick([introRef] {
    if (introRef) introRef->OnClickPlay();
  });
  auto* login = title->AddComponent<Login>();
  engine::Button* signIn =
      style::AddButton(*title, "Login", "Login_Google", {0, -420}, style::ButtonStyle::Blue, {260, 80});
  // The manager is looked up at the click and not captured here, so the button works with
  // whichever instance exists by then and does nothing without one.
  signIn->AddOnClick([] {
    if (GpgsManager* gpgs = GpgsManager::GetInstance()) gpgs->LoginGPGS();
  });
  login->_googleObj = &signIn->GetObject();
  // The game services' two screens (a sign-in comes first when needed).
  engine::Ref<PopupManager> popupsRef(popups);
  style::AddButton(*title, "Achievements", "GS_Achievements", {-150, -540}, style::ButtonStyle::Blue, {270, 80})
      ->AddOnClick([popupsRef] {
        if (popupsRef) popupsRef->OpenAchievement();
      });
  style::AddButton(*title, "Leaderboard", "GS_Leaderboard", {150, -540}, style::ButtonStyle::Blue, {270, 80})
      ->AddOnClick([] {
        if (GpgsManager* gpgs = GpgsManager::GetInstance()) gpgs->ShowLeaderboardUI();
      });
  login->_appleObj =
      &style::AddButton(*title, "LoginApple", "Login_Apple", {0, -520}, style::ButtonStyle::Blue, {260, 80})
           ->GetObject();
  intro->_popupManager = popups;
  intro->_activeParnetObject = overlay;
  // Keyboard focus: the title's buttons while it shows, then the map's,
  // and neither while a popup is open (each popup has its own).
  engine::Ref<engine::Object> overlayRef(overlay);
  title->AddComponent<engine::ButtonFocus>()->SetCondition(
      [popupsRef] { return popupsRef && !popupsRef->TopPopup(); });
  // The extra overlay test keeps the map's buttons from taking keys while the title covers them.
  // An overlay that is hidden or already destroyed hands the keys to the map; an open popup or a
  // lost popup manager takes them from both.
  safe->AddComponent<engine::ButtonFocus>()->SetCondition([popupsRef, overlayRef] {
    return popupsRef && !popupsRef->TopPopup() && !(overlayRef && overlayRef->ActiveInHierarchy());
  });
  // Assigned before the batch ends, like the controller's other fields, and after the logo and the
  // button that the clips move have been added.
  intro->animator = TitleAnimation(*title);
  world.EndBatch();
  canvas->ApplyLayout();
}

// Hands the builders over without calling them, so no object is created here. The stage scene adds
// its own builder through RegisterGameScene.
void RegisterBootScenes(engine::SceneManager& scenes) {
  scenes.Register(kStartSceneName, BuildStartScene);
  scenes.Register(kLoadSceneName, BuildLoadScene);
  scenes.Register(kMainSceneName, BuildMainScene);
  RegisterGameScene(scenes);
}

}  // namespace game
