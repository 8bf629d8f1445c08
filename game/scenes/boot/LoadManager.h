#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/sequence/Sequence.h"
#include "game/scenes/Singleton.h"

namespace engine {
class Image;
struct SceneLoad;
}  // namespace engine

namespace game {

class CISpine;

inline constexpr const char* kStartSceneName = "StartScene";
inline constexpr const char* kLoadSceneName = "LoadScene";
inline constexpr const char* kMainSceneName = "MainScene";

// The start scene's bootstrap: after a moment, the loading scene.
class LoadScript : public engine::Component {
 public:
  static constexpr float kDelay = 0.1f;

 protected:
  void Start() override { StartSequence(Boot()); }

 private:
  engine::Sequence Boot();
};

// The boot gauge: climbs 0.05 a frame toward its target and never falls.
class LoadingBarController : public engine::Component {
 public:
  static constexpr float kStep = 0.05f;

  engine::Ref<engine::Image> _mImage;

  int _Persent() const { return persent_; }
  void Set_Persent(int v) { persent_ = v; }
  bool _Checking() const { return checking_; }
  void Set_Checking(bool v) { checking_ = v; }
  float Fill() const;

 protected:
  void Awake() override { StartSequence(Climb()); }

 private:
  engine::Sequence Climb();
  int persent_ = 0;
  bool checking_ = false;
  float fill_ = 0;
};

// The services the boot loader starts. Each is empty while its service is
// not part of the build, and the loader then skips its step.
struct BootServices {
  std::function<void()> PurchaserInit;
  std::function<void()> InitAds;
  std::function<void()> FirebaseInit;
  std::function<void()> LanguageInit;
  std::function<void()> InitGPGS;
  // Whether the store has the record of coin product i / package j yet.
  std::function<bool(int)> GetItems;
  std::function<bool(int)> GetPackageItems;

  // What the build offers; later services add themselves here.
  static BootServices& Installed();
};

// The boot loader of "LoadScene": starts the services one gauge step at a
// time while "MainScene" loads behind, then lets it in.
class LoadManager : public engine::Component {
 public:
  static constexpr int kCoinProducts = 7;
  static constexpr int kPackages = 3;
  // A store that never answers holds the boot at most this long.
  static constexpr float kCatalogueTimeLimit = 10.0f;

  engine::Ref<LoadingBarController> LoadingGauge;
  // The maker's logo, started as the boot begins.
  engine::Ref<CISpine> ciSpine;
  float SceneTransTime = 1.0f;
  BootServices services = BootServices::Installed();

  // The boot steps as they ran ("PlayerData.LoadData", "skip FirebaseManager.Init", ...).
  const std::vector<std::string>& BootLog() const { return log_; }
  const std::shared_ptr<engine::SceneLoad>& MainLoad() const { return load_; }

 protected:
  void Start() override { StartSequence(Boot()); }

 private:
  engine::Sequence Boot();
  engine::Sequence Gauge(int target);
  void Call(const std::function<void()>& service, const char* name);

  std::vector<std::string> log_;
  std::shared_ptr<engine::SceneLoad> load_;
};

}  // namespace game
