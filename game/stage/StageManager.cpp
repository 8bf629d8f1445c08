#include "game/stage/StageManager.h"

#include "engine/core/World.h"
#include "engine/util/Log.h"
#include "game/play/PlayerManager.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/PopupManager.h"
#include "game/stage/BlockContainer.h"
#include "game/stage/BlockManager.h"
#include "game/stage/BoosterManager.h"
#include "game/stage/MissionItemRooting.h"
#include "game/stage/SpriteManager.h"
#include "game/stage/StageFile.h"
#include "game/stage/StageStatus.h"

namespace game {

void StageManager::SetItemTexts(const std::vector<engine::Text*>& texts) {
  itemTexts.assign(texts.begin(), texts.end());
}

void StageManager::SetLifeImages(const std::vector<engine::Object*>& images) {
  lifeImages.assign(images.begin(), images.end());
}

void StageManager::SetScoreStarImages(const std::vector<engine::Image*>& images) {
  scoreStarImages.assign(images.begin(), images.end());
}

void StageManager::SetItemable(bool v) {
  isItemable_ = v;
  if (engine::Object* bar = itemList_.get()) bar->SetActive(v);
}

bool StageManager::dropItem() {
  if (dropItemTime_ > 0) return false;
  dropItemTime_ = 5.0f;
  return true;
}

void StageManager::SetDropItem(bool v) {
  if (v) dropItemTime_ = 5.0f;
}

void StageManager::SetLife(int v) {
  // v counts the lives still flying in too; they land on top of the rest.
  lifeCount_ = v - lifeAnimation_;
  if (v < 0) {
    PopupManager* popups = PopupManager::GetInstance();
    // Without a continue offer in this scene the stage is over at once.
    if (popups && !(isAdsLife_ && isGoldLife_) && popups->HasPopup("Popup_BuyToRemainMove"))
      popups->OnBuyToRemainMove();
    else
      Lose();
  }
  ShowLives();
}

void StageManager::Lose() {
  if (isLost_) return;
  isLost_ = true;
  if (PopupManager* popups = PopupManager::GetInstance()) popups->OnMissionFail();
}

void StageManager::SetLifeAnimation(int v) {
  // A new flight is a life gained at once; a landing moves its life from
  // the air to the header and leaves the count as it is.
  const int landed = lifeAnimation_ - v;
  lifeAnimation_ = v;
  if (landed > 0) lifeCount_ += landed;
  SetLife(Life());
}

void StageManager::ShowLives() {
  // Only the lives that have landed in the header show.
  for (size_t i = 0; i < lifeImages.size(); ++i)
    if (engine::Object* icon = lifeImages[i].get())
      icon->SetActive(static_cast<int>(i) < lifeCount_);
}

void StageManager::SetScore(int v) {
  score_ = v;
  if (engine::Text* text = scoreText.get()) text->SetText(std::to_string(v));
  UpdateStarGauge();
}

void StageManager::UpdateStarGauge() {
  float fill[3] = {0, 0, 0};
  auto part = [](int value, int from, int to) {
    return static_cast<float>(value - from) / static_cast<float>(to - from);
  };
  // Tested from the top so that equal thresholds never divide by zero.
  if (score_ <= 0) {
  } else if (score_ >= star3Score_) {
    fill[0] = fill[1] = fill[2] = 1;
  } else if (score_ >= star2Score_) {
    fill[0] = fill[1] = 1;
    fill[2] = part(score_, star2Score_, star3Score_);
  } else if (score_ >= star1Score_) {
    fill[0] = 1;
    fill[1] = part(score_, star1Score_, star2Score_);
  } else {
    fill[0] = part(score_, 0, star1Score_);
  }
  for (size_t i = 0; i < scoreStarImages.size() && i < 3; ++i)
    if (engine::Image* segment = scoreStarImages[i].get()) segment->SetFillAmount(fill[i]);
}

void StageManager::SetCombo(int v) {
  const bool rising = v > combo_;
  combo_ = v;
  if (!rising || !IsComboCheer(v)) return;
  if (PopupManager* popups = PopupManager::GetInstance()) popups->OnComboPop(v);
}

bool StageManager::IsComboCheer(int combo) { return combo == 6 || combo == 7 || (combo >= 8 && combo % 4 == 0); }

void StageManager::ShowImpossibleMission() {
  if (PopupManager* popups = PopupManager::GetInstance()) popups->OnImpossibleMission();
}

void StageManager::SetGold(int v) {
  gold_ = v;
  if (engine::Text* text = goldText.get()) text->SetText(std::to_string(v));
}

void StageManager::SetStageScore(int StageScore) {
  star1Score_ = static_cast<int>(StageScore * 0.5);
  star2Score_ = StageScore;
  star3Score_ = static_cast<int>(StageScore * 1.5);
  SetScore(0);
}

int StageManager::GetStarCount() const {
  if (score_ >= star3Score_) return 3;
  if (score_ < star2Score_) return 1;
  return 2;
}

void StageManager::StageClear() {
  if (PopupManager* popups = PopupManager::GetInstance()) popups->OnCongratulationClear();
  SetItemable(false);
}

void StageManager::ItemValueChange() {
  // Big ball, lightning ball, fire ball, missile; none owned without player data.
  PlayerData* data = PlayerData::GetInstance();
  const int owned[] = {data ? data->ItemBigBall() : 0, data ? data->ItemLightningBall() : 0,
                       data ? data->ItemFireBall() : 0, data ? data->ItemMissile() : 0};
  for (size_t i = 0; i < itemTexts.size() && i < 4; ++i)
    if (engine::Text* text = itemTexts[i].get()) text->SetText(std::to_string(owned[i]));
}

void StageManager::ShowMissionGuid() {
  // A stage that could not start has no missions to show: say so instead.
  if (loadFailed_) {
    ShowImpossibleMission();
    return;
  }
  if (PopupManager* popups = PopupManager::GetInstance()) popups->OnClickMissionGuid(loadData_.MissionData);
}

void StageManager::ShowItemBuy(int num) {
  if (PopupManager* popups = PopupManager::GetInstance()) popups->OnClickBuyItem(num);
}

void StageManager::Item_Life() {
  if (Life() <= 1) GetLifeAnimation();
}

void StageManager::GetLifeAnimation() {
  if (Life() > 1) return;  // two lives at most
  if (!StartLifeFlight()) {
    // Nothing to fly (no template, no icon for it): the life lands at once.
    SetLife(Life() + 1);
    return;
  }
  SetLifeAnimation(lifeAnimation_ + 1);
}

MissionItemRooting* StageManager::StartLifeFlight() {
  // The icon it flies to; after a continue (no life left) there is none.
  const int slot = Life();
  if (slot < 0 || slot >= static_cast<int>(lifeImages.size())) return nullptr;
  engine::Object* icon = lifeImages[static_cast<size_t>(slot)].get();
  BlockContainer* container = BlockContainer::GetInstance();
  const engine::Template* recipe = container ? container->GetMissionRootObject() : nullptr;
  if (!icon || !recipe || !icon->Parent()) return nullptr;
  // Under the header, drawn before its icons' later siblings.
  engine::Object* flying = GetWorld().Instantiate(*recipe, icon->Parent());
  auto* flight = flying ? flying->GetComponent<MissionItemRooting>() : nullptr;
  if (!flight) {
    if (flying) GetWorld().Destroy(flying);
    return nullptr;
  }
  engine::Vec2 from = icon->WorldPosition().xy();
  if (PlayerManager* paddle = PlayerManager::GetInstance()) from = paddle->GetObject().WorldPosition().xy();
  SpriteManager* sprites = SpriteManager::GetInstance();
  flight->StartAnim(sprites ? sprites->GetLife() : std::string("art/life.svg"), from, icon->WorldPosition().xy(),
                    MissionItemRooting::kLife, 0, kLifeFlightTime);
  return flight;
}

void StageManager::BoosterLifeCheck() {
  if (isBoosterLife_) GetLifeAnimation();
  if (isBoosterLong_)
    if (PlayerManager* paddle = PlayerManager::GetInstance()) paddle->SetIsBoosterLong(true);
}

void StageManager::Start() { StartStage(); }

void StageManager::StartStage() {
  isItemable_ = false;
  isMoveAble_ = false;
  if (engine::Text* text = StageText.get()) text->SetText(std::to_string(StageStatus::StageNumber));
  ItemValueChange();

  // Read and check everything first: a stage that cannot start changes
  // nothing (the boosters stay armed).
  StageLoadResult loaded = ReadStage(StageStatus::StageNumber);
  BlockManager* board = BlockManager::GetInstance();
  if (!loaded.Ok() || !board) {
    engine::LogError(loaded.Ok() ? "Stage " + std::to_string(StageStatus::StageNumber) +
                                       " cannot start: the scene has no board (BlockManager)"
                                 : loaded.error);
    loadFailed_ = true;
    return;
  }

  // Each booster armed for this stage is taken from the player's stock.
  if (PlayerData* data = PlayerData::GetInstance())
    data->TakeBoosters(BoosterManager::isUseBoosterLife, BoosterManager::isUseBoosterLong,
                       BoosterManager::isUseBoosterThree_Ball);
  isBoosterLife_ = BoosterManager::isUseBoosterLife;
  isBoosterLong_ = BoosterManager::isUseBoosterLong;
  isBoosterThree_Ball_ = BoosterManager::isUseBoosterThree_Ball;
  BoosterManager::isUseBoosterLife = false;
  BoosterManager::isUseBoosterLong = false;
  BoosterManager::isUseBoosterThree_Ball = false;

  SetLife(1);
  SetCombo(0);
  SetGold(0);

  loadData_ = loaded.stage->data;
  board->CreateBlocks(loadData_.MapSize, loadData_.MissionData, loaded.stage->objects);
  StartSequence(DropTimer());
}

engine::Sequence StageManager::DropTimer() {
  while (true) {
    co_await engine::NextFrame();
    if (MoveAble() && dropItemTime_ > 0) dropItemTime_ -= GetWorld().GetTime().DeltaTime() * ItemableSpeed();
  }
}

}  // namespace game
