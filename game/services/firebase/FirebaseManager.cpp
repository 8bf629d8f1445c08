#include "game/services/firebase/FirebaseManager.h"

#include "engine/core/World.h"
#include "engine/util/Log.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/boot/LoadManager.h"
#include "platform/analytics/Analytics.h"

namespace game {

using platform::analytics::Analytics;
using platform::analytics::DependencyStatus;
using platform::push::PushMessages;

FirebaseManager* FirebaseManager::Create(engine::World& world) {
  engine::Object* holder = world.CreateObject("FirebaseManager");
  holder->SetDontDestroyOnLoad(true);
  auto* manager = holder->AddComponent<FirebaseManager>();
  BootServices::Installed().FirebaseInit = [] {
    if (FirebaseManager* firebase = FirebaseManager::GetInstance()) firebase->Init();
  };
  return manager;
}

void FirebaseManager::Init() {
  if (started_) return;
  started_ = true;
  // The inbox of this data folder, fixed before the service's thread runs.
  PushMessages::SetInbox(PushMessages::Inbox());
  Analytics::CheckAndFixDependencies([](DependencyStatus status) {
    // On the service's thread: no game state here.
    if (status == DependencyStatus::Available) {
      Analytics::LogEvent(Analytics::kLoginEvent);
      PushMessages::Subscribe(&FirebaseManager::OnTokenReceived, &FirebaseManager::OnMessageReceived);
    } else {
      engine::LogError("Could not resolve all analytics dependencies: ", platform::analytics::StatusName(status));
    }
  });
}

void FirebaseManager::OnTokenReceived(const std::string&, const std::string&) {
  engine::LogInfo("Received Registration Token");
}

void FirebaseManager::OnMessageReceived(const std::string& sender, const platform::push::Message& e) {
  engine::LogInfo("Received a new message from: ", sender);
  if (e.notification) {
    engine::LogInfo("title: ", e.notification->title);
    engine::LogInfo("body: ", e.notification->body);
  }
  if (!sender.empty()) engine::LogInfo("from: ", sender);
  if (!e.data.empty()) {
    std::string lines = "data:";
    for (const auto& [key, value] : e.data) lines += "\n  " + key + ": " + value;
    engine::LogInfo(lines);
  }
}

void FirebaseManager::LogStageEvent(const std::string& name, int stageNumber) {
  Analytics::LogEvent(name, {{"StageNumber", std::to_string(stageNumber)}});
}

void FirebaseManager::Update() {
  // Messages come only while the player's push switch is on.
  if (PlayerData* data = PlayerData::GetInstance()) PushMessages::SetReceiving(data->IsPush());
}

void FirebaseManager::OnDestroy() {
  // The end of the run: the dependency answer is awaited (it may still
  // subscribe), the last batch goes, then the push thread stops.
  Analytics::Shutdown();
  if (started_) PushMessages::Reset();
}

}  // namespace game
