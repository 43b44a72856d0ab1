#pragma once
#include <memory>
#include <utility>

namespace fm {

// A helper object that a component owns and builds for itself in its
// creation hook (an ant's locomotion core, say). Copying the component,
// as a template copy does, gives the copy an empty one to build anew, so
// components holding it stay copyable.
template <class T>
class Owned {
 public:
  Owned() = default;
  Owned(const Owned&) {}
  Owned& operator=(const Owned& other) {
    if (this != &other) held_.reset();
    return *this;
  }
  Owned(Owned&&) noexcept = default;
  Owned& operator=(Owned&&) noexcept = default;
  ~Owned() = default;

  template <class U = T, class... Args>
  U& emplace(Args&&... args) {
    auto made = std::make_unique<U>(std::forward<Args>(args)...);
    U& ref = *made;
    held_ = std::move(made);
    return ref;
  }
  void reset() { held_.reset(); }

  T* get() const { return held_.get(); }
  T* operator->() const { return held_.get(); }
  T& operator*() const { return *held_; }
  explicit operator bool() const { return held_ != nullptr; }

 private:
  std::unique_ptr<T> held_;
};

}  // namespace fm
