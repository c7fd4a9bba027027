// Window icons from .ico files: the entry with the most bits per pixel, and
// among those the widest, as the file's directory describes them, decoded
// by the image codecs into 32-bit ARGB pixels.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "codec/argb_pixels.h"

namespace vx::codec {

// 0-based index of the entry the icon is made from, or -1 when the file has
// none. Going through the entries in file order, an entry with more bits per
// pixel than the best so far wins; at equal bits, a larger width byte wins
// (a 256-pixel entry has width byte 0 and never wins on width); ties keep
// the earlier entry. Directory records beyond the end of the bytes are not
// considered.
int best_icon_entry(std::string_view ico_bytes);

// The icon of the best entry; nothing when there is no entry or its image
// cannot be decoded.
std::optional<ArgbPixels> decode_icon(std::string_view ico_bytes);

}  // namespace vx::codec
