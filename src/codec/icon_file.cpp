/*
 * Picks one image out of an .ico file and decodes it. best_icon_entry scans the 16-byte directory
 * records that follow the 6-byte header. decode_icon then rebuilds the chosen record and its image
 * bytes as a one-entry icon file and hands it to decode_argb.
 */
#include "codec/icon_file.h"

#include "codec/image_codec.h"

namespace vx::codec {
namespace {

uint32_t read_le16(std::string_view b, size_t at) {
  return static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8);
}

uint32_t read_le32(std::string_view b, size_t at) { return read_le16(b, at) | (read_le16(b, at + 2) << 16); }

size_t entry_at(size_t i) { return 6 + 16 * i; }

}  // namespace

int best_icon_entry(std::string_view b) {
  const size_t count = b.size() < 6 ? 0 : read_le16(b, 4);
  int best = -1;
  int best_bits = 0;
  int best_width = 0;
  // Records start at byte 6 and take 16 bytes each. A count larger than the bytes can hold stops
  // at the last whole record, so the unchecked reads below stay inside the buffer.
  for (size_t i = 0; i < count && entry_at(i) + 16 <= b.size(); ++i) {
    const size_t at = entry_at(i);
    const int width = static_cast<uint8_t>(b[at]);
    // Read as signed, so a bit count of 0x8000 or more is negative and never beats the starting 0.
    const int bits = static_cast<int16_t>(read_le16(b, at + 6));
    if (bits > best_bits) {
      best = static_cast<int>(i), best_bits = bits, best_width = width;
    } else if (bits == best_bits && width > best_width) {
      best = static_cast<int>(i), best_width = width;
    }
  }
  return best;
}

std::optional<ArgbPixels> decode_icon(std::string_view b) {
  const int best = best_icon_entry(b);
  if (best < 0) return std::nullopt;
  const size_t at = entry_at(static_cast<size_t>(best));
  const size_t size = read_le32(b, at + 8);
  const size_t offset = read_le32(b, at + 12);
  // Written as a subtraction so that offset plus size cannot wrap around.
  if (offset > b.size() || size > b.size() - offset) return std::nullopt;
  // The chosen entry as an icon file of its own, for the image codecs.
  std::string single("\0\0\1\0\1\0", 6);
  // The 12 record bytes from the width up to the byte size; the offset is replaced next.
  single.append(b.substr(at, 12));
  single.append(std::string("\x16\0\0\0", 4));  // the image follows the one record
  single.append(b.substr(offset, size));
  return decode_argb(single);
}

}  // namespace vx::codec
