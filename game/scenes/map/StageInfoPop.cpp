/*
 * Shows a stage before it is played and starts it with the chosen boosters. OnPopupSetting takes
 * the stage number from the manager, fills title, stars and missions through SetStageNumber and
 * reads the booster counts, which Update then keeps in step with the player data. BoosterSelect
 * toggles a booster, or asks for the buy popup when none is left. GameStart copies the choice into
 * static fields of StageStatus and BoosterManager before it asks for the game scene, and
 * OffPopupSetting tells from isStart whether the popup closes without a start.
 */
#include "game/scenes/map/StageInfoPop.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/lang/Localization.h"
#include "engine/render/Graphic.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/Log.h"
#include "game/popups/result/PopupMissionGuid.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/SceneRecords.h"
#include "game/scenes/boot/LoadManager.h"
#include "game/services/ads/AdsManager.h"
#include "game/stage/BoosterManager.h"
#include "game/stage/DataContainer.h"
#include "game/stage/Enums.h"
#include "game/stage/SpriteManager.h"
#include "game/stage/StageStatus.h"

namespace game {

std::string StageInfoPop::MissionTerm(int missionEntry) {
  return PopupMissionGuid::MissionTerm(missionEntry);
}

std::string StageInfoPop::TermOr(const std::string& term, const std::string& fallback) {
  return engine::Localization::HasTerm(term) ? engine::Localization::GetTerm(term) : fallback;
}

void StageInfoPop::SetStageNumber(int StageNumber) {
  selectStageNumber = StageNumber;
  if (engine::Text* title = stageText.get())
    title->SetText(TermOr("Result_Stage", "Stage") + " " + std::to_string(StageNumber));
  PlayerData* data = PlayerData::GetInstance();
  int stars = data ? data->GetLevelStartCount(StageNumber) : 0;
  for (size_t i = 0; i < starImages.size(); ++i)
    if (engine::Object* star = starImages[i].get()) star->SetActive(static_cast<int>(i) < stars);

  // Stays empty without a container or a readable file; then every slot is hidden and the centring
  // loop below does not run.
  std::vector<int> missions;
  if (DataContainer* container = DataContainer::GetInstance()) {
    if (auto map = container->LoadMapData(StageNumber))
      missions = map->MissionData;
    else
      engine::LogWarning("stage info: no readable stage file for stage ", StageNumber);
  }
  SpriteManager* sprites = SpriteManager::GetInstance();
  // Pictures and captions pair up by index, and the caption list may be the shorter. Missions
  // beyond the last slot are not shown.
  for (size_t i = 0; i < missionImages.size(); ++i) {
    engine::Image* image = missionImages[i].get();
    engine::LocalizedText* label = i < missionText.size() ? missionText[i].get() : nullptr;
    engine::Object* slot = image ? image->GetObject().Parent() : nullptr;
    bool shown = i < missions.size();
    if (slot) slot->SetActive(shown);
    if (label) label->GetObject().SetActive(shown);
    if (!shown) continue;
    // The thousands of an entry give the block kind: 12005 / 1000 is kind 12, and the last three
    // digits play no part in the picture.
    int entry = missions[i];
    const std::string* picture =
        sprites ? sprites->GetMissionSpriteOrNull(static_cast<EID>(entry / 1000)) : nullptr;
    if (image) {
      // A kind without a picture hides only the icon; its slot and caption stay.
      image->GetObject().SetActive(picture != nullptr);
      if (picture) {
        image->SetPicture(*picture);
        image->SetNativeSize();
      }
    }
    std::string term = MissionTerm(entry);
    if (label && !term.empty()) label->SetTerm(term);
  }
  // The shown slots stand centred, however many there are.
  size_t shown = std::min(missions.size(), missionImages.size());
  // The unsigned shown - 1 cannot wrap, as the body runs only when shown is 1 or more. Three slots
  // stand at -190, 0 and 190, two at -95 and 95, one at 0.
  for (size_t i = 0; i < shown; ++i) {
    float x = (static_cast<float>(i) - static_cast<float>(shown - 1) * 0.5f) * kSlotSpacing;
    // The slot moves, not the icon inside it; the caption is no child of the slot and is moved on
    // its own.
    if (engine::Image* image = missionImages[i].get())
      if (engine::Object* slot = image->GetObject().Parent())
        slot->SetLocalPosition(engine::Vec3{x, slot->LocalPosition().y, 0});
    if (i < missionText.size() && missionText[i]) {
      engine::Object& o = missionText[i]->GetObject();
      o.SetLocalPosition(engine::Vec3{x, o.LocalPosition().y, 0});
    }
  }
}

// A plus sign for none left, since a tap on such a booster leads to buying it.
void StageInfoPop::ShowCount(engine::Text* text, int count) {
  if (text) text->SetText(count == 0 ? "+" : std::to_string(count));
}

void StageInfoPop::OnPopupSetting() {
  UsualOpen();
  popupManager = engine::Ref<PopupManager>(Manager());
  // The manager keeps the number it was asked to show.
  if (PopupManager* manager = popupManager.get())
    if (manager->StageInfoNumber() > 0) SetStageNumber(manager->StageInfoNumber());
  // Without player data the counts stay at -1, which keeps Update idle and makes BoosterSelect
  // treat them as none.
  if (PlayerData* data = PlayerData::GetInstance()) {
    boosterLife = data->BoosterLife();
    boosterLong = data->BoosterLongBar();
    boosterThree = data->BoosterThreeBall();
    ShowCount(boosterLifeText.get(), boosterLife);
    ShowCount(boosterLongText.get(), boosterLong);
    ShowCount(boosterThreeText.get(), boosterThree);
  }
}

void StageInfoPop::Update() {
  PlayerData* data = PlayerData::GetInstance();
  if (!data || boosterLife < 0 || boosterLong < 0 || boosterThree < 0) return;
  // Bought while the popup was open (the buy popup above it).
  auto follow = [](int& mine, int now, engine::Text* text) {
    if (mine == now) return;
    mine = now;
    if (text) text->SetText(std::to_string(now));
  };
  follow(boosterLife, data->BoosterLife(), boosterLifeText.get());
  follow(boosterLong, data->BoosterLongBar(), boosterLongText.get());
  follow(boosterThree, data->BoosterThreeBall(), boosterThreeText.get());
}

// Hands out pointers to this popup's own fields, so a write through them changes the popup. Other
// numbers give all nulls, which BoosterSelect detects by count.
StageInfoPop::Booster StageInfoPop::BoosterOf(int number) {
  switch (number) {
    case 0:
      return {&boosterLife, &isUseBoosterLife, boosterLifeText.get(), boosterLifeImage.get(),
              boosterLifeChecker.get()};
    case 1:
      return {&boosterLong, &isUseBoosterLong, boosterLongText.get(), boosterLongImage.get(),
              boosterLongChecker.get()};
    case 2:
      return {&boosterThree, &isUseBoosterThree, boosterThreeText.get(), boosterThreeImage.get(),
              boosterThreeChecker.get()};
    default:
      return {nullptr, nullptr, nullptr, nullptr, nullptr};
  }
}

void StageInfoPop::BoosterSelect(int BoosterNumber) {
  Booster b = BoosterOf(BoosterNumber);
  if (!b.count) return;
  // Nothing to take along, so the selection stays as it was. Booster 2 asks for item 4 + 2 = 6,
  // kBuyBoosterThree, so the three item numbers must stay consecutive and in this order.
  if (*b.count <= 0) {
    if (PopupManager* manager = popupManager ? popupManager.get() : Manager())
      manager->OnClickBuyItem(kBuyBoosterLife + BoosterNumber);
    return;
  }
  *b.selected = !*b.selected;
  // Only the flag flips; the count is not lowered here. A chosen booster shows the tick and the
  // second picture in place of its count.
  bool on = *b.selected;
  if (b.text) b.text->GetObject().SetActive(!on);
  if (b.image) b.image->SetPicture(buttonSprites[on ? 1 : 0]);
  if (b.checker) b.checker->SetActive(on);
}

void StageInfoPop::GameStart() {
  // A second tap is ignored, so the ad calls and the scene change are made once.
  if (isStart) return;
  isStart = true;
  // Compared before it is overwritten: the next stage and a replay are
  // told apart by the stage just played.
  const bool nextStage = selectStageNumber == StageStatus::StageNumber + 1;
  // Inside the game scene the interstitials count here, while the stage
  // number still names the stage just played.
  if (SceneStates::NowSceneName == kGameSceneName) {
    if (AdsManager* ads = AdsManager::GetInstance()) {
      ads->HideBanner();
      // After stage 7, choosing 8 takes the first branch; replaying 7, or any other stage, takes
      // the second.
      if (nextStage)
        ads->ShowClearStage();
      else
        ads->ShowContinueStage();
    }
  }
  // These statics outlive the popup and carry the choice into the next scene, so they are written
  // before the load is asked for.
  StageStatus::StageNumber = selectStageNumber;
  BoosterManager::isUseBoosterLife = isUseBoosterLife;
  BoosterManager::isUseBoosterLong = isUseBoosterLong;
  BoosterManager::isUseBoosterThree_Ball = isUseBoosterThree;
  PopupManager* manager = popupManager ? popupManager.get() : Manager();
  if (manager)
    manager->CallLoadingTutorialPop(kGameSceneName, 0);
  else
    GetWorld().Scenes().LoadScene(kGameSceneName);
}

void StageInfoPop::OnClickItemReinforce() {
  if (PopupManager* manager = popupManager ? popupManager.get() : Manager()) manager->OnReinForcePopup();
}

void StageInfoPop::OffPopupSetting() {
  if (closing_) return;
  closing_ = true;
  bool inGame = SceneStates::NowSceneName == kGameSceneName;
  PopupManager* manager = popupManager ? popupManager.get() : Manager();
  UsualClose(animator.get());
  // In the game scene, leaving without a start goes to the main scene; elsewhere the popup just
  // closes. After GameStart a scene change is already asked for, and isStart prevents a second
  // one.
  if (inGame && manager && !isStart) manager->CallLoadingTutorialPop(kMainSceneName, 0);
}

}  // namespace game
