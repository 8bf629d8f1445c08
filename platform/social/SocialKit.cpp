/*
 * Plays the part of a social kit by keeping a few flags and logging each event with a time. Init
 * must finish before ActivateApp counts anything; it posts its work to kit::Answers, and the
 * answer checks the network and sets the initialized flag. All state sits in one static object
 * that Reset replaces.
 */
#include "platform/social/SocialKit.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/device/Device.h"
#include "engine/util/DataFolder.h"
#include "engine/util/Log.h"
#include "platform/kit/Answers.h"

namespace platform::social {
namespace {

struct KitState {
  bool initialized = false;
  bool starting = false;
  int activations = 0;
};

KitState& Kit() {
  static KitState state;
  return state;
}

void Write(const std::string& what) {
  engine::LogInfo("social: ", what);
  std::string path = SocialKit::LogPath();
  // Without a data folder the event goes to the engine's log alone.
  if (path.empty()) return;
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  char stamp[32];
  // gmtime gives UTC, which the Z states; the 20 characters and their end fit the buffer.
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&now));
  std::ofstream(path, std::ios::app) << stamp << " " << what << "\n";
}

}  // namespace

bool SocialKit::IsInitialized() { return Kit().initialized; }

void SocialKit::Init(std::function<void()> onInitComplete) {
  kit::Answers::EnsurePump();
  if (Kit().starting) return;
  // Raised before the post so that a second call in between starts nothing; the answer lowers it
  // first, so a start that failed offline can be tried again.
  Kit().starting = true;
  kit::Answers::Post([done = std::move(onInitComplete)] {
    Kit().starting = false;
    if (!engine::Device::IsNetworkReachable()) {
      Write("init failed: no network");
      return;
    }
    Kit().initialized = true;
    Write("init");
    if (done) done();
  });
}

void SocialKit::ActivateApp() {
  // An early activation is dropped with a warning, neither counted nor kept for later.
  if (!Kit().initialized) {
    engine::LogWarning("social: activation before the kit has started");
    return;
  }
  ++Kit().activations;
  Write("activate app");
}

int SocialKit::Activations() { return Kit().activations; }

std::string SocialKit::LogPath() {
  const std::string& folder = engine::DataFolder::Get();
  return folder.empty() ? std::string() : (std::filesystem::path(folder) / kLogName).string();
}

void SocialKit::Reset() { Kit() = KitState{}; }

}  // namespace platform::social
