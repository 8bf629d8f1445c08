#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Object;
class ScrollView;
class Text;
}  // namespace engine

namespace game {

// The colours of a stage number: face, shadow and outline.
struct TextColorList {
  engine::Color MainColorText = engine::Color::White();
  engine::Color TextShadowColor = engine::Color::Black();
  engine::Color TextOutlineColor = engine::Color::Black();
};

// One numbered button of the stage map.
class StageButton : public engine::Component {
 public:
  static constexpr float kOutlineWidth = 3.0f;

  float SceneTransTime = 1.0f;
  engine::Ref<engine::Image> buttonImage;
  // Parent of the three star pictures of a cleared stage.
  engine::Ref<engine::Object> _childStars;
  engine::Ref<engine::Image> _childMission;
  engine::Ref<engine::Object> _childLock;
  engine::Ref<engine::Text> stageNumberText;
  TextColorList beforeTextColorList, nowTextColorList, futureTextColorList;
  engine::Ref<engine::Object> obj_Tint;
  engine::Ref<engine::Object> stageRewardBox;
  // A tap that ends a drag of this view is no tap.
  engine::Ref<engine::ScrollView> scrollView;

  int _getStageNum() const { return _stageNum; }
  // A stage the player cannot open yet shows its padlock.
  void SetLocked(bool locked);
  static constexpr const char* kMissionBadgeName = "MissionBadge";
  // Writes the number as the text and shows the stage's mission picture.
  void Set_getStageNum(int number);
  void SetButtonSprite(const std::string& picture, engine::Color tint);
  // 0 hides the stars; 1..3 shows that many.
  void SetStars(int count);
  void SetMission(const std::string* picture);
  engine::Text* GetText() const { return stageNumberText.get(); }
  engine::Object* GetTint() const { return obj_Tint.get(); }
  void SetRewardBox(engine::Object* box, engine::Vec2 buttonSize);
  engine::Object* RewardBox() const { return stageRewardBox.get(); }

  // Set 0 for a cleared stage, 1 for the next, anything else for a locked one.
  const TextColorList& GetTextColors(int num) const;
  void ApplyTextColors(int num);

  // Without its star or mission picture the button is a plain play button
  // for the next stage, captioned in the current language.
  bool IsPlayButton() const { return !_childStars || !_childMission; }
  int languageNumber = -1;
  static int LanguageIndex();

  // The tap: the stage-info popup of this stage.
  void StageStart();
  // Straight to the game through the loading picture.
  void GameSceneStart();
  // Straight into the stage editor with this stage, no loading picture.
  static constexpr const char* kEditorSceneName = "PC_EditorScene";
  void EditorSceneStart();

 protected:
  void Start() override;
  void Update() override;

 private:
  int _stageNum = 0;
};

}  // namespace game
