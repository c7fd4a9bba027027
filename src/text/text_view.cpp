/*
 * Supplies the engine's view size and builds texture brushes by reading an image file and copying
 * its decoded pixels one by one into an ARGB buffer.
 */
#include "text/text_view.h"

#include "engine/core.h"
#include "image/bitmap.h"
#include "platform/files.h"

namespace vx::text {

ViewSize current_view() { return {engine::view_width(), engine::view_height()}; }

std::optional<Brush> load_texture_brush(std::string_view gbk_path) {
  auto bytes = platform::read_file(gbk_path);
  if (!bytes) return std::nullopt;
  image::Bitmap image;
  // A file that reads but fails to decode also gives no brush.
  if (!image.load(*bytes, false)) return std::nullopt;
  codec::ArgbPixels pixels(image.width(), image.height());
  for (int32_t y = 0; y < pixels.height; ++y)
    for (int32_t x = 0; x < pixels.width; ++x) pixels.at(x, y) = image.pixel(x, y);
  return Brush::texture(std::move(pixels));
}

}  // namespace vx::text
