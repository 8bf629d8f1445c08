#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Animator;
class Button;
class Image;
class Object;
class Text;
class World;
}  // namespace engine

namespace game {

class PopupSetting;

// The one look of every popup: a dark backdrop, a rounded panel with a
// ribbon title, pill buttons and white outlined text. Positions are canvas
// units from the popup's centre.
namespace popup_style {

inline constexpr int kPopupSortingOrder = 100;  // above the game's canvases
inline constexpr const char* kPanel = "art/ui/popup/panel.svg";
inline constexpr const char* kRibbon = "art/ui/popup/ribbon.svg";
inline constexpr const char* kButtonBlue = "art/ui/popup/button_blue.svg";
inline constexpr const char* kButtonGreen = "art/ui/popup/button_green.svg";
inline constexpr const char* kHand = "art/ui/popup/hand.svg";
inline constexpr const char* kArrow = "art/ui/popup/arrow.svg";
inline constexpr int kLoadingPictureCount = 10;
// The loading picture of an index (empty outside 0..9).
std::string LoadingPicture(int index);

inline constexpr float kTitleSize = 44;
inline constexpr float kBodySize = 32;
inline constexpr float kSmallSize = 26;
inline const engine::Color kTextColor = engine::Color::White();
inline const engine::Color kOutlineColor = engine::Color::Hex(0x0a0c26);
inline const engine::Color kAccentColor = engine::Color::Hex(0xffd26a);
// A price the player's coins do not reach.
inline const engine::Color kUnaffordableColor = engine::Color::Hex(0xff6f6f);

inline constexpr float kBackdropAlpha = 0.6f;

enum class ButtonStyle { Blue, Green };

// The holder of a scene's popups: a screen canvas drawn above the game.
engine::Object* CreatePopupLayer(engine::World& world, const std::string& name = "PopupManager");

// Shades and backdrops reach this far past the canvas's sides: the portrait
// canvas is letterboxed on wide windows and the bars must not show bare.
inline constexpr float kFullBleed = 2400.0f;
// A scene's own night backdrop behind everything on its root canvas, bars included.
engine::Image* AddSceneBackdrop(engine::Object& canvas);

// A priced button in the state the player's coins allow: out of reach, its
// price turns red and its face dims (it still answers, leading to the shop).
void ShowAffordable(engine::Object& button, bool affordable);

// Makes a popup root cover the whole screen.
void FillScreen(engine::Object& root);
// A full-screen shade that also swallows touches meant for the game below.
engine::Image* AddBackdrop(engine::Object& root, float alpha = kBackdropAlpha);
// An empty object of the given size at a position in its parent: the frame
// that widgets are built in.
engine::Object* AddChild(engine::Object& parent, const std::string& name, engine::Vec2 position,
                         engine::Vec2 size);
engine::Object* AddPanel(engine::Object& root, engine::Vec2 size, engine::Vec2 centre = {0, 0});
// The ribbon over the panel's top edge, with a localised title.
engine::Text* AddTitle(engine::Object& panel, const std::string& term);
// A localised label (empty term: plain text set later).
engine::Text* AddLabel(engine::Object& parent, const std::string& name, const std::string& term,
                       engine::Vec2 position, engine::Vec2 size, float fontSize = kBodySize,
                       engine::Color color = kTextColor);
engine::Image* AddImage(engine::Object& parent, const std::string& name, const std::string& picture,
                        engine::Vec2 position, engine::Vec2 size);
engine::Button* AddButton(engine::Object& parent, const std::string& name, const std::string& term,
                          engine::Vec2 position, ButtonStyle style = ButtonStyle::Blue,
                          engine::Vec2 size = {240, 90});
// The small "X" at a panel's corner: the click sound, then the popup's close.
engine::Button* AddCloseButton(engine::Object& panel, engine::Vec2 position, PopupSetting& popup);

// Opening ("Open": the panel grows in and the popup fades in) and closing
// (trigger "Off": it shrinks and fades out, then the popup is destroyed).
// `offEvents` are animation events sent during the closing, at their times.
struct TimedEvent {
  float time;
  std::string name;
};
// `backdropAlpha` is the shade of the popup's "Backdrop" (below 0: none).
engine::Animator* AddOpenCloseAnimation(engine::Object& root, const std::string& panelPath = "Panel",
                                        const std::vector<TimedEvent>& offEvents = {},
                                        float backdropAlpha = kBackdropAlpha);
// Only the panel's growing in, on the panel itself (for popups that close
// themselves without an animation).
engine::Animator* AddGrowIn(engine::Object& panel);

}  // namespace popup_style
}  // namespace game
