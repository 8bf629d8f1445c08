#include "platform/store/StoreScreen.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Canvas.h"
#include "platform/store/StoreKit.h"

namespace platform::store {

StoreScreen* StoreScreen::Of(engine::World& world, bool create) {
  for (engine::Object* root : world.Roots()) {
    if (root->IsDestroyed() || root->Name() != kObjectName) continue;
    if (auto* screen = root->GetComponent<StoreScreen>()) return screen;
  }
  if (!create) return nullptr;
  engine::Object* root = world.CreateObject(kObjectName);
  root->SetDontDestroyOnLoad(true);
  engine::MakeScreenCanvas(*root, StoreKit::kSortingOrder);
  return root->AddComponent<StoreScreen>();
}

void StoreScreen::Add(StoreClient* client) {
  if (!Holds(client)) clients_.push_back(client);
}

void StoreScreen::Remove(StoreClient* client) {
  clients_.erase(std::remove(clients_.begin(), clients_.end(), client), clients_.end());
}

bool StoreScreen::Holds(const StoreClient* client) const {
  return std::find(clients_.begin(), clients_.end(), client) != clients_.end();
}

void StoreScreen::Update() {
  // The store keeps its own time: a paused or slowed game does not stretch
  // its answers.
  float seconds = GetWorld().GetTime().UnscaledDeltaTime();
  // The back key belongs to an open sheet, not to the game under it.
  const bool back = StoreKit::SheetShowing() && GetWorld().Events().TakeBackPresses() > 0;
  std::vector<StoreClient*> now = clients_;
  for (StoreClient* client : now) {
    if (!Holds(client)) continue;
    if (back) client->PressBack();
    if (Holds(client)) client->Tick(seconds);
  }
}

void StoreScreen::OnDestroy() {
  for (StoreClient* client : clients_) client->Forget();
  clients_.clear();
}

}  // namespace platform::store
