#include "codec/image_formats.h"

#include <utility>

#include "codec/codec_internal.h"
#include "codec/image_headers.h"

namespace vx::codec {
namespace {

// Files keep 32 bits (alpha) only when the pixels have alpha.
std::string bmp_file(ArgbView image, bool alpha) { return encode_bmp(image, alpha ? 32 : 24); }
std::string jpeg_file(ArgbView image, bool) { return encode_jpeg(image, kJpegFileQuality); }

// A successful PNG or JPEG decode writes every pixel (a truncated JPEG scan
// decodes as grey); the others leave pixels they have no data for alone.
constexpr ImageFormatEntry kFormats[] = {
    {ImageFormat::bmp, starts_as_bmp, bmp_info, bmp_decode, false, bmp_file, {".bmp"}},
    {ImageFormat::png, png_signature, png_info, png_decode, true, encode_png, {".png"}},
    {ImageFormat::jpeg, jpeg_signature, jpeg_info, jpeg_decode, true, jpeg_file, {".jpg", ".jpeg"}},
    {ImageFormat::gif, gif_signature, gif_info, gif_decode, false, encode_gif, {".gif"}},
    {ImageFormat::ico, ico_signature, ico_info, ico_decode, false, nullptr, {".ico"}},
    {ImageFormat::tga, nullptr, tga_info, tga_decode, false, nullptr, {".tga"}},
};

// The dispatch goes through the rows at compile time, one row at a time in
// table order, so every call is a direct one: through the table's function
// pointers at run time, reading a small file's header took a third longer.
template <size_t I>
bool read_as(std::string_view b, std::optional<ImageInfo>& info) {
  constexpr const ImageFormatEntry& f = kFormats[I];
  // A plain test: a sanitizer build cannot take a function's address as a constant; f is, so it folds.
  if (f.signature != nullptr && !f.signature(b)) return false;
  info = f.info(b);
  return info.has_value();
}

template <size_t... I>
std::optional<ImageInfo> read_info(std::string_view b, std::index_sequence<I...>) {
  std::optional<ImageInfo> info;
  (read_as<I>(b, info) || ...);
  return info;
}

template <size_t... I>
bool decode_as(std::string_view b, const ImageInfo& info, const PixelDestination& to, std::index_sequence<I...>) {
  bool decoded = false;
  ((info.format == kFormats[I].format && (decoded = kFormats[I].decode(b, info, to), true)) || ...);
  return decoded;
}

constexpr auto kRows = std::make_index_sequence<std::size(kFormats)>();

}  // namespace

std::optional<ImageInfo> read_image_info(std::string_view b) {
  if (b.size() < 2) return std::nullopt;
  return read_info(b, kRows);
}

bool decode_image(std::string_view b, const ImageInfo& info, const PixelDestination& to) {
  return decode_as(b, info, to, kRows);
}

std::span<const ImageFormatEntry> image_formats() { return kFormats; }

const ImageFormatEntry* image_format(ImageFormat format) {
  for (const ImageFormatEntry& f : kFormats)
    if (f.format == format) return &f;
  return nullptr;
}

const ImageFormatEntry* image_format_of(std::string_view bytes) {
  const std::optional<ImageInfo> info = read_image_info(bytes);
  return info ? image_format(info->format) : nullptr;
}

}  // namespace vx::codec
