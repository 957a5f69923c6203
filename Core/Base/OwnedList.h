#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace base {

// A list that owns its elements and hands them out as plain pointers: it is
// walked, searched and indexed like a vector of pointers, while only the list
// deletes. Elements go front first, as DeleteAllPointers lets them go, so a
// destructor that looks at the list sees only the elements after it.
template <class T>
class OwnedList {
  using Storage = std::vector<std::unique_ptr<T>>;

 public:
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T*;
    using difference_type = std::ptrdiff_t;
    using pointer = T* const*;
    using reference = T*;

    const_iterator() = default;
    explicit const_iterator(typename Storage::const_iterator at) : at_(at) {}
    T* operator*() const { return at_->get(); }
    const_iterator& operator++() {
      ++at_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++at_;
      return before;
    }
    bool operator==(const const_iterator&) const = default;

   private:
    typename Storage::const_iterator at_;
  };

  OwnedList() = default;
  OwnedList(const OwnedList&) = delete;
  OwnedList& operator=(const OwnedList&) = delete;
  ~OwnedList() { clear(); }

  const_iterator begin() const { return const_iterator(items_.begin()); }
  const_iterator end() const { return const_iterator(items_.end()); }
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  T* operator[](std::size_t index) const { return items_[index].get(); }
  T* front() const { return items_.front().get(); }
  T* back() const { return items_.back().get(); }
  bool contains(const T* item) const { return find(item) != items_.end(); }

  // Appends and returns the element, which the list now owns.
  template <class U>
  U* add(std::unique_ptr<U> item) {
    U* added = item.get();
    items_.push_back(std::move(item));
    return added;
  }
  // Gives the element back to the caller; null when it is not listed.
  std::unique_ptr<T> take(const T* item) {
    const auto found = find(item);
    if (found == items_.end()) return nullptr;
    std::unique_ptr<T> taken = std::move(*found);
    items_.erase(found);
    return taken;
  }
  // Deletes the elements for which the predicate holds, after taking them
  // out of the list; the others keep their order.
  template <class Predicate>
  void eraseIf(Predicate shouldGo) {
    std::vector<std::unique_ptr<T>> gone;
    const auto kept = std::remove_if(items_.begin(), items_.end(), [&](std::unique_ptr<T>& item) {
      if (!shouldGo(item.get())) return false;
      gone.push_back(std::move(item));
      return true;
    });
    items_.erase(kept, items_.end());
  }
  // The elements for which the predicate holds first, each part in its order.
  template <class Predicate>
  void stablePartition(Predicate first) {
    std::stable_partition(items_.begin(), items_.end(),
                          [&](const std::unique_ptr<T>& item) { return first(item.get()); });
  }
  void clear() {
    std::reverse(items_.begin(), items_.end());
    while (!items_.empty()) {
      std::unique_ptr<T> front = std::move(items_.back());
      items_.pop_back();
    }
    items_.shrink_to_fit();
  }

 private:
  typename Storage::iterator find(const T* item) {
    return std::find_if(items_.begin(), items_.end(),
                        [item](const std::unique_ptr<T>& held) { return held.get() == item; });
  }
  typename Storage::const_iterator find(const T* item) const {
    return std::find_if(items_.begin(), items_.end(),
                        [item](const std::unique_ptr<T>& held) { return held.get() == item; });
  }

  Storage items_;
};

}  // namespace base
