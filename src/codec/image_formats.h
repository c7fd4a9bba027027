// Every image format the codecs know, in one table: how its files are
// recognised, read and (where the engine writes it) encoded, and the file
// extensions it goes by. The codecs' dispatch, the bitmap encoder and
// vxtool's image sniffer all read this table, so a format is added here
// once (a row, an ImageFormat value and its codec file).
#pragma once
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "codec/image_codec.h"

namespace vx::codec {

struct ImageFormatEntry {
  ImageFormat format = ImageFormat::none;
  // Whether the bytes start with the format's signature; null for a format
  // without one (TGA), which its header reader alone recognises.
  bool (*signature)(std::string_view bytes) = nullptr;
  // The header; nullopt when damaged or out of limits.
  std::optional<ImageInfo> (*info)(std::string_view bytes) = nullptr;
  // Decodes what `info` described into the destination; false on damaged data.
  bool (*decode)(std::string_view bytes, const ImageInfo& info, const PixelDestination& to) = nullptr;
  // Whether a successful decode writes every pixel of every row, so a
  // destination without row padding needs no clearing first.
  bool decode_fills_every_pixel = false;
  // The file bytes of the pixels, keeping their alpha when `alpha`; empty on
  // failure. Null for a format the engine only reads.
  std::string (*encode)(ArgbView image, bool alpha) = nullptr;
  // Lower case, with the dot; the first is the one a file of this format is given.
  std::array<std::string_view, 2> extensions{};
};

// The formats in the order their headers are tried: those with a signature
// first, the one without last.
std::span<const ImageFormatEntry> image_formats();

// The row of a format; null for ImageFormat::none.
const ImageFormatEntry* image_format(ImageFormat format);

// The format of a file's bytes as read_image_info finds it: the first in
// table order whose signature they start with (if it has one) and whose
// header reads. A signature alone does not decide: an uncompressed TGA
// starts with the same four bytes as a cursor file. Null when no format's
// header reads.
const ImageFormatEntry* image_format_of(std::string_view bytes);

// The quality JPEG files are written at.
inline constexpr int kJpegFileQuality = 75;

}  // namespace vx::codec
