#pragma once

// Work that an outside kit does on a thread of its own. The desktop runs it
// on a std::thread. A browser page has no threads, so there it runs on the
// page's main loop as soon as the current frame is over (or when joined,
// whichever comes first): the same answers, delivered the same way.

#include <functional>
#include <memory>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#include <thread>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
class OffThread {
 public:
  OffThread() = default;
  template <typename F>
  explicit OffThread(F&& work) : task_(std::make_shared<Task>()) {
    task_->work = std::forward<F>(work);
    emscripten_async_call(&OffThread::RunLater, new std::shared_ptr<Task>(task_), 0);
  }
  OffThread(OffThread&&) = default;
  OffThread& operator=(OffThread&& other) noexcept {
    if (this != &other) {
      join();
      task_ = std::move(other.task_);
    }
    return *this;
  }
  ~OffThread() { join(); }

  bool joinable() const { return task_ != nullptr; }
  void join() {
    if (!task_) return;
    std::shared_ptr<Task> task = std::move(task_);
    task->Run();
  }

 private:
  struct Task {
    std::function<void()> work;
    bool done = false;
    void Run() {
      if (done) return;
      done = true;
      if (work) work();
    }
  };
  static void RunLater(void* arg) {
    std::unique_ptr<std::shared_ptr<Task>> task(static_cast<std::shared_ptr<Task>*>(arg));
    (*task)->Run();
  }
  std::shared_ptr<Task> task_;
};
#else
using OffThread = std::thread;
#endif

}  // namespace engine
