#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace testsupport {

// Lines written by the components under test, in the order they happened.
class Journal {
 public:
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  const std::vector<std::string>& Lines() const { return lines_; }
  // The lines so far, leaving the journal empty.
  std::vector<std::string> Take();
  // Lines that contain `part`, in order.
  std::vector<std::string> With(const std::string& part) const;
  int Count(const std::string& line) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
};

// A component that writes "<tag>.<Hook>" for every lifecycle call and then
// runs the matching action, if any, so a test can act from inside a hook.
class Probe : public engine::Component {
 public:
  using Action = std::function<void(Probe&)>;

  Probe(Journal& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

  const std::string& Tag() const { return tag_; }

  Action onAwake, onEnable, onStart, onFixedUpdate, onUpdate, onLateUpdate, onDisable, onDestroy;

 protected:
  void Awake() override { Note("Awake", onAwake); }
  void OnEnable() override { Note("OnEnable", onEnable); }
  void Start() override { Note("Start", onStart); }
  void FixedUpdate() override { Note("FixedUpdate", onFixedUpdate); }
  void Update() override { Note("Update", onUpdate); }
  void LateUpdate() override { Note("LateUpdate", onLateUpdate); }
  void OnDisable() override { Note("OnDisable", onDisable); }
  void OnDestroy() override { Note("OnDestroy", onDestroy); }

 private:
  void Note(const char* hook, const Action& action) {
    journal_.Add(tag_ + "." + hook);
    if (action) action(*this);
  }

  Journal& journal_;
  std::string tag_;
};

}  // namespace testsupport
