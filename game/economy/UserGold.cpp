#include "game/economy/UserGold.h"

#include <string>

#include "engine/core/World.h"
#include "engine/render/Graphic.h"
#include "game/progress/PlayerData.h"

namespace game {

void UserGold::Start() {
  if (PlayerData* data = PlayerData::GetInstance()) {
    MyGold = data->Gold();
    Show();
  }
}

void UserGold::Show() {
  if (UserGoldText) UserGoldText->SetText(std::to_string(MyGold));
}

bool UserGold::IsCounting() const { return count_ != 0 && GetWorld().Sequences().IsRunning(count_); }

void UserGold::StopCount() {
  if (count_ != 0) StopSequence(count_);
  count_ = 0;
}

void UserGold::Goldsynchronization() {
  PlayerData* data = PlayerData::GetInstance();
  if (!data || !GetObject().ActiveInHierarchy()) return;
  StopCount();
  count_ = StartSequence(Count(data->Gold()));
}

engine::Sequence UserGold::Count(int target) {
  // The difference is fixed at the start: every frame moves the same share
  // of it, so any count takes about the same time.
  const int difference = target - MyGold;
  const bool gain = difference >= 0;
  int remaining = difference;
  while (true) {
    co_await engine::NextFrame();
    float share = GetWorld().GetTime().DeltaTime() * static_cast<float>(difference) / kCountTime;
    int step = static_cast<int>(share);
    if (step == 0) step = gain ? 1 : -1;
    MyGold += step;
    remaining -= step;
    Show();
    if (gain ? remaining < 0 : remaining > 0) break;
  }
  // Settle on the stored total, which a later payment may have moved.
  PlayerData* data = PlayerData::GetInstance();
  MyGold = data ? data->Gold() : target;
  Show();
  count_ = 0;
}

void UserGold::GoldFixed() {
  PlayerData* data = PlayerData::GetInstance();
  if (!data) return;
  StopCount();
  MyGold = data->Gold();
  Show();
}

void UserGold::GetRewardGold(int num) {
  MyGold -= num;
  Show();
}

void UserGold::SetRewardGold(int num) {
  MyGold = num;
  Show();
}

}  // namespace game
