// GIF through giflib: the first frame, placed on the logical screen. Its
// transparent colour, and any part of the screen the frame leaves uncovered,
// decode as transparent pixels. Encoding writes one frame with a palette
// quantized for the image.
#include <gif_lib.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/codec_internal.h"

namespace vx::platform::codec {
namespace {

// A cursor over the in-memory GIF bytes, which giflib pulls from through read_bytes.
struct Reader {
  std::string_view bytes;
  size_t at = 0;
};

// This is giflib's input callback. It copies at most n bytes from the cursor, fewer at the end of
// the data, and returns how many it copied; a negative n reads nothing.
int read_bytes(GifFileType* gif, GifByteType* out, int n) {
  auto* r = static_cast<Reader*>(gif->UserData);
  size_t count = std::min(static_cast<size_t>(std::max(n, 0)), r->bytes.size() - r->at);
  std::memcpy(out, r->bytes.data() + r->at, count);
  r->at += count;
  return static_cast<int>(count);
}

// An open file positioned at the first frame's pixel data.
class FirstFrame {
 public:
  // Opening reads the screen descriptor, and find_frame then advances to the first image; ok()
  // stays false when opening fails or no usable image is found.
  explicit FirstFrame(std::string_view b) : reader_{b} {
    int error = 0;
    gif_ = DGifOpen(&reader_, read_bytes, &error);
    if (gif_) ok_ = find_frame();
  }
  ~FirstFrame() {
    if (gif_) DGifCloseFile(gif_, nullptr);
  }
  FirstFrame(const FirstFrame&) = delete;
  FirstFrame& operator=(const FirstFrame&) = delete;

  bool ok() const { return ok_; }
  GifFileType* gif() const { return gif_; }
  int transparent() const { return transparent_; }
  // The screen size, falling back to the frame's own size when the screen declares zero.
  int width() const { return gif_->SWidth > 0 ? gif_->SWidth : gif_->Image.Width; }
  int height() const { return gif_->SHeight > 0 ? gif_->SHeight : gif_->Image.Height; }
  // True only when the frame reaches every edge of the screen; otherwise the uncovered pixels
  // decode as transparent.
  bool covers_screen() const {
    const GifImageDesc& d = gif_->Image;
    return d.Left <= 0 && d.Top <= 0 && d.Left + d.Width >= width() && d.Top + d.Height >= height();
  }

 private:
  // Walks the records up to the first image descriptor. Each graphic control extension seen on the
  // way sets the transparent index, so the last one before the image wins.
  bool find_frame() {
    GifRecordType type;
    do {
      if (DGifGetRecordType(gif_, &type) == GIF_ERROR) return false;
      if (type == EXTENSION_RECORD_TYPE) {
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif_, &code, &block) == GIF_ERROR) return false;
        // block[0] holds the block's length, and a graphic control block needs at least 4 bytes.
        if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
          GraphicsControlBlock gcb;
          if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) transparent_ = gcb.TransparentColor;
        }
        // Every sub-block of the extension must be consumed before the next record type can be
        // read.
        while (block)
          if (DGifGetExtensionNext(gif_, &block) == GIF_ERROR) return false;
      }
    } while (type != IMAGE_DESC_RECORD_TYPE && type != TERMINATE_RECORD_TYPE);
    if (type != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif_) == GIF_ERROR) return false;
    const GifImageDesc& d = gif_->Image;
    // Both the frame and the screen must pass the size limit, and a local or global colour table
    // must exist for decoding.
    return image_size_allowed(d.Width, d.Height) && image_size_allowed(width(), height()) &&
           (d.ColorMap || gif_->SColorMap);
  }

  Reader reader_;
  GifFileType* gif_ = nullptr;
  int transparent_ = NO_TRANSPARENT_COLOR;
  bool ok_ = false;
};

// Data shorter than six bytes yields a shorter substring and fails both comparisons.
bool is_gif(std::string_view b) { return b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a"; }

}  // namespace

std::optional<ImageInfo> gif_info(std::string_view b) {
  if (!is_gif(b)) return std::nullopt;
  FirstFrame frame(b);
  if (!frame.ok()) return std::nullopt;
  // Alpha is reported for a transparent index, or for a frame that leaves part of the screen bare.
  const bool alpha = frame.transparent() != NO_TRANSPARENT_COLOR || !frame.covers_screen();
  return ImageInfo{ImageFormat::gif, frame.width(), frame.height(), 8, alpha};
}

bool gif_decode(std::string_view b, const ImageInfo& info, const PixelDestination& to) {
  FirstFrame frame(b);
  // Data whose size differs from the info the caller was given is rejected, so the rows match the
  // destination.
  if (!frame.ok() || frame.width() != info.width || frame.height() != info.height) return false;
  GifFileType* gif = frame.gif();
  const GifImageDesc d = gif->Image;
  const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;

  // Entries beyond the colour table stay opaque black, so any index past ColorCount still maps to
  // a colour.
  std::vector<uint32_t> palette(256, 0xFF000000u);
  for (int i = 0; i < std::min(map->ColorCount, 256); ++i) {
    const GifColorType& c = map->Colors[i];
    palette[i] = argb(255, c.Red, c.Green, c.Blue);
  }
  // The transparent index becomes 0, which is fully transparent black.
  if (frame.transparent() >= 0 && frame.transparent() < 256) palette[frame.transparent()] = 0;

  const int w = info.width, h = info.height;
  // The screen starts fully transparent, so any area the frame does not cover stays that way.
  std::vector<uint32_t> screen(static_cast<size_t>(w) * h, 0);
  std::vector<GifPixelType> line(d.Width);
  // Writes one decoded frame row at the frame's offset, skipping rows and columns outside the
  // screen.
  auto put_line = [&](int row) {
    const int y = d.Top + row;
    if (y < 0 || y >= h) return;
    for (int x = 0; x < d.Width; ++x) {
      const int sx = d.Left + x;
      if (sx >= 0 && sx < w) screen[static_cast<size_t>(y) * w + sx] = palette[line[x]];
    }
  };
  if (d.Interlace) {
    // Interlaced rows arrive in four passes. A 5-row frame, for example, arrives in the order 0,
    // 4, 2, 1, 3.
    static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int row = kStart[pass]; row < d.Height; row += kStep[pass]) {
        if (DGifGetLine(gif, line.data(), d.Width) == GIF_ERROR) return false;
        put_line(row);
      }
  } else {
    for (int row = 0; row < d.Height; ++row) {
      if (DGifGetLine(gif, line.data(), d.Width) == GIF_ERROR) return false;
      put_line(row);
    }
  }
  for (int y = 0; y < h; ++y) store_row(to, y, h, screen.data() + static_cast<size_t>(y) * w, w);
  return true;
}

}  // namespace vx::platform::codec

namespace vx::platform {
namespace {

// Collects the encoded file in memory through write_bytes.
struct Writer {
  std::string out;
};

// This is giflib's output callback; it appends all n bytes and reports them all as written.
int write_bytes(GifFileType* gif, const GifByteType* data, int n) {
  static_cast<Writer*>(gif->UserData)->out.append(reinterpret_cast<const char*>(data), static_cast<size_t>(n));
  return n;
}

// The image's own colours when there are at most `limit` of them.
bool exact_palette(ArgbView image, int limit, std::vector<GifColorType>& palette, std::vector<GifByteType>& indices) {
  std::unordered_map<uint32_t, GifByteType> index_of;
  // indices holds one entry per pixel, so its size is the pixel count.
  const size_t count = indices.size();
  for (size_t i = 0; i < count; ++i) {
    // Alpha is masked off here, so colours that differ only in alpha share one index.
    const uint32_t rgb = image.pixels[i] & 0xFFFFFF;
    auto found = index_of.find(rgb);
    if (found == index_of.end()) {
      // A colour beyond the limit abandons the exact palette. Quantization then overwrites the
      // indices filled so far.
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
  // Null pixels or an empty size give an empty string, as does every failure below.
  if (!image.pixels || image.width < 1 || image.height < 1) return {};
  const size_t count = static_cast<size_t>(image.width) * image.height;
  // GifQuantizeBuffer takes the colour channels as separate planes.
  std::vector<GifByteType> red(count), green(count), blue(count), indices(count);
  for (size_t i = 0; i < count; ++i) {
    uint32_t p = image.pixels[i];
    red[i] = static_cast<GifByteType>(p >> 16), green[i] = static_cast<GifByteType>(p >> 8);
    blue[i] = static_cast<GifByteType>(p);
  }
  // With alpha, index 255 is kept for the transparent colour.
  const int limit = alpha ? 255 : 256;
  std::vector<GifColorType> palette(256, GifColorType{0, 0, 0});
  // Quantization runs only when the image has more than limit distinct colours.
  if (!exact_palette(image, limit, palette, indices)) {
    int colours = limit;
    if (GifQuantizeBuffer(image.width, image.height, &colours, red.data(), green.data(), blue.data(),
                          indices.data(), palette.data()) == GIF_ERROR)
      return {};
  }
  // Pixels with alpha below 128 take index 255, so alpha 127 becomes transparent while 128 keeps
  // its colour.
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
    // Asks for the GIF89a version, which the graphic control extension below belongs to.
    EGifSetGifVersion(gif, true);
    // The screen uses 8-bit colour resolution, background index 0, and the 256-entry map as its
    // global table.
    ok = EGifPutScreenDesc(gif, image.width, image.height, 8, 0, map) == GIF_OK;
  }
  if (ok && alpha) {
    // The block's fields are: no disposal, no user input, zero delay, and index 255 as the
    // transparent colour.
    GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, 255};
    GifByteType extension[4];
    size_t length = EGifGCBToExtension(&gcb, extension);
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_OK;
  }
  // The image covers the whole screen, is not interlaced, and uses the global map.
  ok = ok && EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, nullptr) == GIF_OK;
  for (int y = 0; ok && y < image.height; ++y)
    ok = EGifPutLine(gif, &indices[static_cast<size_t>(y) * image.width], image.width) == GIF_OK;
  // The file is closed even after an earlier failure, and the result counts as good only if
  // writing and closing both succeeded.
  ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
  GifFreeMapObject(map);
  return ok ? writer.out : std::string();
}

}  // namespace vx::platform
