/*
 * Places the error screen's parts for a view size and keeps its scrolling in range. The scale is
 * the smaller of width / 800 and height / 600, kept within 0.4 to 2, and it sizes the button and
 * both fonts. The report's area keeps a margin on every side and ends one margin above the button.
 */
#include "text/error_screen_layout.h"

#include <algorithm>
#include <cmath>

namespace vx::text {
namespace {

constexpr double kButtonWidth = 61;
constexpr double kButtonHeight = 50;
constexpr double kButtonFont = 45;
constexpr double kButtonRise = 100;  // from the view's bottom to the button's top
constexpr double kHintFont = 16;

int32_t trunc32(double v) { return static_cast<int32_t>(std::trunc(v)); }

}  // namespace

ErrorScreenLayout layout_error_screen(int32_t w, int32_t h) {
  ErrorScreenLayout l;
  // A 1024 x 768 view gives scale 1.28, margin 12, a 78 x 64 button at 472, 640, and a 1000 x 616
  // text area.
  l.scale = std::clamp(std::min(w / 800.0, h / 600.0), 0.4, 2.0);
  l.margin = std::max(4, w / 80);
  l.button.width = trunc32(kButtonWidth * l.scale);
  l.button.height = trunc32(kButtonHeight * l.scale);
  l.button.x = trunc32(w / 2.0 - kButtonWidth * l.scale / 2.0);
  l.button.y = trunc32(h - kButtonRise * l.scale);
  l.button_font = trunc32(kButtonFont * l.scale);
  l.button_text_y = trunc32(l.button.y + 3 * l.scale);
  l.hint_font = std::max(12, trunc32(kHintFont * l.scale));
  const int32_t below_button = l.button.y + l.button.height;
  l.hint_y = below_button + std::max(0, (h - below_button - l.hint_font) / 2);
  l.text = {l.margin, l.margin, std::max(1, w - 2 * l.margin), std::max(1, l.button.y - 2 * l.margin)};
  return l;
}

int visible_line_count(const ErrorScreenLayout& layout, float line_height) {
  if (line_height <= 0) return 1;
  return std::max(1, static_cast<int>(layout.text.height / line_height));
}

int clamp_first_line(int first, int total, int visible) {
  return std::clamp(first, 0, std::max(0, total - visible));
}

}  // namespace vx::text
