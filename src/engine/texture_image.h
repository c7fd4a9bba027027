// What the texture loader uploads, worked out without OpenGL: the pixel rows,
// their GL format, size and unpack alignment for image-file bytes or ARGB
// pixels. texture.h does the upload.
//
// Image files take one of three paths. BMP files upload their own pixel
// bytes in file order (24 bits as B, G, R rows padded to 4 bytes; 32 bits as
// B, G, R, A), after the colour key; BMPs with 8 or fewer bits (and 16-bit
// ones) are converted to 24 bits first. Uncompressed 24- and 32-bit TGA files
// upload their pixel bytes in file order with alignment 1. Everything else
// is decoded and gives the texture what its 24-bit (or, with alpha, 32-bit)
// bottom-up BMP encoding would give on the BMP path: texture row 0 is the
// image's bottom row, internal format 3 (4 with alpha). Without a colour key
// those pixels upload as R, G, B, A bytes, which drivers (llvmpipe among
// them) store without converting; with a key they are laid out as the BMP
// rows, because the key works on those bytes.
#pragma once
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/heap_settings.h"

namespace vx::codec {
struct ArgbView;
}

namespace vx::engine {

inline constexpr uint32_t kGlBgr = 0x80E0;   // GL_BGR_EXT
inline constexpr uint32_t kGlBgra = 0x80E1;  // GL_BGRA_EXT
inline constexpr uint32_t kGlRgba = 0x1908;  // GL_RGBA

// Leaves new elements of a vector uninitialised: a 2048 x 2048 texture is
// 16 MB that the decoder writes in full, and zeroing it first would cost as
// much again as copying it. Whoever makes such a vector writes every byte.
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UninitialisedAllocator<U>;
  };
  UninitialisedAllocator() = default;
  template <class U>
  UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
  // Large blocks ask for huge pages: first loads fault far fewer pages.
  T* allocate(std::size_t n) {
    T* p = std::allocator<T>::allocate(n);
    platform::advise_huge_pages(p, n * sizeof(T));
    return p;
  }
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
using PixelBytes = std::vector<uint8_t, UninitialisedAllocator<uint8_t>>;

struct TextureImage {
  PixelBytes pixels;            // every byte the upload reads, all written
  uint32_t format = kGlBgr;     // byte order: kGlBgr, kGlBgra or kGlRgba
  int internal_format = 3;      // 3 (RGB) or 4 (RGBA)
  int width = 0;
  int height = 0;
  int alignment = 4;  // GL_UNPACK_ALIGNMENT of the upload
};

// For image-file bytes and a colour key (0 = none); nullopt when the loader
// gives no texture (fewer than 2 bytes, a damaged or undecodable file, a TGA
// shorter than its header promises, sizes out of limits).
std::optional<TextureImage> texture_image(std::string_view bytes, uint32_t colour_key);

// For ARGB pixels (a bitmap's), the texture their BMP encoding would give
// without colour key (internal format 4 when they have alpha, else 3).
TextureImage texture_image(codec::ArgbView pixels, bool alpha);

// The colour key on the first `length` bytes: every whole 32-bit
// little-endian word equal to `key` becomes 0; bytes after the last whole
// word become 0.
void apply_colour_key(uint8_t* bytes, size_t length, uint32_t key);

// An opaque white texture of width x height, laid out as a 24-bit BMP would
// load; nullopt for sizes out of limits.
std::optional<TextureImage> blank_texture_image(int width, int height);

}  // namespace vx::engine
