#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FoundObjects.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace game {

class Ball;
class DropGold;
class DropItem;
class DynamicScrollList;
class GameBlock;
class IntroController;
class StageManager;
class TouchBoard;
class BallManager;
class PlayerManager;
class EditorManager;

class UseItemButton;

// The built-in player: plays through the same pointer events a person makes.
// It taps through the pages shown before play, aims and launches, then keeps
// its finger down on the touch area and steers the paddle under the ball
// that will reach the paddle's line first, offset so that the ball bounces
// towards the blocks still standing. When no ball needs it soon it moves
// under a falling drop or coin, and now and then it lifts its finger to
// spend a stored use-item from the item bar. Between stages it goes the
// whole road: Play on the title, the next stage on the map, Start, Next
// after a clear, a continue while its coins last and Replay after a loss.
// Short of coins for a continue, with a store set to answer by itself, it
// buys the smallest coin pack in the shop first.
class AutoPlayer : public engine::Component {
 public:
  // Adds a built-in player that survives scene loads.
  static AutoPlayer* Create(engine::World& world);

  // Where a ball moving from `position` along `direction` crosses the line
  // y = lineY, folding its path at the side walls (board units).
  static float PredictCrossingX(engine::Vec2 position, engine::Vec2 direction, float lineY, float radius);

  // The button a person presses on `popup`, or null for a popup it does not answer.
  static engine::Object* ChoiceOn(engine::Object& popup);

  // In the level editor: the board was test-played to its clear and saved.
  bool EditorDone() const { return editorDone_; }

 protected:
  void Update() override;

 private:
  enum class Phase { Waiting, Aiming, Launching, Playing, ItemBarOpen, ItemChosen };
  // Steers and launches on the board in play; every life and item phase.
  void PlayBoard(TouchBoard* touch, BallManager* balls, PlayerManager* paddle);
  // In the level editor: test-plays the board to its clear, then saves it.
  void PlayEditor(EditorManager& editor);
  void Press(engine::Vec2 canvasPoint);
  void Drag(engine::Vec2 canvasPoint);
  void Release(engine::Vec2 canvasPoint);
  float SteeringTarget(float paddleHalfWidth);
  // Steps until the first ball comes down to the paddle's line.
  float StepsToNextCatch(float lineY) const;
  // The x of a falling drop or coin worth catching before the next ball, if any.
  bool DropWorthCatching(float lineY, float* x);
  // Taps the bar button of a use-item the player owns; false when none.
  bool TapOwnedItem();
  engine::Vec2 BlocksCentre(engine::Vec2 fallback);

  // Seconds a popup over the stage is looked at before it is tapped away.
  static constexpr float kPopupReadTime = 0.6f;
  static constexpr int kPopupPointer = 5;
  float popupWait_ = 0;
  // Seconds the title and the lobby are looked at before their button is pressed.
  static constexpr float kMenuLookTime = 1.0f;
  float menuWait_ = 0;
  void TapMenus();
  // Presses the way on of the popup on top when it is one the player
  // answers (stage info, results, the continue offer); false otherwise.
  bool AnswerPopup();
  void Tap(engine::Object& target);
  // Scrolls a list until `target` is in sight; false when it already is.
  static bool ScrollIntoView(engine::Object& target);
  // Remembers a trip to the shop for the coins of a continue.
  static void NoteShopping(engine::Object& popup, engine::Object& choice);
  engine::Ref<StageManager> stage_;
  Phase phase_ = Phase::Waiting;
  float waited_ = 0;
  float readingTime_ = 0;
  float sinceItem_ = 0;
  bool pressed_ = false;
  bool editorDone_ = false;
  engine::Vec2 aim_;
  engine::Vec2 last_;

  // What it looks at every frame, found again only when the tree changes.
  engine::FoundObjects<GameBlock> blocks_;
  engine::FoundObjects<DropItem> drops_;
  engine::FoundObjects<DropGold> coins_;
  engine::FoundObjects<UseItemButton> itemButtons_;
  engine::FoundObjects<IntroController> intro_;
  engine::FoundObjects<DynamicScrollList> map_;
  // Each block's place in the ball holder, kept while neither moves.
  struct BlockSpot {
    unsigned long long stamp = 0;
    engine::Vec2 local;
  };
  std::vector<BlockSpot> spots_;
  std::vector<const GameBlock*> spotBlocks_;  // whose spot each is
  unsigned long long spotsVersion_ = 0;
  const engine::Object* spotsHolder_ = nullptr;
  unsigned long long spotsHolderStamp_ = 0;
};

}  // namespace game
