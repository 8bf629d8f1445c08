#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/sequence/Sequence.h"

namespace engine {

class Component;
using SequenceId = unsigned long long;

// Runs the timed sequences of every component. Owned by the world; the
// frame loop calls the passes at their places in the frame.
class Scheduler {
 public:
  ~Scheduler();

  SequenceId Start(Component* owner, Sequence sequence);
  void Stop(SequenceId id);
  void StopAllOf(const Component* owner);
  bool IsRunning(SequenceId id) const;
  int CountOf(const Component* owner) const;
  int Count() const;

  void SetFrame(long long frame) { frame_ = frame; }
  long long Frame() const { return frame_; }
  void SetStep(long long step) { step_ = step; }
  long long Step() const { return step_; }

  // After the frame updates: next-frame, timed and conditional waits.
  void RunUpdatePass(float gameDelta, float realDelta);
  // After drawing.
  void RunEndOfFramePass();
  // After each physics step.
  void RunPhysicsStepPass();

 private:
  struct Entry {
    SequenceId id = 0;
    const Component* owner = nullptr;
    // Held, not watched: a component marks its token gone when it goes, and
    // a pass reads that without taking a lock per sequence.
    std::shared_ptr<LifeToken> ownerToken;
    Sequence::Handle root;
    bool dead = false;
  };
  enum class Pass { Update, EndOfFrame, Physics };

  void RunPass(Pass pass, float gameDelta, float realDelta);
  // Resumes the innermost sequence of an entry; true when the entry ended.
  bool Resume(Entry& entry);
  static void DestroyChain(Sequence::Handle root);
  Entry* Find(SequenceId id);
  void Compact();

  std::vector<Entry> entries_;
  SequenceId nextId_ = 1;
  // Sequences now on the call stack (a sequence may start another), and
  // those of them that were stopped meanwhile: they are destroyed only once
  // they have suspended.
  std::vector<SequenceId> runningStack_;
  std::vector<SequenceId> stoppedWhileRunning_;
  bool IsOnStack(SequenceId id) const;
  bool WasStoppedWhileRunning(SequenceId id) const;
  long long frame_ = 0;
  long long step_ = 0;
  // Whether a pass may find a sequence to resume: one of its waits was left
  // by the last run, or began since (`seen` is the count it last saw).
  struct Watch {
    bool waiting = true;
    unsigned long long seen = 0;
    bool Idle(unsigned long long begun);
  };
  Watch physicsWatch_, endOfFrameWatch_;
};

}  // namespace engine
