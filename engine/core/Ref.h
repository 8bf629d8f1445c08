#pragma once

#include <memory>

namespace engine {

// Shared by an object and everything that refers to it. `gone` turns true
// the moment the object is destroyed, before its memory is released at the
// end of the frame, so "has it been destroyed?" is always answerable.
struct LifeToken {
  bool gone = false;
};

// A weak reference to an object or component that reads as empty once its
// target has been destroyed.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <typename U>
  Ref(const Ref<U>& other) : ptr_(other.ptr_), token_(other.token_) {}

  Ref& operator=(T* target) {
    Reset(target);
    return *this;
  }

  T* get() const {
    auto token = token_.lock();
    return (token && !token->gone) ? ptr_ : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }

  void Reset(T* target = nullptr) {
    ptr_ = target;
    if (target)
      token_ = target->Token();
    else
      token_.reset();
  }

 private:
  template <typename U>
  friend class Ref;
  T* ptr_ = nullptr;
  std::weak_ptr<LifeToken> token_;
};

}  // namespace engine
