#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace render_testing {

// Builds objects one after another in the same memory, so that each takes
// the address of the one before it for certain: the allocator may or may not
// hand a freed address back, and a sanitised build never does.
template <class T>
class SamePlace {
 public:
  SamePlace() = default;
  SamePlace(const SamePlace&) = delete;
  SamePlace& operator=(const SamePlace&) = delete;
  ~SamePlace() { Drop(); }

  // Destroys the object made before, if any, first.
  template <class... Args>
  T& Make(Args&&... args) {
    Drop();
    object_ = new (storage_) T(std::forward<Args>(args)...);
    return *object_;
  }

  void Drop() {
    if (object_) object_->~T();
    object_ = nullptr;
  }

 private:
  alignas(T) std::byte storage_[sizeof(T)];
  T* object_ = nullptr;
};

}  // namespace render_testing
