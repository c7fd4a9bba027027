#include "text/error_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/input.h"
#include "engine/message_pump.h"
#include "engine/presented_frame.h"
#include "engine/screen_capture.h"
#include "engine/texture.h"
#include "engine/window_procedure.h"
#include "gl/draw.h"
#include "gl/names.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/game_window.h"
#include "textbase/encoding.h"
#include "textbase/fonts.h"
#include "textbase/line_wrap.h"
#include "platform/message_box.h"
#include "platform/window_messages.h"
#include "text/error_screen_layout.h"
#include "text/fill_rectangle.h"
#include "text/texture_text.h"

namespace vx::text {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kDarken = 180u << 24;                // black at alpha 180
constexpr uint32_t kButtonHover = 100u << 24 | 0xFFFFFF;  // white at alpha 100
constexpr uint32_t kScrollTrack = 60u << 24 | 0xFFFFFF;   // white at alpha 60
constexpr uint32_t kHintColour = 0xFFC8C8C8;              // light grey

// The last presented frame as a texture, through a screen capture and the
// texture loader; deleted when the screen closes.
gl::Texture capture_view(int32_t w, int32_t h) {
  if (w <= 0 || h <= 0) return {};
  return gl::Texture(engine::load_texture(engine::capture_screen(0, 0, w, h), 0));
}

// Untinted: the colour last set (the grey key hint) would tint it.
void draw_background(const gl::Texture& texture, int32_t w, int32_t h) {
  gl::set_colour(kWhite);
  gl::draw_flipped_texture(texture.get(), w, h);
}

void outline(int32_t x, int32_t y, int32_t w, int32_t h) {
  gl::set_colour(kWhite);
  gl::outline_rect(x, y, w, h);
}


// What the player did on the screen, recorded by the screen's window
// procedure, which stands in front of the chain while the screen is shown.
struct ScreenInput {
  bool done = false;
  bool copy = false;
  int scroll = 0;  // lines, positive downward
  int page = 1;    // lines a page key moves
  engine::WindowProcedure previous = nullptr;
};
ScreenInput* g_input = nullptr;

intptr_t error_screen_procedure(const platform::WindowMessage& m) {
  ScreenInput& in = *g_input;
  switch (m.message) {
    case platform::wm::kKeyDown: {
      const bool repeat = (m.lparam & platform::kKeyWasDown) != 0;
      switch (static_cast<int>(m.wparam)) {
        case platform::vk::kReturn:
        case platform::vk::kEscape:
        case platform::vk::kSpace:
          if (!repeat) in.done = true;  // a key held since before the screen does not close it
          return 0;
        case platform::vk::kUp: in.scroll -= 1; return 0;
        case platform::vk::kDown: in.scroll += 1; return 0;
        case platform::vk::kPrior: in.scroll -= in.page; return 0;
        case platform::vk::kNext: in.scroll += in.page; return 0;
        case platform::vk::kHome: in.scroll = -1 << 20; return 0;
        case platform::vk::kEnd: in.scroll = 1 << 20; return 0;
        case 'C':
          if (engine::key_held(platform::vk::kControl)) {
            in.copy = true;
            return 0;
          }
          break;
        default:
          break;
      }
      break;
    }
    case platform::wm::kMouseWheel: {
      const int32_t delta = static_cast<int32_t>(static_cast<uint32_t>(m.wparam)) >> 16;
      if (delta != 0) in.scroll += delta > 0 ? -3 : 3;  // three lines a notch, away from the user is up
      break;
    }
    case platform::wm::kClose:
      in.done = true;  // and on to the game's close query, as always
      break;
    default:
      break;
  }
  return engine::call_window_procedure(in.previous, m);
}

// Wraps the report to the text area. Each character is as wide as its glyph
// and never narrower than texture text sizes it, so a wrapped line's bitmap
// fits the area too.
std::vector<std::string> wrap_report(std::string_view gbk_text, const text::TextureText& message, int32_t em,
                                     int32_t width) {
  std::shared_ptr<textbase::Font> font = textbase::open_font(textbase::gbk("黑体"), static_cast<float>(em), false, false, true);
  auto char_width = [&](std::string_view ch) {
    const int by_bytes = static_cast<int>(std::ceil(message.half_height() * static_cast<float>(ch.size())));
    const std::u32string code = textbase::gbk_to_utf32(ch);
    const int by_glyph = code.empty() || !font->valid() ? 0 : font->glyph(code[0]).advance;
    return std::max(by_bytes, by_glyph);
  };
  std::vector<std::string> lines = textbase::wrap_gbk_lines(gbk_text, width, char_width);
  while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  return lines;
}

std::string join_lines(const std::vector<std::string>& lines, int first, int count) {
  std::string out;
  for (int i = first; i < first + count && i < static_cast<int>(lines.size()); ++i) {
    if (i > first) out += "\r\n";
    out += lines[static_cast<size_t>(i)];
  }
  return out;
}

void draw_scroll_bar(const ErrorScreenLayout& l, int32_t view_width, int first, int visible, int total) {
  const float bar_width = std::max(3.0f, l.margin / 2.0f);
  const float x = view_width - l.margin / 2.0f - bar_width / 2.0f;
  const float track = static_cast<float>(l.text.height);
  text::fill_rectangle(x, static_cast<float>(l.text.y), bar_width, track, kScrollTrack);
  const float thumb = std::max(bar_width * 2, track * static_cast<float>(visible) / static_cast<float>(total));
  const float top = (track - thumb) * static_cast<float>(first) / static_cast<float>(total - visible);
  text::fill_rectangle(x, static_cast<float>(l.text.y) + top, bar_width, thumb, kWhite);
}

}  // namespace

void show_error_screen(std::string_view gbk_text) {
  // A run without a player (VX_NONINTERACTIVE) must not wait for a click:
  // the report goes where silent message boxes go.
  if (platform::message_boxes_are_silent()) {
    platform::error_box(textbase::gbk("发现错误:\r\n") + std::string(gbk_text), textbase::gbk("错误"));
    return;
  }
  const int32_t w = engine::view_width(), h = engine::view_height();
  const text::ViewSize view{w, h};
  const ErrorScreenLayout layout = layout_error_screen(w, h);
  engine::show_cursor_over_window();

  const int32_t message_em = w / 40;
  text::TextureText message(textbase::gbk("黑体"), message_em, true, 0);
  text::TextureText button(textbase::gbk("黑体"), layout.button_font, true, 0);
  text::TextureText hint(textbase::gbk("黑体"), layout.hint_font, true, 0);
  const gl::Texture background = capture_view(w, h);
  const ErrorScreenRect& b = layout.button;

  const std::vector<std::string> lines = wrap_report(gbk_text, message, message_em, layout.text.width);
  const int total = static_cast<int>(lines.size());
  const int visible = std::min(total, visible_line_count(layout, message.font_height()));
  const bool scrolls = total > visible;
  int first = 0;
  bool copied = false;

  ScreenInput input;
  input.page = std::max(1, visible - 1);
  g_input = &input;
  input.previous = engine::push_window_procedure(error_screen_procedure);

  while (!input.done) {
    int sx = 0, sy = 0;
    engine::window().cursor_screen_position(sx, sy);
    const platform::ScreenRect client = engine::window().client_rect();
    const int cx = sx - client.left, cy = sy - client.top;

    gl::clear_buffers();
    draw_background(background, w, h);
    text::fill_rectangle(0, 0, static_cast<float>(w), static_cast<float>(h), kDarken);
    if (b.contains(cx, cy)) {
      text::fill_rectangle(static_cast<float>(b.x), static_cast<float>(b.y), static_cast<float>(b.width),
                           static_cast<float>(b.height), kButtonHover);
      if (engine::key_pressed_this_frame(platform::vk::kLButton)) input.done = true;
    }
    outline(b.x, b.y, b.width, b.height);
    message.display(layout.text.x, layout.text.y, join_lines(lines, first, visible), kWhite, view);
    if (scrolls) draw_scroll_bar(layout, w, first, visible, total);
    button.display(b.x, layout.button_text_y, "OK", kWhite, view);
    std::string keys = copied ? textbase::gbk("报告已复制到剪贴板") : textbase::gbk("回车/Esc 关闭   Ctrl+C 复制报告");
    if (scrolls) keys += textbase::gbk("   ↑↓/滚轮 滚动");
    hint.display(layout.margin, layout.hint_y, keys, kHintColour, view);

    engine::present_frame();
    engine::clear_key_presses();
    platform::sleep_ms(1);
    engine::pump_window_messages();

    first = clamp_first_line(first + input.scroll, total, visible);
    input.scroll = 0;
    if (input.copy) {
      copied = platform::set_clipboard_text(gbk_text) || copied;
      input.copy = false;
    }
  }
  engine::push_window_procedure(input.previous);
  g_input = nullptr;
  // The texts and the background texture are deleted as they go out of scope.
}

bool show_error_screen_in_window(std::string_view gbk_text) {
  // Without a window the error screen can be neither seen nor dismissed.
  if (!engine::window_created()) return false;
  show_error_screen(gbk_text);
  return true;
}

}  // namespace vx::text
