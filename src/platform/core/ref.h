#pragma once
#include <cstddef>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/lifetime.h"

namespace fm {

class Object;
class Component;

// The untyped part of a reference. Copying a reference while a template copy
// is being made records it, so that the copy can point it at the copied
// object instead of the original (see CloneRemap).
class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(Lifetime* target) { retarget(target); }
  RefBase(const RefBase& other) : target_(other.target_), slot_(other.slot_), generation_(other.generation_) {
    if (active_remap_) active_remap_->push_back(this);
  }
  RefBase& operator=(const RefBase& other) = default;

  // The target, or null once it has been deleted (at the end of the frame
  // in which it was destroyed).
  Lifetime* raw() const { return target_ && Lifetime::is_alive(slot_, generation_) ? target_ : nullptr; }
  void retarget(Lifetime* target) {
    target_ = target;
    slot_ = target ? target->lifetime_slot() : 0;
    generation_ = target ? target->lifetime_generation() : 0;
  }
  void reset() { retarget(nullptr); }
  // True if this reference was ever given a target, alive or not.
  bool was_set() const { return target_ != nullptr; }

  friend class CloneRemap;

 protected:
  Lifetime* target_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;

 private:
  static inline thread_local std::vector<RefBase*>* active_remap_ = nullptr;
};

// A reference to a scene object or a component. It reads as empty once the
// target has been destroyed and the frame has ended; lists may keep such
// dead references.
template <class T>
class Ref : public RefBase {
  // T may be incomplete where a Ref<T> field is declared; it only has to
  // be complete where the reference is set or read.
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : RefBase(target) {}
  Ref(T& target) : RefBase(&target) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : RefBase(other) {}

  T* get() const {
    static_assert(std::is_base_of_v<Lifetime, T>, "Ref<T> needs an engine object or component");
    return static_cast<T*>(raw());
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
};

// Collects the references copied while one object tree is copied, then
// points those that aimed inside the source tree at the matching copies.
// References that aim outside the tree stay as they were.
class CloneRemap {
 public:
  CloneRemap() : previous_(RefBase::active_remap_) { RefBase::active_remap_ = &copied_refs_; }
  ~CloneRemap() { RefBase::active_remap_ = previous_; }
  CloneRemap(const CloneRemap&) = delete;
  CloneRemap& operator=(const CloneRemap&) = delete;

  void map(const Lifetime* source, Lifetime* copy) { mapping_[source] = copy; }
  void apply() {
    RefBase::active_remap_ = previous_;
    for (RefBase* ref : copied_refs_) {
      auto found = mapping_.find(ref->target_);
      if (found != mapping_.end()) ref->retarget(found->second);
    }
    copied_refs_.clear();
  }

 private:
  std::vector<RefBase*>* previous_;
  std::vector<RefBase*> copied_refs_;
  std::unordered_map<const Lifetime*, Lifetime*> mapping_;
};

}  // namespace fm
