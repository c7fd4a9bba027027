#include "text/text_view.h"

namespace vx::text {

ViewSize current_view() { return {}; }

std::optional<Brush> load_texture_brush(std::string_view) { return std::nullopt; }

}  // namespace vx::text
