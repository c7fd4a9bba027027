// Owning wrappers for GL object names. A texture is deleted once, by its
// owner (reset() or the destructor), through delete_texture: the one release
// path.
// take() hands a name over to a caller that keeps it (a texture a script
// gets). Deleting needs the rendering context current; without one the
// driver ignores the call, and the context's end has freed the names.
#pragma once
#include <cstdint>
#include <utility>

namespace vx::gl {

// Deletes one name; 0 is ignored.
void delete_texture(uint32_t name);

template <void (*Delete)(uint32_t)>
class OwnedName {
 public:
  OwnedName() = default;
  explicit OwnedName(uint32_t name) : name_(name) {}
  ~OwnedName() { reset(); }
  OwnedName(OwnedName&& other) noexcept : name_(other.take()) {}
  OwnedName& operator=(OwnedName&& other) noexcept {
    if (this != &other) {
      reset();
      name_ = other.take();
    }
    return *this;
  }
  OwnedName(const OwnedName&) = delete;
  OwnedName& operator=(const OwnedName&) = delete;

  uint32_t get() const { return name_; }
  explicit operator bool() const { return name_ != 0; }

  // Deletes the name it holds, if any.
  void reset() {
    if (name_) Delete(std::exchange(name_, 0));
  }
  // Gives the name up undeleted: the caller owns it now.
  uint32_t take() { return std::exchange(name_, 0); }

 private:
  uint32_t name_ = 0;
};

using Texture = OwnedName<delete_texture>;

}  // namespace vx::gl
