#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/sequence/Sequence.h"
#include "game/scenes/PopupSetting.h"
#include "game/scenes/Singleton.h"
#include "game/stage/Enums.h"
#include "game/stage/MissionItemRooting.h"

namespace engine {
class Button;
class Image;
class Object;
class Text;
}  // namespace engine

namespace game {

class PopupManager;
class UserGold;
class StarChestPopup;

inline constexpr int kStarsPerChest = 20;

// The two items of one chest, in display order.
struct ChestItems {
  EUseItem first = EUseItem::NONE;
  EUseItem second = EUseItem::NONE;
};
// Display order of two different item kinds: a booster goes first,
// otherwise the smaller kind.
ChestItems OrderChestItems(EUseItem a, EUseItem b);
// Two different kinds, always one of them a big ball or a fire ball, so a
// chest never holds two boosters.
ChestItems DrawChestItems();

// The chest on the main screen: stars towards the next chest and the
// button that opens a full one.
class StarChestStatus : public Singleton<StarChestStatus> {
 public:
  engine::Ref<engine::Image> StarGauge;
  engine::Ref<engine::Text> StarText;
  engine::Ref<PopupManager> popupManager;
  engine::Ref<engine::Button> chestButton;
  engine::Template boxParticle;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Animator> chestAnimator;
  int showStarCount = 0;
  int showRemainStarCount = kStarsPerChest;

  void OpenStarChest();
  // One star of the flight after a clear has arrived.
  void GetStar();
  bool CanOpen() const;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Read();
  void Evaluate();
  void ShowCount();
  PopupManager* FindManager();

  int _totalStar = 0;
  int _boxColumnCount = 0;
  bool read_ = false;
};

struct ItemAndSprite {
  EUseItem eUseitem = EUseItem::NONE;
  std::string eUseSprite;
};

// One reward flying from the chest to its place in the display.
class StarChestMoveObject : public engine::Component {
 public:
  engine::Ref<StarChestPopup> starchestPopup;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Object> startTransform;
  engine::Ref<engine::Object> endTransform;
  FlightCurve scaleCurve_0;
  FlightCurve xPositionCurved_0;
  FlightCurve yPositionCurved_0;
  float moveTime = 0.5f;

  // Type 1 also tilts the picture; the popup uses type 0.
  void StartMove(const std::string& sprite, int type);
  bool IsMoving() const { return moving_; }

 private:
  engine::Sequence Move();
  bool curvesBuilt_ = false;
  bool moving_ = false;
};

// The opened chest: coins and two items fly out into the display; when
// another chest is already full it offers to open that one too.
class StarChestPopup : public PopupSetting, public engine::AnimationEventReceiver {
 public:
  static constexpr float kFlightGap = 0.2f;

  engine::Ref<PopupManager> popupManager;
  engine::Ref<engine::Animator> animator;
  int goldValue = 0;
  engine::Ref<engine::Object> closeButton, openButton;
  std::vector<ItemAndSprite> itemAndSprites;
  std::vector<int> getGoldList;
  std::vector<engine::Ref<engine::Image>> rewardImages;
  std::vector<engine::Ref<engine::Text>> rewardTexts;
  engine::Ref<engine::Text> rewardGoldText;
  engine::Ref<engine::Image> showItemSprite_0, showItemSprite_1;
  engine::Ref<engine::Text> showItemValue_0, showItemValue_1;
  engine::Ref<UserGold> userGold;
  std::vector<engine::Ref<StarChestMoveObject>> moveObjects;
  std::vector<engine::Ref<engine::Object>> showParticles;
  engine::Ref<StarChestStatus> starChestStatus;
  EUseItem rewarditem_1 = EUseItem::NONE;
  EUseItem rewarditem_2 = EUseItem::NONE;
  int moveAnimations = 0;

  void AnimationStart();
  void rewardItemActive();
  void ButtonActive();
  void ObjectsMove();
  void OneMoreOpen();
  void OneMoreClose();
  void EndMoveAnimation();
  // Draws the chest and credits it at once.
  void ItemSetting();
  // The picture of an item kind, empty when the list has none.
  std::string SpriteOf(EUseItem kind) const;
  int OpenedInThisPopup() const { return opened_; }

  void OnPopupSetting() override;
  void OffPopupSetting() override;
  void PressedBackKey() override;
  void OnAnimationEvent(const std::string& name) override;

 protected:
  void Start() override;

 private:
  engine::Sequence Flights();
  void Fire(const std::string& trigger);
  StarChestStatus* Status();

  bool set_ = false;
  bool closing_ = false;
  int opened_ = 0;
};

}  // namespace game
