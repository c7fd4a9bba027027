// GIF: the first frame, placed on the logical screen. Its transparent
// colour, and any part of the screen the frame leaves uncovered, decode as
// transparent pixels. Files are read here (minimum code sizes up to 11, so
// codes up to 12 bits); encoding writes one frame with a palette quantized
// for the image through giflib.
#include <gif_lib.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "codec/codec_internal.h"
#include "codec/gif_lzw.h"

namespace vx::codec {

bool gif_signature(std::string_view b) { return b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a"; }

namespace {

// The first frame of a GIF file and what decoding it needs: read here up to
// its image data, which the LZW decoder takes.
struct FirstFrame {
  int screen_width = 0, screen_height = 0;
  int left = 0, top = 0, width = 0, height = 0;
  bool interlaced = false;
  std::vector<uint32_t> palette;  // opaque ARGB, the frame's own table or the global one
  int transparent = -1;
  int min_code_size = 0;
  size_t data_at = 0;  // the first sub-block of the image data

  int shown_width() const { return screen_width > 0 ? screen_width : width; }
  int shown_height() const { return screen_height > 0 ? screen_height : height; }
  bool covers_screen() const {
    return left <= 0 && top <= 0 && left + width >= shown_width() && top + height >= shown_height();
  }
};

// A colour table of 2^(size+1) RGB entries at `at`; false when it is cut short.
bool read_palette(std::string_view b, size_t& at, int size, std::vector<uint32_t>& palette) {
  const size_t count = size_t{2} << size;
  if (!has_bytes(b, at, count * 3)) return false;
  palette.resize(count);
  for (size_t i = 0; i < count; ++i, at += 3)
    palette[i] = argb(255, read_le8(b, at), read_le8(b, at + 1), read_le8(b, at + 2));
  return true;
}

// Moves past a chain of sub-blocks and its zero-length end; false when the
// file ends first.
bool skip_sub_blocks(std::string_view b, size_t& at) {
  for (;;) {
    if (!has_bytes(b, at, 1)) return false;
    const size_t length = read_le8(b, at);
    if (!has_bytes(b, at + 1, length)) return false;
    at += 1 + length;
    if (length == 0) return true;
  }
}

std::optional<FirstFrame> read_first_frame(std::string_view b) {
  if (!gif_signature(b) || !has_bytes(b, 0, 13)) return std::nullopt;
  FirstFrame f;
  f.screen_width = static_cast<int>(read_le16(b, 6));
  f.screen_height = static_cast<int>(read_le16(b, 8));
  const uint32_t screen_flags = read_le8(b, 10);
  size_t at = 13;
  std::vector<uint32_t> global;
  if ((screen_flags & 0x80) && !read_palette(b, at, screen_flags & 7, global)) return std::nullopt;
  for (;;) {
    if (!has_bytes(b, at, 1)) return std::nullopt;
    const uint32_t record = read_le8(b, at++);
    if (record == 0x2C) break;
    if (record != 0x21 || !has_bytes(b, at, 1)) return std::nullopt;  // the trailer, or not a record
    const uint32_t label = read_le8(b, at++);
    // A graphic control block of the standard 4 bytes sets (or clears) the
    // transparent index of the frame that follows.
    if (label == 0xF9 && has_bytes(b, at, 5) && read_le8(b, at) == 4)
      f.transparent = (read_le8(b, at + 1) & 1) ? static_cast<int>(read_le8(b, at + 4)) : -1;
    if (!skip_sub_blocks(b, at)) return std::nullopt;
  }
  if (!has_bytes(b, at, 10)) return std::nullopt;
  f.left = static_cast<int>(read_le16(b, at));
  f.top = static_cast<int>(read_le16(b, at + 2));
  f.width = static_cast<int>(read_le16(b, at + 4));
  f.height = static_cast<int>(read_le16(b, at + 6));
  const uint32_t image_flags = read_le8(b, at + 8);
  f.interlaced = image_flags & 0x40;
  at += 9;
  if (image_flags & 0x80) {
    if (!read_palette(b, at, image_flags & 7, f.palette)) return std::nullopt;
  } else {
    f.palette = std::move(global);
  }
  if (f.palette.empty() || !has_bytes(b, at, 1)) return std::nullopt;
  f.min_code_size = static_cast<int>(read_le8(b, at));
  f.data_at = at + 1;
  if (f.min_code_size < 1 || f.min_code_size > 11) return std::nullopt;
  if (!image_size_allowed(f.width, f.height) || !image_size_allowed(f.shown_width(), f.shown_height()))
    return std::nullopt;
  return f;
}

// The image data's sub-blocks joined; nothing when the chain is cut short.
std::optional<std::string> image_data(std::string_view b, size_t at) {
  std::string data;
  for (;;) {
    if (!has_bytes(b, at, 1)) return std::nullopt;
    const size_t length = read_le8(b, at);
    if (!has_bytes(b, at + 1, length)) return std::nullopt;
    if (length == 0) return data;
    data.append(b.substr(at + 1, length));
    at += 1 + length;
  }
}

}  // namespace

std::optional<ImageInfo> gif_info(std::string_view b) {
  std::optional<FirstFrame> frame = read_first_frame(b);
  if (!frame) return std::nullopt;
  const bool alpha = frame->transparent >= 0 || !frame->covers_screen();
  return ImageInfo{ImageFormat::gif, frame->shown_width(), frame->shown_height(), 8, alpha};
}

bool gif_decode(std::string_view b, const ImageInfo& info, const PixelDestination& to) {
  std::optional<FirstFrame> frame = read_first_frame(b);
  if (!frame || frame->shown_width() != info.width || frame->shown_height() != info.height) return false;
  const FirstFrame& f = *frame;
  std::optional<std::string> data = image_data(b, f.data_at);
  std::vector<uint16_t> indices;
  if (!data || !gif_lzw_decode(*data, f.min_code_size, static_cast<size_t>(f.width) * f.height, indices))
    return false;

  // Indices past the colour table show opaque black; the transparent one
  // shows nothing.
  std::vector<uint32_t> palette(size_t{1} << f.min_code_size > f.palette.size() ? size_t{1} << f.min_code_size
                                                                                : f.palette.size(),
                                0xFF000000u);
  std::copy(f.palette.begin(), f.palette.end(), palette.begin());
  if (f.transparent >= 0 && static_cast<size_t>(f.transparent) < palette.size()) palette[f.transparent] = 0;

  const int w = info.width, h = info.height;
  std::vector<uint32_t> screen(static_cast<size_t>(w) * h, 0);
  auto put_line = [&](int row, const uint16_t* line) {
    const int y = f.top + row;
    if (y < 0 || y >= h) return;
    for (int x = 0; x < f.width; ++x) {
      const int sx = f.left + x;
      if (sx >= 0 && sx < w) screen[static_cast<size_t>(y) * w + sx] = palette[line[x]];
    }
  };
  const uint16_t* line = indices.data();
  if (f.interlaced) {
    static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int row = kStart[pass]; row < f.height; row += kStep[pass], line += f.width) put_line(row, line);
  } else {
    for (int row = 0; row < f.height; ++row, line += f.width) put_line(row, line);
  }
  for (int y = 0; y < h; ++y) store_row(to, y, h, screen.data() + static_cast<size_t>(y) * w, w);
  return true;
}

}  // namespace vx::codec

namespace vx::codec {
namespace {

struct Writer {
  std::string out;
};

int write_bytes(GifFileType* gif, const GifByteType* data, int n) {
  static_cast<Writer*>(gif->UserData)->out.append(reinterpret_cast<const char*>(data), static_cast<size_t>(n));
  return n;
}

// The image's own colours when there are at most `limit` of them.
bool exact_palette(ArgbView image, int limit, std::vector<GifColorType>& palette, std::vector<GifByteType>& indices) {
  std::unordered_map<uint32_t, GifByteType> index_of;
  const size_t count = indices.size();
  for (size_t i = 0; i < count; ++i) {
    const uint32_t rgb = image.pixels[i] & 0xFFFFFF;
    auto found = index_of.find(rgb);
    if (found == index_of.end()) {
      if (static_cast<int>(index_of.size()) == limit) return false;
      const auto index = static_cast<GifByteType>(index_of.size());
      palette[index] = GifColorType{static_cast<GifByteType>(rgb >> 16), static_cast<GifByteType>(rgb >> 8),
                                    static_cast<GifByteType>(rgb)};
      found = index_of.emplace(rgb, index).first;
    }
    indices[i] = found->second;
  }
  return true;
}

}  // namespace

std::string encode_gif(ArgbView image, bool alpha) {
  if (!image.pixels || image.width < 1 || image.height < 1) return {};
  const size_t count = static_cast<size_t>(image.width) * image.height;
  std::vector<GifByteType> red(count), green(count), blue(count), indices(count);
  for (size_t i = 0; i < count; ++i) {
    uint32_t p = image.pixels[i];
    red[i] = static_cast<GifByteType>(p >> 16), green[i] = static_cast<GifByteType>(p >> 8);
    blue[i] = static_cast<GifByteType>(p);
  }
  // With alpha, index 255 is kept for the transparent colour.
  const int limit = alpha ? 255 : 256;
  std::vector<GifColorType> palette(256, GifColorType{0, 0, 0});
  if (!exact_palette(image, limit, palette, indices)) {
    int colours = limit;
    if (GifQuantizeBuffer(image.width, image.height, &colours, red.data(), green.data(), blue.data(),
                          indices.data(), palette.data()) == GIF_ERROR)
      return {};
  }
  if (alpha)
    for (size_t i = 0; i < count; ++i)
      if ((image.pixels[i] >> 24) < 128) indices[i] = 255;

  Writer writer;
  int error = 0;
  GifFileType* gif = EGifOpen(&writer, write_bytes, &error);
  if (!gif) return {};
  ColorMapObject* map = GifMakeMapObject(256, palette.data());
  bool ok = map != nullptr;
  if (ok) {
    EGifSetGifVersion(gif, true);
    ok = EGifPutScreenDesc(gif, image.width, image.height, 8, 0, map) == GIF_OK;
  }
  if (ok && alpha) {
    GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, 255};
    GifByteType extension[4];
    size_t length = EGifGCBToExtension(&gcb, extension);
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_OK;
  }
  ok = ok && EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, nullptr) == GIF_OK;
  for (int y = 0; ok && y < image.height; ++y)
    ok = EGifPutLine(gif, &indices[static_cast<size_t>(y) * image.width], image.width) == GIF_OK;
  ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
  GifFreeMapObject(map);
  return ok ? writer.out : std::string();
}

}  // namespace vx::codec
