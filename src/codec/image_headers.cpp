#include "codec/image_headers.h"

#include "codec/codec_internal.h"
#include "codec/little_endian.h"

namespace vx::codec {
namespace {

using codec::has_bytes;

// Offsets of the fields from the start of an info header (40 bytes and the
// longer versions); a core header has 16-bit sizes at 4 and 6 and the bit
// count at 10.
constexpr size_t kWidthAt = 4, kHeightAt = 8, kBitsAt = 14, kCompressionAt = 16, kColoursUsedAt = 32;
constexpr size_t kMasksAt = 40, kAlphaMaskAt = 52;
constexpr uint32_t kCoreHeaderSize = 12, kMasksInsideFrom = 52, kAlphaInsideFrom = 56;
constexpr uint32_t kSmallestInfoHeader = 40, kLargestHeader = 1024;

// The texture loader needs the fields up to the bit count's low byte.
constexpr size_t kLoaderFieldsEnd = kBmpFileHeaderSize + kBitsAt + 2;

}  // namespace

bool read_dib_header(std::string_view b, size_t at, DibHeader& h) {
  h = DibHeader();
  h.size = read_le32(b, at);
  const bool core = h.size == kCoreHeaderSize;
  if (!core && (h.size < kSmallestInfoHeader || h.size > kLargestHeader)) return false;
  if (!has_bytes(b, at, h.size)) return false;

  if (core) {
    h.width = read_le16(b, at + 4);
    h.height = read_le16(b, at + 6);
    h.bits = static_cast<int>(read_le16(b, at + 10));
    h.palette_entry = 3;
  } else {
    h.width = static_cast<int32_t>(read_le32(b, at + kWidthAt));
    h.height = static_cast<int32_t>(read_le32(b, at + kHeightAt));
    h.bits = static_cast<int>(read_le16(b, at + kBitsAt));
    h.compression = read_le32(b, at + kCompressionAt);
    h.colours_used = read_le32(b, at + kColoursUsedAt);
  }
  h.end = at + h.size;

  if (h.compression == kBmpBitFields || h.compression == kBmpAlphaBitFields) {
    const int count = h.compression == kBmpAlphaBitFields ? 4 : 3;
    size_t masks_at = h.end;
    if (h.size >= kMasksInsideFrom) {
      masks_at = at + kMasksAt;
    } else {
      if (!has_bytes(b, h.end, 4u * count)) return false;
      h.end += 4u * count;
    }
    for (int i = 0; i < count; ++i) h.masks[i] = read_le32(b, masks_at + 4u * i);
    if (count == 3 && h.size >= kAlphaInsideFrom) h.masks[3] = read_le32(b, at + kAlphaMaskAt);
  }
  return true;
}

void read_bmp_upload(std::string_view b, BmpUpload& u) {
  u = BmpUpload();
  // A core header has 16-bit sizes and ends before the info header's bit
  // count, so its files always decode; so does a file too short to hold
  // the fields read below.
  if (b.size() < kLoaderFieldsEnd || read_le32(b, kBmpFileHeaderSize) == kCoreHeaderSize) return;
  constexpr size_t info = kBmpFileHeaderSize;
  u.bits = static_cast<uint8_t>(read_le8(b, info + kBitsAt));
  if (u.bits != 24 && u.bits != 32) return;
  const uint32_t compression =
      has_bytes(b, info + kCompressionAt, 4) ? read_le32(b, info + kCompressionAt) : kBmpRgb;
  if (compression != kBmpRgb) {
    // Bit fields with the usual masks lay their bytes out the same way.
    const bool bit_fields = compression == kBmpBitFields || compression == kBmpAlphaBitFields;
    const size_t masks = info + kMasksAt;
    if (u.bits != 32 || !bit_fields || !has_bytes(b, masks, 12) || read_le32(b, masks) != 0xFF0000 ||
        read_le32(b, masks + 4) != 0xFF00 || read_le32(b, masks + 8) != 0xFF)
      return;
  }
  u.as_stored = true;
  u.width = static_cast<int32_t>(read_le32(b, info + kWidthAt));
  const int64_t height = static_cast<int32_t>(read_le32(b, info + kHeightAt));
  u.height = height < 0 ? -height : height;
  u.pixels_at = read_le32(b, 10);
}

}  // namespace vx::codec
