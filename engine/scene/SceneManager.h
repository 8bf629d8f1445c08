#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

// A background load: the scene is prepared while frames go on, and is
// switched to only once activation is allowed.
struct SceneLoad {
  std::string sceneName;
  float progress = 0;  // climbs to 0.9 while held back, 1 when done
  bool allowSceneActivation = true;
  bool isDone = false;
};

// Scenes by name, each with the builder that creates its objects.
class SceneManager {
 public:
  using Builder = std::function<void(World&)>;

  explicit SceneManager(World& world) : world_(world) {}

  void Register(const std::string& name, Builder builder);
  bool Has(const std::string& name) const { return builders_.count(name) > 0; }
  std::vector<std::string> Names() const;

  // Replaces the current scene at the end of this frame: its objects are
  // destroyed (those marked to survive stay) and the new ones built.
  bool LoadScene(const std::string& name);
  // Builds the scene now; for start-up and tests.
  bool LoadSceneNow(const std::string& name);
  std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);

  const std::string& ActiveSceneName() const { return active_; }
  // Called after a scene has been built.
  void OnSceneLoaded(std::function<void(const std::string&)> listener) {
    listeners_.push_back(std::move(listener));
  }

  // Frame loop: advances background loads and performs due switches.
  void ProcessLoads();

 private:
  void Switch(const std::string& name);

  World& world_;
  std::map<std::string, Builder> builders_;
  std::string active_;
  std::string pending_;
  std::vector<std::shared_ptr<SceneLoad>> loads_;
  std::vector<std::function<void(const std::string&)>> listeners_;
};

}  // namespace engine
