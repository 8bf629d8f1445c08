/*
 * Takes the game from the start scene to the main scene. LoadScript waits a moment and opens the
 * loading scene, where LoadManager::Boot begins loading the main scene but holds it back while it
 * starts the services in a fixed order. After most steps it awaits Gauge, which hands the bar a
 * new target and resumes once the bar has climbed there, so the bar's pace also sets the pace of
 * the boot.
 */
#include "game/scenes/boot/LoadManager.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/render/Graphic.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/Log.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/SceneRecords.h"
#include "game/stage/CISpine.h"
#include "game/stage/DataContainer.h"

namespace game {

engine::Sequence LoadScript::Boot() {
  co_await engine::WaitSeconds(kDelay);
  GetWorld().Scenes().LoadScene(kLoadSceneName);
}

float LoadingBarController::Fill() const { return fill_; }

// Adds at most one step a frame and raises checking_ once the target is reached. For a target of
// 10 the fill goes 0.05, 0.10, and the flag goes up in that second frame; from 60 to 85 takes five
// steps.
engine::Sequence LoadingBarController::Climb() {
  // A hair of slack, so twenty steps of 0.05 count as full.
  constexpr float kSlack = 1e-4f;
  for (;;) {
    float target = static_cast<float>(persent_) / 100.0f;
    if (target > fill_ + kSlack) fill_ = std::min(1.0f, fill_ + kStep);
    if (target <= fill_ + kSlack) checking_ = true;
    if (engine::Image* image = _mImage.get()) image->SetFillAmount(fill_);
    co_await engine::EndOfFrame();
  }
}

// LoadManager copies this instance into its own member when it is constructed, so a service must
// be added before then to take part in that boot.
BootServices& BootServices::Installed() {
  static BootServices services;
  return services;
}

// An empty std::function throws when called, hence the test. The log entry for a service that ran
// is written after it returns.
void LoadManager::Call(const std::function<void()>& service, const char* name) {
  if (service) {
    service();
    log_.emplace_back(name);
  } else {
    log_.emplace_back(std::string("skip ") + name);
    engine::LogDebug("boot: ", name, " is not in this build");
  }
}

engine::Sequence LoadManager::Gauge(int target) {
  LoadingBarController* gauge = LoadingGauge.get();
  if (!gauge) co_return;
  // No await may come between these two calls: Climb could otherwise run with the old target,
  // already reached, and raise the flag again at once.
  gauge->Set_Checking(false);
  gauge->Set_Persent(target);
  // Reads the Ref afresh on each check instead of the local pointer, so a gauge that goes away
  // ends the wait.
  co_await engine::WaitUntil([this] { return !LoadingGauge || LoadingGauge->_Checking(); });
}

engine::Sequence LoadManager::Boot() {
  if (CISpine* logo = ciSpine.get()) {
    logo->SetLoadManager(this);
    logo->Init();
  }
  co_await engine::WaitSeconds(0.05f);

  engine::Device::SetSleepTimeout(-1);  // never sleep
  load_ = GetWorld().Scenes().LoadSceneAsync(kMainSceneName);
  // Keeps the main scene from taking over while the steps below still run; the last line of Boot
  // releases it.
  load_->allowSceneActivation = false;
  if (LoadingGauge) LoadingGauge->Set_Checking(false);
  co_await engine::EndOfFrame();

  Call(services.PurchaserInit, "Purchaser.Init");
  co_await Gauge(10);

  // IntroController::Start reads this flag to tell a fresh boot from a return to the scene, so it
  // must be set before the main scene is let in.
  LoadingImageManager::_isGameStart = true;
  LoadingImageManager::LoadingImageNumber = 100;
  Call(services.InitAds, "AdsManager.InitAds");
  if (DataContainer* data = DataContainer::GetInstance()) {
    data->InitData();
    log_.emplace_back("DataContainer.InitData");
  } else {
    log_.emplace_back("skip DataContainer.InitData");
  }
  co_await Gauge(30);

  if (PlayerData* player = PlayerData::GetInstance()) {
    player->LoadData();
    log_.emplace_back("PlayerData.LoadData");
  } else {
    log_.emplace_back("skip PlayerData.LoadData");
  }
  co_await Gauge(45);

  Call(services.FirebaseInit, "FirebaseManager.Init");
  engine::Device::SetTargetFrameRate(60);
  engine::Device::SetVSync(false);
  Call(services.LanguageInit, "LanguageManager.Init");
  co_await Gauge(60);

  Call(services.InitGPGS, "GpgsManager.InitGPGS");
  co_await Gauge(85);

  if (!engine::Device::IsNetworkReachable()) {
    log_.emplace_back("skip store catalogue: no network");
  } else if (!services.GetItems || !services.GetPackageItems) {
    log_.emplace_back("skip store catalogue: no store");
  } else {
    float waited = 0;
    for (;;) {
      bool all = true;
      // Each pass starts again at product 0 and stops at the first record that has not arrived;
      // both loops must finish for the catalogue to count as complete.
      for (int i = 0; i < kCoinProducts && all; ++i) all = services.GetItems(i);
      for (int j = 0; j < kPackages && all; ++j) all = services.GetPackageItems(j);
      if (all) {
        log_.emplace_back("store catalogue");
        break;
      }
      if (waited >= kCatalogueTimeLimit) {
        log_.emplace_back("store catalogue: time limit");
        engine::LogWarning("the store's catalogue did not arrive in ", kCatalogueTimeLimit, " s; going on");
        break;
      }
      co_await engine::NextFrame();
      // Unscaled time keeps the limit independent of the game's time scale.
      waited += GetWorld().GetTime().UnscaledDeltaTime();
    }
  }
  co_await Gauge(90);

  if (LoadingGauge) LoadingGauge->Set_Checking(false);
  log_.emplace_back("MainScene");
  load_->allowSceneActivation = true;
}

}  // namespace game
