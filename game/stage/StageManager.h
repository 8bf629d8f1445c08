#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/render/Graphic.h"
#include "engine/sequence/Sequence.h"
#include "game/scenes/Singleton.h"
#include "game/stage/StageData.h"

namespace game {

class MissionItemRooting;

// Runs one stage: starts it (boosters, lives, the stage file and the board),
// keeps the header's numbers (lives, score and star gauge, coins, item
// counts) and the combo, gates all motion, times the guaranteed drops and
// opens the clear, fail and continue popups.
class StageManager : public Singleton<StageManager> {
 public:
  // Header objects, given by the scene builder.
  void SetStageText(engine::Text* text) { StageText = text; }
  // Owned counts of big ball, lightning ball, fire ball and missile.
  void SetItemTexts(const std::vector<engine::Text*>& texts);
  void SetLifeImages(const std::vector<engine::Object*>& images);
  // The three segments of the star gauge, filled horizontally.
  void SetScoreStarImages(const std::vector<engine::Image*>& images);
  void SetScoreText(engine::Text* text) { scoreText = text; }
  void SetGoldText(engine::Text* text) { goldText = text; }
  // The use-item bar, shown while item mode is on.
  void SetItemList(engine::Object* itemList) { itemList_ = itemList; }

  // Play may run: no pausing popup open and the mission guide has ended.
  bool MoveAble() const { return popupCount_ <= 0 && isMoveAble_; }
  void SetMoveAble(bool v) { isMoveAble_ = v; }
  bool isMoveAble() const { return isMoveAble_; }
  // Item mode: the finger is off the screen after launch and play runs at
  // a tenth of its speed.
  bool Itemable() const { return isItemable_; }
  void SetItemable(bool v);
  float ItemableSpeed() const { return isItemable_ ? 0.1f : 1.0f; }
  // What every timer and mover in play multiplies by: the controller's
  // speed, or whole speed where there is no stage controller.
  static float ItemableSpeedOf(const StageManager* stage) { return stage ? stage->ItemableSpeed() : 1.0f; }

  int Combo() const { return combo_; }
  // A rising combo cheers at the values IsComboCheer names.
  void SetCombo(int v);
  // 6, 7 and 8 cheer, then every fourth hit (12, 16, ...): a cheer on every
  // hit of a long run would drown the play.
  static bool IsComboCheer(int combo);
  // True once the drop timer has run out; that read restarts it at 5 s.
  bool dropItem();
  // True restarts the drop timer at 5 s; false does nothing.
  void SetDropItem(bool v);
  float DropItemTime() const { return dropItemTime_; }

  // Spare balls, counting lives still flying to the header.
  int Life() const { return lifeCount_ + lifeAnimation_; }
  // Below 0 opens the continue offer, or the fail popup once both
  // continues are used.
  void SetLife(int v);
  int LifeAnimation() const { return lifeAnimation_; }
  void SetLifeAnimation(int v);
  int Score() const { return score_; }
  void SetScore(int v);
  int Gold() const { return gold_; }
  void SetGold(int v);

  int popupCount() const { return popupCount_; }
  void OnPopup() { ++popupCount_; }
  void OffPopup() { --popupCount_; }

  bool IsClear() const { return isClear_; }
  void SetIsClear(bool v) { isClear_ = v; }
  bool IsGoldLife() const { return isGoldLife_; }
  void SetIsGoldLife(bool v) { isGoldLife_ = v; }
  bool IsAdsLife() const { return isAdsLife_; }
  void SetIsAdsLife(bool v) { isAdsLife_ = v; }
  bool IsBoosterLife() const { return isBoosterLife_; }
  void SetIsBoosterLife(bool v) { isBoosterLife_ = v; }
  bool IsBoosterLong() const { return isBoosterLong_; }
  void SetIsBoosterLong(bool v) { isBoosterLong_ = v; }
  bool IsBoosterThree_Ball() const { return isBoosterThree_Ball_; }
  void SetIsBoosterThree_Ball(bool v) { isBoosterThree_Ball_ = v; }

  // Thresholds of one, two and three stars: half, once and one and a half
  // times the stage score. Resets the score.
  void SetStageScore(int StageScore);
  int GetStarCount() const;
  int Star1_Score() const { return star1Score_; }
  int Star2_Score() const { return star2Score_; }
  int Star3_Score() const { return star3Score_; }
  // Opens the clear ceremony and leaves item mode.
  virtual void StageClear();

  void ItemValueChange();
  void ShowMissionGuid();
  // The notice of a stage that cannot be played, with the way back to the map.
  void ShowImpossibleMission();
  void ShowItemBuy(int num);
  void Item_Life();
  // Adds a life when there are fewer than two: it flies from the paddle to
  // its header icon, which lights when it lands.
  void GetLifeAnimation();
  static constexpr float kLifeFlightTime = 0.8f;
  void BoosterLifeCheck();

  // The start of the stage: runs before the first frame.
  void StartStage();
  const MapData& LoadData() const { return loadData_; }
  // The stage file could not be read or failed its checks; nothing started.
  bool LoadFailed() const { return loadFailed_; }
  // The last life is gone and no continue is on offer.
  bool IsLost() const { return isLost_; }
  // Ends the stage as lost (the continue was declined or none is left) and
  // opens the fail popup; once only.
  void Lose();

 protected:
  void Start() override;

 private:
  engine::Sequence DropTimer();
  MissionItemRooting* StartLifeFlight();
  void ShowLives();
  void UpdateStarGauge();

  engine::Ref<engine::Text> StageText;
  std::vector<engine::Ref<engine::Text>> itemTexts;
  std::vector<engine::Ref<engine::Object>> lifeImages;
  std::vector<engine::Ref<engine::Image>> scoreStarImages;
  engine::Ref<engine::Text> scoreText;
  engine::Ref<engine::Text> goldText;
  engine::Ref<engine::Object> itemList_;

  int lifeCount_ = 0;
  int lifeAnimation_ = 0;
  bool isItemable_ = false;
  bool isMoveAble_ = false;
  bool isGoldLife_ = false;
  bool isAdsLife_ = false;
  bool isClear_ = false;
  bool isBoosterLife_ = false;
  bool isBoosterLong_ = false;
  bool isBoosterThree_Ball_ = false;
  int popupCount_ = 0;
  int gold_ = 0;
  int score_ = 0;
  int star1Score_ = 0;
  int star2Score_ = 0;
  int star3Score_ = 0;
  float dropItemTime_ = 5.0f;
  int combo_ = 0;
  MapData loadData_;
  bool loadFailed_ = false;
  bool isLost_ = false;
};

}  // namespace game
