/*
 * Lays out, draws and runs the message box window. lay_out wraps the GBK text into at most
 * kMaxLines UTF-32 lines and places the buttons. draw_box paints a Canvas from that Layout, and
 * present copies the canvas to the window surface. run_message_box_window opens the fonts and
 * video and sets two SDL hints for as long as the box is up. It then loops: redraw when stale,
 * check for a close signal, wait for an event, and take the answer from a key, a click or the
 * close button. Events of other windows are held and pushed back to SDL once the box's window is
 * destroyed.
 */
#include "platform/message_box_window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/close_signals.h"
#include "platform/video_start.h"
#include "textbase/encoding.h"
#include "textbase/fonts.h"
#include "textbase/line_wrap.h"

namespace vx::platform {
namespace {

// The margin around the box. The button band is one button height plus one margin tall, so the
// buttons sit centred in it with half a margin above and below.
constexpr int kPadding = 16;
constexpr int kTextEm = 16;
constexpr int kIconSize = 32;
// The width at which wrap_gbk_lines breaks the text; the box is sized to the widest resulting
// line, not to this width.
constexpr int kMaxTextWidth = 520;
// A box is never narrower than this, even for one short line and one button.
constexpr int kMinWidth = 220;
// A box shows at most this many lines of text; a longer text is cut, its
// last shown line saying so. Only the start of a long text is laid out.
constexpr size_t kMaxLines = 40;
// Only this many bytes, cut back to whole GBK characters, are wrapped; anything past them shows as
// the ellipsis line.
constexpr size_t kMaxLaidOutBytes = 16384;
constexpr int kButtonWidth = 84;
constexpr int kButtonHeight = 28;
constexpr int kButtonGap = 10;
// Colours are ARGB with full alpha, the format the canvas stores and present declares to SDL.
constexpr uint32_t kBackground = 0xFFFFFFFF;
constexpr uint32_t kButtonBand = 0xFFF0F0F0;
constexpr uint32_t kButtonFace = 0xFFE1E1E1;
constexpr uint32_t kButtonBorder = 0xFFADADAD;
constexpr uint32_t kFocusBorder = 0xFF0078D7;
constexpr uint32_t kText = 0xFF000000;

// The labels are UTF-8 source text; draw_box passes them through textbase::gbk and gbk_to_utf32
// before drawing.
const char* button_label(MessageBoxAnswer answer) {
  switch (answer) {
    case MessageBoxAnswer::ok: return "确定";
    case MessageBoxAnswer::cancel: return "取消";
    case MessageBoxAnswer::abort: return "中止";
    case MessageBoxAnswer::retry: return "重试";
    case MessageBoxAnswer::ignore: return "忽略";
    case MessageBoxAnswer::yes: return "是";
    case MessageBoxAnswer::no: return "否";
  }
  // Reached only for a value outside the enumeration, and gives an empty label.
  return "";
}

// An ARGB canvas the box is drawn into, copied to the window surface.
struct Canvas {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;

  // Clips the rectangle to the canvas, so callers may pass rectangles that lie partly or wholly
  // outside it.
  void fill(int x, int y, int w, int h, uint32_t colour) {
    for (int row = std::max(0, y); row < std::min(height, y + h); ++row)
      for (int col = std::max(0, x); col < std::min(width, x + w); ++col)
        pixels[static_cast<size_t>(row) * width + col] = colour;
  }
  // Four filled strips along the edges; the corners are painted twice with the same colour.
  void frame(int x, int y, int w, int h, int thickness, uint32_t colour) {
    fill(x, y, w, thickness, colour);
    fill(x, y + h - thickness, w, thickness, colour);
    fill(x, y, thickness, h, colour);
    fill(x + w - thickness, y, thickness, h, colour);
  }
  // Mixes each of the three colour channels by coverage out of 255, rounded to nearest, and forces
  // full alpha. Example: white over black at coverage 128 gives (255*128 + 0*127 + 127)/255 = 128
  // per channel.
  void blend(int x, int y, uint32_t colour, uint8_t coverage) {
    if (x < 0 || y < 0 || x >= width || y >= height || coverage == 0) return;
    uint32_t& d = pixels[static_cast<size_t>(y) * width + x];
    uint32_t out = 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8) {
      const uint32_t s = colour >> shift & 0xFF, t = d >> shift & 0xFF;
      out |= (s * coverage + t * (255 - coverage) + 127) / 255 << shift;
    }
    d = out;
  }
};

// The plain sum of glyph advances, with no kerning. It sizes the box and centres the labels and
// icon marks.
int text_width(textbase::Font& font, std::u32string_view text) {
  int w = 0;
  for (char32_t c : text) w += font.glyph(c).advance;
  return w;
}

// Draws one line with its top at y.
void draw_line(Canvas& canvas, textbase::Font& font, int x, int y, std::u32string_view text, uint32_t colour) {
  // Glyphs are placed from the baseline, one ascent (rounded to whole pixels) below the line's
  // top.
  const int baseline = y + static_cast<int>(std::lround(font.metrics().ascent));
  for (char32_t c : text) {
    const textbase::Glyph& g = font.glyph(c);
    // Each coverage bitmap is width*height bytes, row-major; g.left and g.top offset it from the
    // pen position and the baseline.
    for (int row = 0; row < g.height; ++row)
      for (int col = 0; col < g.width; ++col)
        canvas.blend(x + g.left + col, baseline - g.top + row, colour,
                     g.coverage[static_cast<size_t>(row) * g.width + col]);
    x += g.advance;
  }
}

// A filled anti-aliased circle kIconSize across, with a white mark from the symbol font centred in
// it; the none icon draws nothing.
void draw_icon(Canvas& canvas, textbase::Font& symbol_font, int x, int y, MessageBoxIcon icon) {
  uint32_t colour = 0;
  const char32_t* mark = U"";
  switch (icon) {
    case MessageBoxIcon::none: return;
    case MessageBoxIcon::error: colour = 0xFFE81123, mark = U"×"; break;
    case MessageBoxIcon::warning: colour = 0xFFF0A30A, mark = U"!"; break;
    case MessageBoxIcon::information: colour = 0xFF0078D7, mark = U"i"; break;
    case MessageBoxIcon::question: colour = 0xFF0078D7, mark = U"?"; break;
  }
  const double r = kIconSize / 2.0;
  for (int row = 0; row < kIconSize; ++row)
    for (int col = 0; col < kIconSize; ++col) {
      const double d = std::hypot(col + 0.5 - r, row + 0.5 - r);
      // Coverage falls off linearly over one pixel across the edge. A pixel centre at distance r
      // gets 0.5, and one at r-0.5 or nearer gets full coverage.
      const double cover = std::clamp(r - d + 0.5, 0.0, 1.0);
      canvas.blend(x + col, y + row, colour, static_cast<uint8_t>(cover * 255));
    }
  const int w = text_width(symbol_font, mark);
  // The mark's whole line box is centred rather than its ink, so the mark sits where the font's
  // metrics place it.
  const int h = static_cast<int>(symbol_font.metrics().line_spacing);
  draw_line(canvas, symbol_font, x + (kIconSize - w) / 2, y + (kIconSize - h) / 2, mark, 0xFFFFFFFF);
}

// The pixel geometry of one box. lay_out computes it once, and both draw_box and the click test
// read it; buttons holds one rectangle per answer, left to right.
struct Layout {
  int width = 0, height = 0;
  int text_x = 0, text_y = 0, line_height = 0;
  int band_y = 0;
  std::vector<std::u32string> lines;
  std::vector<SDL_Rect> buttons;
};

// char_width gives wrap_gbk_lines the advance of a GBK character's first code point, or 0 when the
// character does not convert.
Layout lay_out(textbase::Font& font, std::string_view gbk_text, size_t button_count, bool has_icon) {
  Layout l;
  auto char_width = [&](std::string_view ch) {
    const std::u32string c = textbase::gbk_to_utf32(ch);
    return c.empty() ? 0 : font.glyph(c[0]).advance;
  };
  int widest = 0;
  // whole_gbk_characters keeps the cut from splitting a two-byte character at the kMaxLaidOutBytes
  // boundary.
  const std::string_view shown = gbk_text.substr(0, textbase::whole_gbk_characters(gbk_text.substr(0, kMaxLaidOutBytes)));
  for (const std::string& line : textbase::wrap_gbk_lines(shown, kMaxTextWidth, char_width)) {
    l.lines.push_back(textbase::gbk_to_utf32(line));
    widest = std::max(widest, text_width(font, l.lines.back()));
  }
  while (l.lines.size() > 1 && l.lines.back().empty()) l.lines.pop_back();
  // Trailing empty lines have been dropped by now, though one line always remains. Too many lines,
  // or text past the laid-out bytes, leave kMaxLines-1 lines plus an ellipsis line; 55 wrapped
  // lines, for example, become 39 plus the ellipsis.
  if (l.lines.size() > kMaxLines || shown.size() < gbk_text.size()) {
    l.lines.resize(std::min(l.lines.size(), kMaxLines - 1));
    l.lines.push_back(U"\u2026");  // the rest is on standard error
  }
  // At least one pixel, so line positions stay distinct even if the font reports zero spacing.
  l.line_height = std::max(1, static_cast<int>(std::ceil(font.metrics().line_spacing)));
  l.text_x = kPadding + (has_icon ? kIconSize + 12 : 0);
  // n buttons take n widths and n-1 gaps; three buttons take 3*94 - 10 = 272 pixels.
  const int buttons_width = static_cast<int>(button_count) * (kButtonWidth + kButtonGap) - kButtonGap;
  // The largest of three widths: the minimum; the icon offset plus the widest line plus the right
  // margin; and the button row plus both margins.
  l.width = std::max({kMinWidth, l.text_x + widest + kPadding, buttons_width + 2 * kPadding});
  const int text_height = static_cast<int>(l.lines.size()) * l.line_height;
  const int body = std::max(text_height, has_icon ? kIconSize : 0);
  // Text shorter than the icon is centred against the icon vertically. Taller text starts at the
  // top margin, and the icon stays at the top.
  l.text_y = kPadding + std::max(0, (body - text_height) / 2);
  l.band_y = kPadding * 2 + body;
  l.height = l.band_y + kButtonHeight + kPadding;
  // The button row ends one margin from the right edge.
  int x = l.width - kPadding - buttons_width;  // right-aligned, as Windows places them
  for (size_t i = 0; i < button_count; ++i, x += kButtonWidth + kButtonGap)
    l.buttons.push_back(SDL_Rect{x, l.band_y + kPadding / 2, kButtonWidth, kButtonHeight});
  return l;
}

// Repaints the whole canvas on every call, so the previous focus frame is overwritten along with
// everything else.
void draw_box(Canvas& canvas, const Layout& l, textbase::Font& font, textbase::Font& symbol_font, MessageBoxIcon icon,
              const std::vector<MessageBoxAnswer>& answers, size_t focused) {
  canvas.fill(0, 0, canvas.width, canvas.height, kBackground);
  canvas.fill(0, l.band_y, canvas.width, canvas.height - l.band_y, kButtonBand);
  draw_icon(canvas, symbol_font, kPadding, kPadding, icon);
  for (size_t i = 0; i < l.lines.size(); ++i)
    draw_line(canvas, font, l.text_x, l.text_y + static_cast<int>(i) * l.line_height, l.lines[i], kText);
  for (size_t i = 0; i < answers.size(); ++i) {
    const SDL_Rect& b = l.buttons[i];
    canvas.fill(b.x, b.y, b.w, b.h, kButtonFace);
    // The focused button gets a two-pixel frame in the focus colour; the others get a one-pixel
    // frame.
    canvas.frame(b.x, b.y, b.w, b.h, i == focused ? 2 : 1, i == focused ? kFocusBorder : kButtonBorder);
    const std::u32string label = textbase::gbk_to_utf32(textbase::gbk(button_label(answers[i])));
    const int w = text_width(font, label);
    // Labels are centred horizontally by text_width and vertically by the line height.
    draw_line(canvas, font, b.x + (b.w - w) / 2, b.y + (b.h - l.line_height) / 2, label, kText);
  }
}

// Wraps the canvas pixels in a temporary SDL surface that uses them in place, then blits it onto
// the window surface, which converts the pixel format if needed. Without a window surface nothing
// is drawn.
void present(SDL_Window* window, Canvas& canvas) {
  SDL_Surface* target = SDL_GetWindowSurface(window);
  if (!target) return;
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(canvas.pixels.data(), canvas.width, canvas.height, 32,
                                                           canvas.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (source) {
    SDL_BlitSurface(source, nullptr, target, nullptr);
    SDL_FreeSurface(source);
  }
  SDL_UpdateWindowSurface(window);
}

// The window an event belongs to, 0 for events of no window.
Uint32 event_window(const SDL_Event& e) {
  // Only the listed event types are tied to a window. Everything else, quit included, counts as
  // foreign and is held for the game window.
  switch (e.type) {
    case SDL_WINDOWEVENT: return e.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return e.key.windowID;
    case SDL_TEXTINPUT: return e.text.windowID;
    case SDL_TEXTEDITING: return e.edit.windowID;
    case SDL_MOUSEMOTION: return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return e.button.windowID;
    case SDL_MOUSEWHEEL: return e.wheel.windowID;
    default: return 0;
  }
}

}  // namespace

// The order matches the left-to-right button rectangles and the focus index; index 0 is what Enter
// answers at first.
std::vector<MessageBoxAnswer> button_answers(MessageBoxButtons buttons) {
  using A = MessageBoxAnswer;
  switch (buttons) {
    case MessageBoxButtons::ok: return {A::ok};
    case MessageBoxButtons::ok_cancel: return {A::ok, A::cancel};
    case MessageBoxButtons::abort_retry_ignore: return {A::abort, A::retry, A::ignore};
    case MessageBoxButtons::yes_no_cancel: return {A::yes, A::no, A::cancel};
    case MessageBoxButtons::yes_no: return {A::yes, A::no};
    case MessageBoxButtons::retry_cancel: return {A::retry, A::cancel};
  }
  return {A::ok};
}

// Needs at least one answer, and button_answers never returns an empty list. yes_no gives no;
// abort_retry_ignore gives ignore.
MessageBoxAnswer escape_answer(const std::vector<MessageBoxAnswer>& answers) {
  for (MessageBoxAnswer a : answers)
    if (a == MessageBoxAnswer::cancel) return a;
  return answers.back();
}

// An SDL hint set while the box is up; the value it had goes back after.
class HintWhileShown {
 public:
  // Saves the hint's current value, as an empty string when it is unset, then overrides it.
  HintWhileShown(const char* name, const char* value) : name_(name), was_(SDL_GetHint(name) ?: "") {
    SDL_SetHint(name, value);
  }
  // An empty saved value is put back as nullptr, which leaves the hint unset.
  ~HintWhileShown() { SDL_SetHint(name_, was_.empty() ? nullptr : was_.c_str()); }
  HintWhileShown(const HintWhileShown&) = delete;
  HintWhileShown& operator=(const HintWhileShown&) = delete;

 private:
  const char* name_;
  std::string was_;
};

// Returns nullopt when the text font is invalid, video cannot start or the window cannot be
// created.
std::optional<MessageBoxAnswer> run_message_box_window(std::string_view gbk_text, std::string_view gbk_title,
                                                       const std::vector<MessageBoxAnswer>& answers,
                                                       MessageBoxIcon icon) {
  std::shared_ptr<textbase::Font> font = textbase::open_font(textbase::gbk("黑体"), kTextEm, false, false, true);
  std::shared_ptr<textbase::Font> symbol_font = textbase::open_font(textbase::gbk("黑体"), 22, true, false, true);
  // Fonts are checked before start_video, so a missing font never starts video. Every path past
  // this check reaches SDL_QuitSubSystem.
  if (!font->valid() || !start_video()) return std::nullopt;
  // Closing the box must not read as the end of the program.
  const HintWhileShown quit_on_close(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // The box draws into SDL's window surface. Left to itself, SDL decides how
  // to back that surface when the box first draws, just after it was shown:
  // it makes a hidden GL window and context of its own to ask the driver,
  // and with some drivers remakes the box's X window for a GL renderer (a
  // window manager or input tool that found the first window loses it). A
  // plain X image needs neither.
  const HintWhileShown acceleration(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

  // The layout comes first so that the window is created at its final size.
  const Layout layout = lay_out(*font, gbk_text, answers.size(), icon != MessageBoxIcon::none);
  // The window is created hidden, then shown, raised and given input focus, so keys go to the box.
  SDL_Window* window = SDL_CreateWindow(textbase::gbk_to_utf8(gbk_title).c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, layout.width, layout.height, SDL_WINDOW_HIDDEN);
  std::optional<MessageBoxAnswer> answer;
  if (window) {
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    SDL_SetWindowInputFocus(window);
    const Uint32 id = SDL_GetWindowID(window);
    Canvas canvas{layout.width, layout.height, std::vector<uint32_t>(size_t(layout.width) * layout.height)};
    // Events that belong to other windows, kept in arrival order.
    std::vector<SDL_Event> others;
    // An index into both answers and layout.buttons.
    size_t focused = 0;
    bool stale = true;  // the window shows something other than the box as it is now
    while (!answer) {
      if (stale) {
        draw_box(canvas, layout, *font, *symbol_font, icon, answers, focused);
        present(window, canvas);
        stale = false;
      }
      note_wait_for_player();
      // Checked on every pass, at most about 50 ms apart. The signal is only looked at, not taken,
      // so the game's message queue still turns it into a quit.
      if (close_signal_pending()) {
        answer = escape_answer(answers);  // the signal stays for the game window
        break;
      }
      // The timeout only lets a close signal be seen; nothing is drawn unless an event changes the box.
      SDL_Event e;
      // On a timeout nothing is redrawn, since stale is still false.
      if (!SDL_WaitEventTimeout(&e, 50)) continue;
      if (event_window(e) != id) {
        // MessageQueue answers a TAKE_FOCUS by focusing that window, so a replayed one would focus
        // it after the box closes; it is dropped here instead of being kept.
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_TAKE_FOCUS) continue;
        others.push_back(e);
        continue;
      }
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) {
        answer = escape_answer(answers);
      } else if (e.type == SDL_WINDOWEVENT) {
        stale = true;  // shown, exposed, restored or resized: its pixels may be gone
      } else if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        const size_t before = focused;
        switch (e.key.keysym.sym) {
          case SDLK_RETURN:
          case SDLK_KP_ENTER:
          case SDLK_SPACE: answer = answers[focused]; break;
          case SDLK_ESCAPE: answer = escape_answer(answers); break;
          // Left wraps from the first button to the last, and Right and Tab wrap from the last to
          // the first. With three buttons, Left from 0 gives 2.
          case SDLK_LEFT: focused = focused == 0 ? answers.size() - 1 : focused - 1; break;
          case SDLK_RIGHT:
          case SDLK_TAB: focused = (focused + 1) % answers.size(); break;
          default: break;
        }
        // Redraws only when the focus moved; an answering key ends the loop without drawing.
        stale = focused != before;
      } else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) {
        const SDL_Point p{e.button.x, e.button.y};
        for (size_t i = 0; i < answers.size(); ++i)
          if (SDL_PointInRect(&p, &layout.buttons[i])) answer = answers[i];
      }
    }
    SDL_DestroyWindow(window);
    // Held events go back onto SDL's queue in arrival order once the box's window is gone.
    for (SDL_Event& e : others) SDL_PushEvent(&e);
  }
  // Reached whether or not the window opened.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return answer;
}

}  // namespace vx::platform
