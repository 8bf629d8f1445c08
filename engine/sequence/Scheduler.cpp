#include "engine/sequence/Scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/util/Log.h"

namespace engine {
namespace {
// A wait counts as over when what is left is below this: summing 1/60 thirty
// times in floats lands a hair above 0, and that must not cost a frame.
constexpr float kTimeSlack = 1e-5f;
Scheduler* activeScheduler = nullptr;
// Waits for a physics step and for the end of a frame begun so far, in any
// scheduler of the process.
unsigned long long physicsWaitsBegun = 0;
unsigned long long endOfFrameWaitsBegun = 0;
}  // namespace

long long SequenceFrameCounter() { return activeScheduler ? activeScheduler->Frame() : 0; }
long long SequenceStepCounter() { return activeScheduler ? activeScheduler->Step() : 0; }

void NoteWaitBegun(WaitKind kind) {
  if (kind == WaitKind::PhysicsStep)
    ++physicsWaitsBegun;
  else if (kind == WaitKind::EndOfFrame)
    ++endOfFrameWaitsBegun;
}

void Sequence::promise_type::unhandled_exception() {
  LogError("a timed sequence ended with an exception");
  throw;
}

void Sequence::await_suspend(Handle awaiting) noexcept {
  Handle child = Release();
  awaiting.promise().child = child;
  child.promise().parent = awaiting;
}

Scheduler::~Scheduler() {
  for (auto& e : entries_)
    if (!e.dead) DestroyChain(e.root);
  if (activeScheduler == this) activeScheduler = nullptr;
}

void Scheduler::DestroyChain(Sequence::Handle root) {
  std::vector<Sequence::Handle> chain;
  for (auto h = root; h; h = h.promise().child) chain.push_back(h);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) it->destroy();
}

SequenceId Scheduler::Start(Component* owner, Sequence sequence) {
  if (!sequence.Valid()) return 0;
  activeScheduler = this;
  Entry entry;
  entry.id = nextId_++;
  entry.owner = owner;
  if (owner) entry.ownerToken = owner->Token();
  entry.root = sequence.Release();
  entries_.push_back(entry);
  SequenceId id = entry.id;
  // Run the first part at once; the entry may move while it runs.
  Entry copy = entries_.back();
  bool ended = Resume(copy);
  if (Entry* e = Find(id)) {
    if (ended) e->dead = true;
  }
  return id;
}

Scheduler::Entry* Scheduler::Find(SequenceId id) {
  for (auto& e : entries_)
    if (e.id == id && !e.dead) return &e;
  return nullptr;
}

void Scheduler::Stop(SequenceId id) {
  if (id == 0) return;
  if (IsOnStack(id)) {
    stoppedWhileRunning_.push_back(id);
    return;
  }
  if (Entry* e = Find(id)) {
    e->dead = true;
    DestroyChain(e->root);
    e->root = {};
  }
}

void Scheduler::StopAllOf(const Component* owner) {
  std::vector<SequenceId> ids;
  for (auto& e : entries_)
    if (!e.dead && e.owner == owner) ids.push_back(e.id);
  for (auto id : ids) Stop(id);
}

bool Scheduler::IsRunning(SequenceId id) const {
  for (auto& e : entries_)
    if (e.id == id) return !e.dead;
  return false;
}

int Scheduler::CountOf(const Component* owner) const {
  int n = 0;
  for (auto& e : entries_)
    if (!e.dead && e.owner == owner) ++n;
  return n;
}

int Scheduler::Count() const {
  int n = 0;
  for (auto& e : entries_)
    if (!e.dead) ++n;
  return n;
}

bool Scheduler::Resume(Entry& entry) {
  runningStack_.push_back(entry.id);

  auto leaf = entry.root;
  while (leaf.promise().child) leaf = leaf.promise().child;
  leaf.promise().wait = WaitState{};
  leaf.resume();
  bool ended = false;
  for (;;) {
    // A freshly awaited child runs up to its first wait before control
    // comes back here.
    while (!leaf.done() && leaf.promise().child) {
      leaf = leaf.promise().child;
      if (leaf.promise().wait.kind == WaitKind::None && !leaf.done()) leaf.resume();
    }
    if (!leaf.done() || WasStoppedWhileRunning(entry.id)) break;
    auto parent = leaf.promise().parent;
    leaf.destroy();
    if (!parent) {
      ended = true;
      break;
    }
    parent.promise().child = {};
    leaf = parent;
    leaf.resume();
  }

  if (Entry* e = Find(entry.id)) {
    if (ended) {
      e->dead = true;
      e->root = {};
    } else if (WasStoppedWhileRunning(entry.id)) {
      e->dead = true;
      DestroyChain(e->root);
      e->root = {};
      ended = true;
    }
  }
  runningStack_.pop_back();
  stoppedWhileRunning_.erase(std::remove(stoppedWhileRunning_.begin(), stoppedWhileRunning_.end(), entry.id),
                             stoppedWhileRunning_.end());
  return ended;
}

bool Scheduler::Watch::Idle(unsigned long long begun) {
  if (!waiting && seen == begun) return true;
  seen = begun;
  waiting = false;  // the pass finds out again
  return false;
}

void Scheduler::RunPass(Pass pass, float gameDelta, float realDelta) {
  // Most steps and frames nothing waits for these two passes: when no wait
  // of that kind was left by the last pass and none began since, there is
  // nothing to resume. Sequences of gone owners are then dropped by the
  // update pass instead.
  if (pass == Pass::Physics && physicsWatch_.Idle(physicsWaitsBegun)) return;
  if (pass == Pass::EndOfFrame && endOfFrameWatch_.Idle(endOfFrameWaitsBegun)) return;
  activeScheduler = this;
  std::vector<SequenceId> ready;
  // A condition may start or stop sequences while it is checked, so walk by
  // index and hold no reference across the call; sequences started meanwhile
  // wait for the next pass.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = entries_[i];
    const SequenceId id = e.id;
    if (e.dead) continue;
    if (e.owner && (!e.ownerToken || e.ownerToken->gone)) {
      e.dead = true;
      DestroyChain(e.root);
      e.root = {};
      continue;
    }
    auto leaf = e.root;
    while (leaf.promise().child) leaf = leaf.promise().child;
    WaitState& w = leaf.promise().wait;
    bool go = false;
    switch (pass) {
      case Pass::Update:
        if (frame_ <= w.sinceFrame) break;
        switch (w.kind) {
          case WaitKind::NextFrame:
            go = true;
            break;
          case WaitKind::GameSeconds:
            w.remaining -= gameDelta;
            go = w.remaining <= kTimeSlack;
            break;
          case WaitKind::RealSeconds:
            w.remaining -= realDelta;
            go = w.remaining <= kTimeSlack;
            break;
          case WaitKind::Until:
            if (w.until) {
              // A copy: the check may end this very sequence and free its wait.
              std::function<bool()> check = w.until;
              go = check();
            } else {
              go = true;
            }
            break;
          default:
            break;
        }
        break;
      case Pass::EndOfFrame:
        go = w.kind == WaitKind::EndOfFrame;
        endOfFrameWatch_.waiting |= go;
        break;
      case Pass::Physics:
        go = w.kind == WaitKind::PhysicsStep && step_ > w.sinceStep;
        physicsWatch_.waiting |= w.kind == WaitKind::PhysicsStep;
        break;
    }
    if (go) ready.push_back(id);
  }
  for (auto id : ready) {
    Entry* e = Find(id);
    if (!e) continue;
    if (e->owner && (!e->ownerToken || e->ownerToken->gone)) continue;
    Entry copy = *e;
    Resume(copy);
  }
  Compact();
}

void Scheduler::RunUpdatePass(float gameDelta, float realDelta) {
  RunPass(Pass::Update, gameDelta, realDelta);
}
void Scheduler::RunEndOfFramePass() { RunPass(Pass::EndOfFrame, 0, 0); }
void Scheduler::RunPhysicsStepPass() { RunPass(Pass::Physics, 0, 0); }

bool Scheduler::IsOnStack(SequenceId id) const {
  return std::find(runningStack_.begin(), runningStack_.end(), id) != runningStack_.end();
}

bool Scheduler::WasStoppedWhileRunning(SequenceId id) const {
  return std::find(stoppedWhileRunning_.begin(), stoppedWhileRunning_.end(), id) !=
         stoppedWhileRunning_.end();
}

void Scheduler::Compact() {
  if (!runningStack_.empty()) return;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.dead; }),
                 entries_.end());
}

}  // namespace engine
