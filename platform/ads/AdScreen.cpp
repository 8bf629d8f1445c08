/*
 * Finds or builds the overlay object of a world and hands each frame's unscaled time to the
 * advertisement units registered on it. A unit adds itself when it first needs the overlay and
 * takes itself out when destroyed, so units_ holds plain pointers it does not own. When the
 * overlay goes, its units are told to forget it.
 */
#include "platform/ads/AdScreen.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Canvas.h"
#include "platform/ads/AdUnit.h"

namespace platform::ads {

AdScreen* AdScreen::Of(engine::World& world, bool create) {
  for (engine::Object* root : world.Roots()) {
    if (root->IsDestroyed() || root->Name() != kObjectName) continue;
    if (auto* screen = root->GetComponent<AdScreen>()) return screen;
  }
  if (!create) return nullptr;
  engine::Object* root = world.CreateObject(kObjectName);
  root->SetDontDestroyOnLoad(true);
  engine::MakeScreenCanvas(*root, AdKit::kSortingOrder);
  return root->AddComponent<AdScreen>();
}

FullScreenAd* AdScreen::InFront() {
  engine::World* world = engine::World::Current();
  AdScreen* screen = world ? Of(*world, false) : nullptr;
  if (!screen) return nullptr;
  for (auto it = screen->units_.rbegin(); it != screen->units_.rend(); ++it)
    if (auto* ad = dynamic_cast<FullScreenAd*>(*it); ad && ad->IsShowing()) return ad;
  return nullptr;
}

void AdScreen::Add(AdUnit* unit) {
  if (!Holds(unit)) units_.push_back(unit);
}

void AdScreen::Remove(AdUnit* unit) {
  units_.erase(std::remove(units_.begin(), units_.end(), unit), units_.end());
}

bool AdScreen::Holds(const AdUnit* unit) const {
  return std::find(units_.begin(), units_.end(), unit) != units_.end();
}

void AdScreen::Update() {
  // Advertisements keep their own time: a paused or slowed game does not
  // stretch a fetch or a video.
  float seconds = GetWorld().GetTime().UnscaledDeltaTime();
  // Ticks run handlers that may destroy or add units, so the loop walks a copy and Holds compares
  // addresses before a pointer is followed.
  std::vector<AdUnit*> now = units_;
  for (AdUnit* unit : now)
    if (Holds(unit)) unit->Tick(seconds);
}

void AdScreen::OnDestroy() {
  for (AdUnit* unit : units_) unit->Forget();
  units_.clear();
}

}  // namespace platform::ads
