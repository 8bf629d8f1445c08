#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/scenes/PopupSetting.h"

namespace engine {
class Animator;
class Image;
class LocalizedText;
class Object;
class Text;
}  // namespace engine

namespace game {

// Before a stage: its missions and stars, the boosters to take along, Start.
class StageInfoPop : public PopupSetting {
 public:
  // Buy-item numbers of the three boosters.
  static constexpr int kBuyBoosterLife = 4;
  static constexpr int kBuyBoosterLong = 5;
  static constexpr int kBuyBoosterThree = 6;
  // Canvas units between the centres of two mission slots.
  static constexpr float kSlotSpacing = 190.0f;

  engine::Ref<engine::Text> stageText;
  engine::Ref<engine::Image> boosterLifeImage, boosterLongImage, boosterThreeImage;
  engine::Ref<engine::Text> boosterLifeText, boosterLongText, boosterThreeText;
  engine::Ref<engine::Object> boosterLifeChecker, boosterLongChecker, boosterThreeChecker;
  std::array<engine::Ref<engine::Object>, 3> starImages;
  std::vector<engine::Ref<engine::Image>> missionImages;
  std::vector<engine::Ref<engine::LocalizedText>> missionText;
  std::array<std::string, 2> buttonSprites;
  engine::Ref<engine::Animator> animator;

  int selectStageNumber = 1;
  int boosterLife = -1, boosterLong = -1, boosterThree = -1;
  bool isUseBoosterLife = false, isUseBoosterLong = false, isUseBoosterThree = false;
  bool isStart = false;
  engine::Ref<PopupManager> popupManager;

  // The caption term of a mission entry's block kind, or empty to keep it.
  static std::string MissionTerm(int missionEntry);
  // The localised term, or `fallback` when the table lacks it.
  static std::string TermOr(const std::string& term, const std::string& fallback);

  void SetStageNumber(int StageNumber);
  // 0 extra life, 1 long bar, 2 three balls.
  void BoosterSelect(int BoosterNumber);
  void GameStart();
  void OnClickItemReinforce();

  void OnPopupSetting() override;
  void OffPopupSetting() override;

 protected:
  void Update() override;

 private:
  struct Booster {
    int* count;
    bool* selected;
    engine::Text* text;
    engine::Image* image;
    engine::Object* checker;
  };
  Booster BoosterOf(int number);
  static void ShowCount(engine::Text* text, int count);
  bool closing_ = false;
};

}  // namespace game
