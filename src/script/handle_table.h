// Integer handle tables of the object families. Handles are 1-based, given
// out in creation order and never reused; objects stay in their slot until
// the process ends (destroying an object releases its resources but keeps
// the slot). A lookup outside 1..count finds nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace vx::script {

template <typename T>
class HandleTable {
 public:
  // Adds an object and returns its handle (the new count).
  template <typename... Args>
  int32_t create(Args&&... args) {
    objects_.push_back(std::make_unique<T>(std::forward<Args>(args)...));
    return static_cast<int32_t>(objects_.size());
  }

  // The object of `handle`, or nullptr outside 1..count.
  T* find(int64_t handle) const {
    if (handle < 1 || handle > static_cast<int64_t>(objects_.size())) return nullptr;
    return objects_[static_cast<size_t>(handle - 1)].get();
  }

  int32_t count() const { return static_cast<int32_t>(objects_.size()); }

 private:
  std::vector<std::unique_ptr<T>> objects_;
};

}  // namespace vx::script
