#include "text/texture_text.h"

#include <algorithm>
#include <utility>

#include "gl/draw.h"
#include "gl/texture_upload.h"
#include "textbase/encoding.h"
#include "textbase/fonts.h"
#include "text/bitmap_texture.h"
#include "text/text_raster.h"

namespace vx::text {
namespace {

// The family whose bitmaps are made 10 % larger each way ("微软雅黑" in GBK).
constexpr std::string_view kEnlargedFamily = "\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA";

constexpr int32_t kMaxBitmapPixels = 16 << 20;

// A bitmap larger than the driver's textures could never be uploaded: keep
// the part that fits, and no more lines than 64 MB of pixels hold.
BitmapSize uploadable(BitmapSize size) {
  const int32_t limit = gl::max_texture_size();
  size.width = std::min(size.width, limit);
  size.height = std::min(size.height, limit);
  if (size.width > 0) size.height = std::min<int32_t>(size.height, kMaxBitmapPixels / size.width);
  return size;
}

}  // namespace

TextureText::TextureText(std::string_view gbk_family, int32_t size, bool antialias, int32_t style)
    : font_request_{std::string(gbk_family), static_cast<float>(size), (style & kBold) != 0, (style & kItalic) != 0,
                    antialias},
      font_(textbase::open_font(gbk_family, font_request_.size, font_request_.bold, font_request_.italic, antialias)),
      brush_(Brush::solid(0xFFFFFFFF)),
      underline_((style & kUnderline) != 0),
      strikeout_((style & kStrikeout) != 0),
      font_height_(font_->metrics().line_spacing),
      half_height_(font_height_ / 2.0f),
      enlarge_(gbk_family == kEnlargedFamily) {}

TextureText::~TextureText() = default;

textbase::Font& TextureText::font() const {
  if (!font_) {
    const FontRequest& r = font_request_;
    font_ = textbase::open_font(r.gbk_family, r.size, r.bold, r.italic, r.antialias);
  }
  return *font_;
}

int TextureText::count_lines(std::string_view gbk_text) { return text::count_lines(gbk_text, widest_line_); }

BitmapSize TextureText::bitmap_size_for(std::string_view gbk_text) {
  const int lines = count_lines(gbk_text);
  return bitmap_size(font_height_, half_height_, lines, widest_line_, enlarge_);
}

codec::ArgbPixels TextureText::draw_bitmap(std::string_view gbk_text, BitmapSize size) const {
  codec::ArgbPixels bitmap(size.width, size.height);
  if (brush_)
    draw_text(canvas_rows(bitmap, true), font(), textbase::gbk_to_utf32(gbk_text), {underline_, strikeout_}, *brush_);
  return bitmap;
}

uint32_t TextureText::make_texture(std::string_view gbk_text, BitmapSize size) const {
  return upload_bitmap_texture(draw_bitmap(gbk_text, uploadable(size))).name;
}

void TextureText::display(int32_t x, int32_t y, std::string_view gbk_text, uint32_t colour, ViewSize view) {
  if (x > view.width || y > view.height) return;
  if (gbk_text.empty()) return;
  if (gbk_text != last_text_) {
    dirty_ = true;
    last_text_ = gbk_text;
  }
  if (dirty_) {
    BitmapSize size = bitmap_size_for(last_text_);
    if (high_frequency_) size = clip_to_view(size, x, y, view.width, view.height);
    replace_texture(size);
    dirty_ = false;
  }
  if (!record_.texture) return;  // nothing to draw: empty bitmap or released
  gl::set_colour(colour);
  gl::quad_with_texture(record_.texture.get(), record_.width, record_.height, static_cast<float>(x),
                        static_cast<float>(y));
}

void TextureText::replace_texture(BitmapSize size) {
  ++renderings_;
  size = uploadable(size);
  if (record_.texture && size.width == record_.width && size.height == record_.height) {
    // Same size and format: the new texels go into the texture we have.
    refill_bitmap_texture(record_.texture.get(), draw_bitmap(last_text_, size));
    return;
  }
  record_ = {};  // deletes the old texture
  const engine::StoredTexture stored = upload_bitmap_texture(draw_bitmap(last_text_, size));
  record_.texture = gl::Texture(stored.name);
  if (!record_.texture) return;  // an empty bitmap: nothing to draw
  record_.width = stored.width;
  record_.height = stored.height;
}

uint32_t TextureText::render_to_new_texture(std::string_view gbk_text) {
  return make_texture(gbk_text, bitmap_size_for(gbk_text));
}

void TextureText::set_brush(std::optional<Brush> brush) {
  brush_ = std::move(brush);
  dirty_ = true;
}

void TextureText::release() {
  // Displaying the same text again draws nothing until the text or the
  // brush changes.
  record_.texture.reset();
  dirty_ = false;
  font_.reset();
}

}  // namespace vx::text
