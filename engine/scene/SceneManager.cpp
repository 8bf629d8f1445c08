/*
 * Maps scene names to builders and replaces the world's objects with what a builder creates.
 * LoadScene and LoadSceneAsync only queue work that ProcessLoads carries out, while LoadSceneNow
 * switches within the call; all three check the name before it can reach Switch.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/util/Log.h"

namespace engine {
namespace {
// How much of a background load is done per frame before it waits for
// activation; our builders are quick, so this only paces the gauge.
constexpr float kLoadProgressPerFrame = 0.3f;
constexpr float kHeldProgress = 0.9f;
}  // namespace

void SceneManager::Register(const std::string& name, Builder builder) {
  builders_[name] = std::move(builder);
}

std::vector<std::string> SceneManager::Names() const {
  std::vector<std::string> out;
  for (auto& [name, builder] : builders_) out.push_back(name);
  return out;
}

bool SceneManager::LoadScene(const std::string& name) {
  if (!Has(name)) {
    LogError("no scene named \"", name, "\"");
    return false;
  }
  pending_ = name;
  return true;
}

bool SceneManager::LoadSceneNow(const std::string& name) {
  if (!Has(name)) {
    LogError("no scene named \"", name, "\"");
    return false;
  }
  Switch(name);
  return true;
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(const std::string& name) {
  auto load = std::make_shared<SceneLoad>();
  load->sceneName = name;
  if (!Has(name)) {
    LogError("no scene named \"", name, "\"");
    // Reported as done and never queued, so a caller polling isDone does not wait forever on an
    // unknown name.
    load->isDone = true;
    load->progress = 1;
    return load;
  }
  loads_.push_back(load);
  return load;
}

void SceneManager::ProcessLoads() {
  if (!pending_.empty()) {
    // Copied and cleared first, so that a LoadScene made by the builder or a listener is kept for
    // the next call.
    std::string name = pending_;
    pending_.clear();
    Switch(name);
  }
  for (auto& load : loads_) {
    if (load->isDone) continue;
    // Reaches 0.3, 0.6, then 0.9 on the third call, which also switches if activation is allowed;
    // otherwise the load is held at 0.9 and tested again on later calls.
    load->progress = std::min(kHeldProgress, load->progress + kLoadProgressPerFrame);
    if (load->progress >= kHeldProgress && load->allowSceneActivation) {
      Switch(load->sceneName);
      load->progress = 1;
      load->isDone = true;
      // Later loads belonged to the scene that was just replaced.
      break;
    }
  }
  loads_.erase(std::remove_if(loads_.begin(), loads_.end(), [](auto& l) { return l->isDone; }), loads_.end());
}

void SceneManager::Switch(const std::string& name) {
  auto roots = world_.Roots();
  for (Object* root : roots)
    if (!root->DontDestroyOnLoad()) world_.Destroy(root);
  world_.FlushDestroyed();
  active_ = name;
  world_.BeginBatch();
  // operator[] would insert an empty builder for an unknown name, and calling that throws, so
  // callers check Has first.
  builders_[name](world_);
  world_.EndBatch();
  for (auto& listener : listeners_) listener(name);
}

}  // namespace engine
