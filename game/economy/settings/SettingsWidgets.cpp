/*
 * Builds the settings, rating and exit popups and the round button that opens the settings. Each
 * popup is a template whose lambda fills a root when it is run: backdrop and panel, then the popup
 * component, then the controls bound to that component's methods, and last the open and close
 * animation. FillSettingsPopups registers the three templates with the popup list. In the settings
 * popup, control splits in two: the music and effects switches are handed to a ToggleManager,
 * while the notification switch and the buttons call SetupPopup directly.
 */
#include "game/economy/settings/SettingsWidgets.h"

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/lang/Localization.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Button.h"
#include "game/economy/settings/SetupPopup.h"
#include "game/scenes/PopupList.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/PopupStyle.h"
#include "game/scenes/SoundManager.h"
#include "game/scenes/Toggle.h"
#include "game/scenes/ToggleManager.h"

namespace game {
namespace settings_widgets {
namespace {

namespace style = popup_style;
using engine::Color;
using engine::Object;
using engine::Vec2;

const Color kTileColor = Color::Hex(0x3b4bb8);
const Color kMutedColor = Color::Hex(0xc9cbd6);

Object* Child(Object& parent, const std::string& name, Vec2 position, Vec2 size) {
  return popup_style::AddChild(parent, name, position, size);
}

// Popup is deduced from both arguments, and the two must agree. So `action` has to be declared in
// the popup's own class: a pointer to a method that is merely inherited has the base class's type
// and would not compile. On a tap the Ref is tested first, so nothing runs once the popup is gone;
// then comes the common OnButtonClick, then the action.
template <typename Popup>
engine::Button* Bind(engine::Button* button, Popup& popup, void (Popup::*action)()) {
  engine::Ref<Popup> self(&popup);
  button->AddOnClick([self, action] {
    if (!self) return;
    self->OnButtonClick();
    (self.get()->*action)();
  });
  return button;
}

// A square switch: its icon shows on or off; a tap flips it. The sound
// switches answer to the panel's switch owner, the notification switch to
// the popup. They are laid out on, as a game without stored settings plays.
Toggle* AddSwitch(Object& panel, const std::string& name, const std::string& term, float x,
                  const std::string& onPicture) {
  // The callers pass x as -190, 0 and 190. With tiles 170 wide this leaves gaps of 20, and the row
  // ends at 275, inside the panel's half width of 320.
  Object* tile = Child(panel, name, {x, 250}, {170, 170});
  auto* back = tile->AddComponent<engine::Image>();
  back->SetPicture(style::kPanel);
  back->SetColor(kTileColor);
  // SetupTemplate looks this child up by the name "IconToggle", so the two must be changed
  // together. The picture ignores taps so that they reach the tile, which carries the Toggle.
  style::AddImage(*tile, "IconToggle", onPicture, {0, 18}, {96, 96})->SetRaycastTarget(false);
  style::AddLabel(*tile, "Text", term, {0, -56}, {160, 44}, style::kSmallSize);
  auto* toggle = tile->AddComponent<Toggle>();
  // Sets the starting state without raising a value change, so laying out a switch does not count
  // as the player flipping it.
  toggle->SetIsOnWithoutNotify(true);
  return toggle;
}

}  // namespace

engine::Template SetupTemplate() {
  return {"Popup_Setup_AOS", [](Object& root) {
            style::FillScreen(root);
            style::AddBackdrop(root);
            const Vec2 panelSize{640, 860};
            Object* panel = style::AddPanel(root, panelSize);
            style::AddTitle(*panel, "Setup_Title");
            auto* popup = root.AddComponent<SetupPopup>();
            // In each pair the first picture is for on and the second for off. AddSwitch gets the
            // first one, to match its starting state.
            const std::vector<std::string> music{"art/ui/setup/music_on.svg", "art/ui/setup/music_off.svg"};
            const std::vector<std::string> effects{"art/ui/setup/sound_on.svg", "art/ui/setup/sound_off.svg"};
            // The popup keeps this pair itself, because the notification switch is not among the
            // ToggleManager's entries below.
            popup->_pushImage = {"art/ui/setup/push_on.svg", "art/ui/setup/push_off.svg"};
            popup->_soundBGM = AddSwitch(*panel, "Music", "Pause_Music", -190, music[0]);
            popup->_soundSFX = AddSwitch(*panel, "Effects", "Pause_Effects", 0, effects[0]);
            Toggle* push = AddSwitch(*panel, "Push", "Setup_Push", 190, popup->_pushImage[0]);
            popup->_push = push;
            // The popup needs the icon's image to swap the picture when the switch changes. The
            // lookup result is used at once, so it depends on AddSwitch having made a child of
            // this name with an Image.
            popup->_pushImageobj =
                push->GetObject().FindDescendant("IconToggle")->GetComponent<engine::Image>();
            engine::Ref<SetupPopup> self(popup);
            // The new value is ignored; ChangeToggle gets the toggle itself and can read the state
            // from it. The plain `push` pointer is used only after `self` has been tested, and
            // both belong to objects under the same root.
            push->AddValueChanged([self, push](bool) {
              if (self) self->ChangeToggle(push);
            });
            auto* switches = panel->AddComponent<ToggleManager>();
            switches->MusicVolume = SetupPopup::kMusicVolume;
            // Pairs each sound switch with its on and off pictures. A further sound switch needs
            // an entry here as well as its tile.
            switches->Toggles = {{popup->_soundSFX, effects}, {popup->_soundBGM, music}};
            popup->soundSwitches = switches;
            // A tap on a switch sounds like any other button of the popup.
            for (Toggle* t : {popup->_soundSFX.get(), popup->_soundBGM.get(), push})
              t->AddClicked([self] {
                if (self) self->OnButtonClick();
              });

            // The buttons form two columns at x -140 and 140, which leaves 20 between them, and
            // rows 120 apart, which leaves 30. A new row has to keep that step and move the
            // sign-in place and the version line down.
            const Vec2 size{260, 90};
            Bind(style::AddButton(*panel, "Language", "Setup_Language", {-140, 70}, style::ButtonStyle::Blue, size),
                 *popup, &SetupPopup::OnClickLanguage);
            Bind(style::AddButton(*panel, "Support", "Setup_Support", {140, 70}, style::ButtonStyle::Blue, size),
                 *popup, &SetupPopup::OnClickServiceCenter);
            // Save and Load are also stored as objects, so that the popup can reach them after the
            // build; Language, Support and Privacy need nothing beyond their click action.
            popup->SaveButton = &Bind(style::AddButton(*panel, "Save", "Setup_Save", {-140, -50},
                                                       style::ButtonStyle::Green, size),
                                      *popup, &SetupPopup::OnClickSave)
                                     ->GetObject();
            popup->LoadButton = &Bind(style::AddButton(*panel, "Load", "Setup_Load", {140, -50},
                                                       style::ButtonStyle::Green, size),
                                      *popup, &SetupPopup::OnClickLoad)
                                     ->GetObject();
            Bind(style::AddButton(*panel, "Privacy", "Setup_Privacy", {-140, -170}, style::ButtonStyle::Blue, size),
                 *popup, &SetupPopup::OnClickPrivacyPoilicy);
            engine::Button* mapButton =
                Bind(style::AddButton(*panel, "MapStyle", "Setup_MapGrid", {140, -170}, style::ButtonStyle::Blue, size),
                     *popup, &SetupPopup::OnClickMapStyle);
            // The label is found by type among the button's children. The popup keeps it so that
            // the caption can follow the chosen map style; "Setup_MapGrid" is just the text it
            // starts with.
            popup->mapStyleText = mapButton->GetObject().GetComponentInChildren<engine::LocalizedText>();
            // Sign-in and sign-out share a place: the popup shows the one that applies.
            popup->LoginButton = &Bind(style::AddButton(*panel, "Login", "Login_Google", {0, -280},
                                                        style::ButtonStyle::Blue, size),
                                       *popup, &SetupPopup::OnClickLogin)
                                      ->GetObject();
            popup->LogoutButton = &Bind(style::AddButton(*panel, "Logout", "Setup_Logout", {0, -280},
                                                         style::ButtonStyle::Blue, size),
                                        *popup, &SetupPopup::OnClickLogout)
                                       ->GetObject();
            // Created empty; the popup holds the label and is the one to fill in the text.
            popup->versionText =
                style::AddLabel(*panel, "Version", "", {0, -360}, {400, 40}, style::kSmallSize, kMutedColor);
            style::AddCloseButton(*panel, {panelSize.x / 2 - 40, panelSize.y / 2 - 40}, *popup);
            popup->animator = style::AddOpenCloseAnimation(root, "Panel");
          }};
}

// Offers two ways on, Review and Later. The stars are plain pictures with no click action, so they
// take no rating from the player.
engine::Template RateUsTemplate() {
  return {"Popup_Rate_Us", [](Object& root) {
            style::FillScreen(root);
            style::AddBackdrop(root);
            Object* panel = style::AddPanel(root, {600, 640}, {0, 20});
            style::AddTitle(*panel, "RateUs_Title");
            auto* popup = root.AddComponent<RateUsPopup>();
            for (int i = 0; i < 5; ++i) {
              // Spreads the stars evenly around the middle: i = 0 gives -200, i = 2 gives 0 and i
              // = 4 gives 200. The middle star sits 20 higher than the others, which makes a
              // slight arch.
              const float x = -200.0f + 100.0f * static_cast<float>(i);
              style::AddImage(*panel, "Star_" + std::to_string(i), "art/star_on.svg",
                              {x, i == 2 ? 175.0f : 155.0f}, {92, 92});
            }
            style::AddLabel(*panel, "Text", "RateUs_Text", {0, 20}, {520, 140}, style::kBodySize);
            Bind(style::AddButton(*panel, "Review", "RateUs_Review", {0, -120}, style::ButtonStyle::Green,
                                  {320, 100}),
                 *popup, &RateUsPopup::OnClickReview);
            // This popup gets no close cross, so Later is its closing button and goes straight to
            // OffPopupSetting.
            Bind(style::AddButton(*panel, "Later", "RateUs_Later", {0, -235}, style::ButtonStyle::Blue, {240, 80}),
                 *popup, &RateUsPopup::OffPopupSetting);
            popup->animator = style::AddOpenCloseAnimation(root, "Panel");
          }};
}

// Asks before leaving the game: Quit goes to OnClickGameExit, Stay just closes the popup, and
// MoreGames has an action of its own.
engine::Template GameExitTemplate() {
  return {"Pop_GameExit", [](Object& root) {
            style::FillScreen(root);
            style::AddBackdrop(root);
            // The panel is placed 300 above the middle. Being 520 tall, it spans 40 to 560 and
            // leaves the lower half of the screen clear of it.
            Object* panel = style::AddPanel(root, {600, 520}, {0, 300});
            style::AddTitle(*panel, "Exit_Title");
            auto* popup = root.AddComponent<GameExitPopup>();
            style::AddLabel(*panel, "Text", "Exit_Text", {0, 110}, {520, 80}, style::kBodySize);
            Bind(style::AddButton(*panel, "Quit", "Exit_Quit", {-140, -20}, style::ButtonStyle::Blue, {240, 96}),
                 *popup, &GameExitPopup::OnClickGameExit);
            Bind(style::AddButton(*panel, "Stay", "Exit_Stay", {140, -20}, style::ButtonStyle::Green, {240, 96}),
                 *popup, &GameExitPopup::OffPopupSetting);
            Bind(style::AddButton(*panel, "MoreGames", "Map_MoreGames", {0, -150}, style::ButtonStyle::Blue,
                                  {300, 76}),
                 *popup, &GameExitPopup::OnClickMoreGame);
            popup->animator = style::AddOpenCloseAnimation(root, "Panel");
          }};
}

// Makes the button and returns its object, so the caller can move or hide it. It belongs to no
// popup, so it cannot use Bind and its callback does both jobs itself: opening the settings and
// playing the push sound.
Object* BuildSetupButton(Object& parent, Vec2 position) {
  Object* button = Child(parent, "SetupButton", position, {104, 104});
  auto* face = button->AddComponent<engine::Image>();
  face->SetPicture("art/ui/button_round.svg");
  face->SetColor(Color::Hex(0x8fb4ff));
  style::AddImage(*button, "Icon", "art/ui/setup/icon_setup.svg", {0, 2}, {74, 74})->SetRaycastTarget(false);
  style::AddLabel(*button, "Text", "Setup_Title", {0, -58}, {170, 36}, 22);
  // The callback is held by a component of `button` itself, so a plain pointer is enough here.
  button->AddComponent<engine::Button>()->AddOnClick([button] {
    // The manager is looked up by name at each tap, not while building, so the button may be made
    // before the manager exists. With no such object, or one without a PopupManager, no popup
    // opens but the sound still plays.
    engine::Object* holder = button->GetWorld().FindObject("PopupManager");
    if (PopupManager* manager = holder ? holder->GetComponent<PopupManager>() : nullptr) manager->OnClickSetup();
    if (SoundManager* sound = SoundManager::GetInstance()) sound->Play(sound->ButtonPush);
  });
  return button;
}

}  // namespace settings_widgets

// Each key must be paired with its own template, since the key is how the list tells the popups
// apart. The lambdas do not run here; this only stores what is needed to build the popups later.
void FillSettingsPopups(PopupList& list) {
  list.Set(EPopup::Popup_Setup_AOS, settings_widgets::SetupTemplate());
  list.Set(EPopup::Popup_Rate_Us, settings_widgets::RateUsTemplate());
  list.Set(EPopup::Pop_GameExit, settings_widgets::GameExitTemplate());
}

}  // namespace game
