#pragma once

#include <cstddef>
#include <deque>
#include <optional>

namespace game {

// Undo and redo over whole states: every change records the state after it.
// The oldest steps go once `limit` states are kept, so a long session cannot
// eat the machine's memory.
template <typename State>
class EditorHistory {
 public:
  explicit EditorHistory(size_t limit = 20000) : limit_(limit < 1 ? 1 : limit) {}

  // Forgets every step; `state` is where undo stops.
  void Reset(const State& state) {
    states_.clear();
    states_.push_back(state);
    cursor_ = 0;
  }
  // A change made `state`; the steps that were undone are gone.
  void Record(const State& state) {
    if (!states_.empty() && states_[cursor_] == state) return;
    states_.erase(states_.begin() + static_cast<std::ptrdiff_t>(cursor_) + (states_.empty() ? 0 : 1), states_.end());
    states_.push_back(state);
    if (states_.size() > limit_) states_.pop_front();
    cursor_ = states_.size() - 1;
  }
  bool CanUndo() const { return cursor_ > 0; }
  bool CanRedo() const { return cursor_ + 1 < states_.size(); }
  std::optional<State> Undo() {
    if (!CanUndo()) return std::nullopt;
    return states_[--cursor_];
  }
  std::optional<State> Redo() {
    if (!CanRedo()) return std::nullopt;
    return states_[++cursor_];
  }
  size_t Size() const { return states_.size(); }

 private:
  size_t limit_;
  std::deque<State> states_;
  size_t cursor_ = 0;
};

}  // namespace game
