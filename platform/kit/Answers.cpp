/*
 * Keeps callbacks in one locked, process-wide list until their delay has run out, then calls them.
 * Posting only stores an answer; the pump component takes each frame's time off every delay and
 * runs what has come due, so a world needs EnsurePump before answers arrive by themselves.
 */
#include "platform/kit/Answers.h"

#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/World.h"

namespace platform::kit {
namespace {

struct Waiting {
  float left;
  std::function<void()> answer;
};

struct Queue {
  std::mutex lock;
  std::vector<Waiting> items;  // guarded by lock
  float delay = Answers::kDefaultDelay;
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

}  // namespace

// Empty functions are dropped here, so Pump can call each one unchecked. Even a delay of zero
// waits for the next Pump.
void Answers::Post(std::function<void()> answer, float delay) {
  if (!answer) return;
  Queue& q = TheQueue();
  std::lock_guard<std::mutex> guard(q.lock);
  q.items.push_back({delay < 0 ? 0 : delay, std::move(answer)});
}

// An answer posted with 0.3 stays after Pump(0.2) and runs in the next Pump(0.2). One posted by a
// running answer waits for a later call.
void Answers::Pump(float seconds) {
  Queue& q = TheQueue();
  std::vector<std::function<void()>> due;
  {
    std::lock_guard<std::mutex> guard(q.lock);
    std::vector<Waiting> later;
    for (Waiting& p : q.items) {
      p.left -= seconds;
      if (p.left <= 0)
        due.push_back(std::move(p.answer));
      else
        later.push_back(std::move(p));
    }
    q.items = std::move(later);
  }
  // Outside the lock: an answer may ask again.
  for (auto& answer : due) answer();
}

size_t Answers::Pending() {
  Queue& q = TheQueue();
  std::lock_guard<std::mutex> guard(q.lock);
  return q.items.size();
}

float Answers::Delay() {
  Queue& q = TheQueue();
  std::lock_guard<std::mutex> guard(q.lock);
  return q.delay;
}

void Answers::SetDelay(float seconds) {
  Queue& q = TheQueue();
  std::lock_guard<std::mutex> guard(q.lock);
  q.delay = seconds < 0 ? 0 : seconds;
}

void Answers::Reset() {
  Queue& q = TheQueue();
  std::lock_guard<std::mutex> guard(q.lock);
  q.items.clear();
  q.delay = kDefaultDelay;
}

// Looks for the component, not the object's name, so repeated calls leave a single pump.
void Answers::EnsurePump(engine::World& world) {
  for (engine::Object* root : world.Roots())
    if (!root->IsDestroyed() && root->GetComponent<AnswerPump>()) return;
  engine::Object* root = world.CreateObject(AnswerPump::kObjectName);
  root->SetDontDestroyOnLoad(true);
  root->AddComponent<AnswerPump>();
}

void Answers::EnsurePump() {
  if (engine::World* world = engine::World::Current()) EnsurePump(*world);
}

void AnswerPump::Update() { Answers::Pump(GetWorld().GetTime().UnscaledDeltaTime()); }

}  // namespace platform::kit
