/*
 * Parses a DIB header, of the 12-byte core form or the 40- to 1024-byte info forms, into
 * DibHeader. Bit-field masks are read from inside the header or from just after it. In the second
 * case end moves past them, so the palette is read from the right place.
 */
#include "codec/image_headers.h"

#include "codec/codec_internal.h"
#include "codec/little_endian.h"

namespace vx::codec {
namespace {

using codec::has_bytes;

// 40 + 12 and 40 + 16: headers from these sizes on hold the RGB masks, and the alpha mask,
// themselves.
constexpr uint32_t kMasksInsideFrom = 52, kAlphaInsideFrom = 56;
constexpr uint32_t kSmallestInfoHeader = 40, kLargestHeader = 1024;

}  // namespace

bool read_dib_header(std::string_view b, size_t at, DibHeader& h) {
  // Resetting keeps compression at kBmpRgb after a core header, so the mask step below is skipped.
  h = DibHeader();
  h.size = read_le32(b, at);
  const bool core = h.size == kDibCoreHeaderSize;
  if (!core && (h.size < kSmallestInfoHeader || h.size > kLargestHeader)) return false;
  // A size past the buffer's end reads as 0 and is already refused above.
  if (!has_bytes(b, at, h.size)) return false;

  if (core) {
    h.width = read_le16(b, at + 4);
    h.height = read_le16(b, at + 6);
    h.bits = static_cast<int>(read_le16(b, at + 10));
    h.palette_entry = 3;
  } else {
    h.width = static_cast<int32_t>(read_le32(b, at + kDibWidthAt));
    h.height = static_cast<int32_t>(read_le32(b, at + kDibHeightAt));
    h.bits = static_cast<int>(read_le16(b, at + kDibBitsAt));
    h.compression = read_le32(b, at + kDibCompressionAt);
    h.colours_used = read_le32(b, at + kDibColoursUsedAt);
  }
  h.end = at + h.size;

  if (h.compression == kBmpBitFields || h.compression == kBmpAlphaBitFields) {
    const int count = h.compression == kBmpAlphaBitFields ? 4 : 3;
    size_t masks_at = h.end;
    // For example, a 40-byte header with compression 3 is followed by 12 bytes of masks, so end
    // becomes at + 52.
    if (h.size >= kMasksInsideFrom) {
      masks_at = at + kDibMasksAt;
    } else {
      if (!has_bytes(b, h.end, 4u * count)) return false;
      h.end += 4u * count;
    }
    for (int i = 0; i < count; ++i) h.masks[i] = read_le32(b, masks_at + 4u * i);
    // With compression 3, a 40-byte header leaves the alpha mask at 0.
    if (count == 3 && h.size >= kAlphaInsideFrom) h.masks[3] = read_le32(b, at + kDibAlphaMaskAt);
  }
  return true;
}

}  // namespace vx::codec
