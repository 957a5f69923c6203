#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace base {

// Leaves the bytes a resize adds as they are instead of zeroing them: a file
// read whole writes every one of them at once, and zeroing a large file's
// buffer first cost as much as reading it.
template <class T>
class OverwrittenAllocator : public std::allocator<T> {
 public:
  template <class U>
  struct rebind {
    using other = OverwrittenAllocator<U>;
  };

  OverwrittenAllocator() = default;
  template <class U>
  explicit OverwrittenAllocator(const OverwrittenAllocator<U>&) noexcept {}

  template <class U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;
  }
  template <class U, class... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
};

// A file's bytes, read whole.
using Bytes = std::vector<std::uint8_t, OverwrittenAllocator<std::uint8_t>>;

}  // namespace base
