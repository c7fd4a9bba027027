// What the texture-text functions need from the rest of the engine: the view
// size, and images for texture brushes.
#pragma once
#include <optional>
#include <string_view>

#include "text/brush.h"
#include "text/texture_text.h"

namespace vx::text {

ViewSize current_view();

// A texture brush tiled from an image file (GBK name); none when the file
// cannot be read or decoded.
std::optional<Brush> load_texture_brush(std::string_view gbk_path);

}  // namespace vx::text
