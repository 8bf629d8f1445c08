#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/sequence/Sequence.h"
#include "game/scenes/PopupSetting.h"

namespace engine {
class Animator;
class Image;
class LocalizedText;
}  // namespace engine

namespace game {

// One page of the stage table: which entries fill the slots and how much
// shorter the panel becomes.
struct TutorialPage {
  enum class Kind { None, Controls, Items, Obstacle };
  Kind kind = Kind::None;
  int entries = 0;
  int first = 0;  // first item number, or the obstacle's picture
  float heightReduction = 0;
  std::string specialText;
};

// Explains the controls (stage 1, two pages with a demonstration), the
// items or an obstacle on the stages that bring them in. Play stands while
// a page shows; closing the last page applies the boosters.
class TutorialPopup : public PopupSetting {
 public:
  static constexpr float kCloseDelay = 0.5f;
  static constexpr float kSecondPageDelay = 0.2f;
  static constexpr float kAimLimit = 75.0f;

  static TutorialPage PageOf(int stage);
  // Local z rotation of the demonstration arrow for a ball and a hand
  // position; `current` is kept when the hand is straight above or below.
  static float ArrowRotation(engine::Vec2 ball, engine::Vec2 hand, float current);

  engine::Ref<engine::Object> Tutorial_Title;
  std::vector<engine::Ref<engine::LocalizedText>> obstacle_Name;
  std::vector<engine::Ref<engine::LocalizedText>> obstacle_Info;
  std::vector<engine::Ref<engine::Object>> tutorialItems;
  std::vector<engine::Ref<engine::Image>> tutorialImage;
  std::vector<std::string> tutorialSprites;
  std::vector<std::string> itemTutorialSprites;
  engine::Ref<engine::Object> playerBarObject;
  engine::Ref<engine::Object> ballObject;
  engine::Ref<engine::Object> ballVectorView;
  engine::Ref<engine::Object> HandImage;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::LocalizedText> specialText;
  engine::Ref<engine::Object> notFirstStageTutorial;
  engine::Ref<engine::Object> blackImage;
  engine::Ref<engine::Object> popupRect;

  bool IsDestroy() const { return isDestroy; }
  bool IsNext() const { return isNext; }

  void OnPopupSetting() override;
  void OffPopupSetting() override;

 protected:
  void Start() override { OnPopupSetting(); }

 private:
  // The controls pages: a card at the top instead of the whole panel.
  void ShowAsCard();
  static constexpr float kControlsCardHeight = 300.0f;
  // Where the entries of an item or obstacle page lie below the panel's top
  // edge (as the template places them), and the note under them.
  static constexpr float kFirstEntryDepth = 120.0f;
  static constexpr float kEntryPitch = 150.0f;
  static constexpr float kEntryHalfHeight = 73.0f;
  static constexpr float kNoteGap = 16.0f;
  static constexpr float kNoteHeight = 130.0f;
  static constexpr float kPanelMargin = 30.0f;

  void FillPage(const TutorialPage& page);
  void StartCloseDelay();
  void Finish();
  void Trigger(const char* name);
  engine::Sequence CloseDelay();
  engine::Sequence Demonstration();

  bool isDestroy = false;
  bool isNext = false;
  bool finished_ = false;
  engine::SequenceId closeDelay_ = 0;
};

}  // namespace game
