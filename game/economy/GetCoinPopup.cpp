/*
 * Runs the coin-gain popup from its first frame to its removal. AnimationStart fills in the
 * amount, lists the popup's counter with the manager, and fires the triggers of the popup and its
 * burst. From then on the animation leads: its events set the old total, start the counting and
 * close the popup. The coins must already be credited when the show starts, since the old total is
 * found by subtraction.
 */
#include "game/economy/GetCoinPopup.h"

#include "engine/core/World.h"
#include "engine/render/Graphic.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/SoundManager.h"

namespace game {

PopupManager* GetCoinPopup::ParentManager() const {
  engine::Object* parent = GetObject().Parent();
  return parent ? parent->GetComponent<PopupManager>() : nullptr;
}

void GetCoinPopup::Start() {
  // A caller may have run AnimationStart directly before this; the show must not begin twice.
  if (started_) return;
  PopupManager* manager = ParentManager();
  AnimationStart(manager ? manager->CoinGainValue() : RewardCoinValue);
}

void GetCoinPopup::AnimationStart(int value) {
  started_ = true;
  if (SoundManager* sound = SoundManager::GetInstance()) sound->Play(sound->RouletteBravo);
  RewardCoinValue = value;
  if (goldText) goldText->SetText("+" + std::to_string(value));
  PopupManager* manager = ParentManager();
  // Listed here so that GoldRefresh reaches this counter too; End takes it off again.
  if (gold && manager) manager->GoldAdd(gold.get());
  // The show runs with or without a counter, so the popup always ends.
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger("Next_Me");
  if (GetCoin_BeforePopup) {
    engine::Object* holder = manager ? manager->GetObject().Parent() : GetObject().Parent();
    engine::Object* effect = GetWorld().Instantiate(GetCoin_BeforePopup, holder);
    if (effect)
      if (auto* animator = effect->GetComponent<engine::Animator>()) animator->SetTrigger("Normal");
  }
  if (moveObject) moveObject->SetActive(false);
}

void GetCoinPopup::GoldSetting() {
  PlayerData* data = PlayerData::GetInstance();
  // With 500 coins after a gift of 100, the counter begins at 400.
  if (gold && data) gold->SetRewardGold(data->Gold() - RewardCoinValue);
}

void GetCoinPopup::GoldRefrash() {
  if (PopupManager* manager = ParentManager()) manager->GoldRefresh();
  if (SoundManager* sound = SoundManager::GetInstance()) sound->Play(sound->GetCoin);
}

// Unlists the counter and stops its running count before the object goes away, so the manager is
// not left with a counter of a closed popup.
void GetCoinPopup::End() {
  if (!gold) return;
  engine::Object* holder = GetWorld().FindObject("PopupManager");
  if (PopupManager* manager = holder ? holder->GetComponent<PopupManager>() : nullptr)
    manager->GoldRemove(gold.get());
  gold->StopAllSequences();
}

void GetCoinPopup::EndAnimation() {
  End();
  if (!GetObject().IsDestroyed()) GetWorld().Destroy(&GetObject());
}

void GetCoinPopup::OnAnimationEvent(const std::string& name) {
  if (name == "GoldSetting") GoldSetting();
  if (name == "GoldRefrash") GoldRefrash();
  if (name == "EndAnimation") EndAnimation();
}

}  // namespace game
