#pragma once
// Ref<T>: a reference to a scene object or component that tests false once its target is
// destroyed, so code never follows a dangling pointer:
//   if (!instance) instance = this;

#include <cassert>
#include <cstddef>
#include <memory>

namespace ml {

// Base of everything a Ref can point at: it owns the flag that says "still alive".
class Object {
 public:
  friend class Engine;

  Object() : alive_(std::make_shared<bool>(true)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { *alive_ = false; }

  bool alive() const { return *alive_; }
  const std::shared_ptr<bool>& aliveFlag() const { return alive_; }

 protected:
  void MarkDestroyed() { *alive_ = false; }

 private:
  std::shared_ptr<bool> alive_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: "no target" reads naturally as nullptr
  Ref(T* target) : target_(target), alive_(target ? target->aliveFlag() : nullptr) {}  // NOLINT
  template <class U>
  Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT: upcasts are implicit like pointers

  explicit operator bool() const { return target_ && alive_ && *alive_; }
  T* get() const { return *this ? target_ : nullptr; }
  T* operator->() const {
    assert(*this && "Ref used after its target was destroyed");
    return target_;
  }
  T& operator*() const { return *operator->(); }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  T* target_ = nullptr;
  std::shared_ptr<bool> alive_;
};

}  // namespace ml
