// Animation packs (VXPAK): frame images stored as they are, located by a text
// index at the end of the file, with an optional password field in the first
// 100 bytes. The engine reads them; vxtool writes them.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pack/byte_store.h"

namespace vx::pack {

// Byte ranges [start, end) of the images and the two values of each image.
struct AnimationPackIndex {
  std::vector<int32_t> starts;
  std::vector<int32_t> ends;
  std::vector<int32_t> first_values;
  std::vector<int32_t> second_values;

  int32_t count() const { return static_cast<int32_t>(starts.size()); }
};

enum class AnimationPackStatus { opened, missing, cannot_open, wrong_password, malformed };

struct OpenedAnimationPack {
  AnimationPackStatus status = AnimationPackStatus::malformed;
  std::unique_ptr<ByteStore> file;  // reads frames until the process ends; set when opened
  AnimationPackIndex index;
};

// Whether `password` opens a pack whose first bytes are `header`. Without the
// start marker in the first 100 bytes any password does.
bool animation_pack_password_accepted(std::string_view header, std::string_view password);

// The index, through the 100-byte trailer; nullopt for a malformed index
// (fewer than four trailer numbers, areas outside the file, too few pieces).
std::optional<AnimationPackIndex> read_animation_pack_index(const ByteStore& pack);

// Password check, then the index. `file` is left empty; the caller owns `pack`.
OpenedAnimationPack check_animation_pack(const ByteStore& pack, std::string_view password);

// Opens the pack at the GBK path for reading and checks it; on success the
// result holds the file, through a pooled descriptor (see PooledFile).
OpenedAnimationPack open_animation_pack(std::string_view gbk_path, std::string_view password);

// The bytes [start, end) of an open pack; fewer at the end of the file, none
// when start is negative or end is not beyond start.
std::string read_animation_frame(const ByteStore& pack, int64_t start, int64_t end);

struct AnimationFrame {
  std::string image;  // an encoded image file
  int32_t first_value = 0;
  int32_t second_value = 0;
};

// A pack of the frames in order. With a non-empty password the header holds
// the password field. nullopt when the password does not fit the header or
// the pack would pass 2 GiB.
std::optional<std::string> write_animation_pack(const std::vector<AnimationFrame>& frames, std::string_view password);

}  // namespace vx::pack
