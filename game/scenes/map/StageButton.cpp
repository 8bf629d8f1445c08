/*
 * Fills in and runs one button of the stage map. The setters put number, picture, stars, mission,
 * padlock and reward box on child objects held as Refs, and skip a child that is not set. A button
 * lacking its stars or mission picture acts as a play button instead: Start picks the next stage
 * and Update rewrites the caption when the language changes. A tap passes _stageNum to the
 * PopupManager, found by name in the world.
 */
#include "game/scenes/map/StageButton.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/lang/Localization.h"
#include "engine/render/Graphic.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/ScrollView.h"
#include "engine/util/Log.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/PopupManager.h"
#include "game/stage/DataContainer.h"
#include "game/stage/StageStatus.h"

namespace game {

void StageButton::Set_getStageNum(int number) {
  _stageNum = number;
  if (engine::Text* text = stageNumberText.get()) text->SetText(std::to_string(number));
  DataContainer* data = DataContainer::GetInstance();
  // Null hides the mission picture, as when there is no DataContainer.
  SetMission(data ? data->GetMissionImage(number) : nullptr);
}

void StageButton::SetButtonSprite(const std::string& picture, engine::Color tint) {
  if (engine::Image* image = buttonImage.get()) {
    image->SetPicture(picture);
    image->SetColor(tint);
  }
}

void StageButton::SetStars(int count) {
  engine::Object* stars = _childStars.get();
  if (!stars) return;
  stars->SetActive(count > 0);
  // Each star is set both ways, so a lower count given later removes the extra ones: count 2
  // leaves children 0 and 1 on and 2 off.
  for (int i = 0; i < stars->ChildCount(); ++i) stars->Child(i)->SetActive(i < count);
}

void StageButton::SetMission(const std::string* picture) {
  engine::Image* image = _childMission.get();
  if (!image) return;
  // The badge under the picture comes and goes with it.
  engine::Object& o = image->GetObject();
  // Only a parent with the badge name is switched; any other parent, such as the button itself,
  // must stay visible.
  engine::Object* badge = o.Parent() && o.Parent()->Name() == kMissionBadgeName ? o.Parent() : nullptr;
  o.SetActive(picture != nullptr);
  if (badge) badge->SetActive(picture != nullptr);
  if (picture) image->SetPicture(*picture);
}

void StageButton::SetLocked(bool locked) {
  if (engine::Object* lock = _childLock.get()) lock->SetActive(locked);
}

void StageButton::SetRewardBox(engine::Object* box, engine::Vec2 buttonSize) {
  // Stored before the null check, so passing null lets go of the old box.
  stageRewardBox = engine::Ref<engine::Object>(box);
  if (!box) return;
  box->SetParent(&GetObject());
  // Near the upper right corner: a 150 by 150 button puts the box at (68, 75).
  box->SetLocalPosition(engine::Vec2{buttonSize.x / 2 - 7, buttonSize.y / 2});
}

const TextColorList& StageButton::GetTextColors(int num) const {
  if (num == 0) return beforeTextColorList;
  if (num == 1) return nowTextColorList;
  return futureTextColorList;
}

void StageButton::ApplyTextColors(int num) {
  engine::Text* text = stageNumberText.get();
  if (!text) return;
  const TextColorList& colors = GetTextColors(num);
  text->SetColor(colors.MainColorText);
  text->SetOutline(kOutlineWidth, colors.TextOutlineColor);
}

namespace {
std::string PlayTerm() {
  return engine::Localization::HasTerm("PLAY") ? engine::Localization::GetTerm("PLAY")
                                               : engine::Localization::GetTerm("Title_Play");
}
}  // namespace

int StageButton::LanguageIndex() {
  const auto& languages = engine::Localization::Languages();
  auto it = std::find(languages.begin(), languages.end(), engine::Localization::CurrentLanguage());
  // An unlisted language counts as 0, so the result is never negative and -1 can mean that Start
  // has not set languageNumber.
  return it == languages.end() ? 0 : static_cast<int>(it - languages.begin());
}

void StageButton::Start() {
  if (!IsPlayButton()) return;
  PlayerData* data = PlayerData::GetInstance();
  if (!data) return;
  // Capped at the last stage: with 50 stages, level 12 gives 13 and level 50 stays at 50.
  _stageNum = std::min(data->PresentLevel() + 1, StageStatus::TotalStage);
  if (engine::Text* text = stageNumberText.get()) text->SetText(PlayTerm());
  languageNumber = LanguageIndex();
}

void StageButton::Update() {
  if (!IsPlayButton() || languageNumber < 0) return;
  int now = LanguageIndex();
  if (now == languageNumber) return;
  languageNumber = now;
  if (engine::Text* text = stageNumberText.get()) text->SetText(PlayTerm() + " " + std::to_string(_stageNum));
}

void StageButton::StageStart() {
  if (engine::ScrollView* view = scrollView.get())
    if (view->ClickBlocked()) return;
  engine::Object* holder = GetWorld().FindObject("PopupManager");
  if (PopupManager* manager = holder ? holder->GetComponent<PopupManager>() : nullptr)
    manager->OnStageInfo(_stageNum);
}

void StageButton::GameSceneStart() {
  engine::Object* holder = GetWorld().FindObject("PopupManager");
  if (PopupManager* manager = holder ? holder->GetComponent<PopupManager>() : nullptr)
    manager->CallLoadingTutorialPop(kGameSceneName, 0);
}

void StageButton::EditorSceneStart() {
  // Set before the load so that the new scene can read it; it stays changed even if the load
  // fails.
  StageStatus::StageNumber = _stageNum;
  if (!GetWorld().Scenes().LoadScene(kEditorSceneName))
    engine::LogError("stage button: there is no scene \"", kEditorSceneName, "\" in this build");
}

}  // namespace game
