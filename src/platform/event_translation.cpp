/*
 * Turns SDL events into Windows-style window messages appended to the caller's vector, and keeps
 * the input state that later queries read. translate dispatches by event type. key updates the
 * modifiers, the per-code held counts and the went-down marks, then posts key and character
 * messages. text converts typed UTF-8 to GBK character messages. button maintains the SDL button
 * mask that mouse_key_flags reads for every mouse message. window tracks the minimised and
 * maximised state and the client size, so WM_SIZE can be reported on restore.
 */
#include "platform/event_translation.h"

#include <string>

#include "textbase/encoding.h"
#include "platform/virtual_keys.h"

namespace vx::platform {
namespace {

void post(std::vector<WindowMessage>& out, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  out.push_back(WindowMessage{message, wparam, lparam});
}

// The character TranslateMessage makes of a key that SDL sends no text for.
int control_character(int code, bool ctrl) {
  switch (code) {
    // Ctrl+Return gives line feed (10), plain Return carriage return (13).
    case vk::kReturn: return ctrl ? 10 : 13;
    case vk::kBack: return 8;
    case vk::kTab: return 9;
    case vk::kEscape: return 27;
    // A letter with Ctrl gives 1 to 26: Ctrl+C ('C' is 67) gives 67 - 65 + 1 = 3.
    default: return ctrl && code >= 'A' && code <= 'Z' ? code - 'A' + 1 : 0;
  }
}

// One UTF-8 character starting at s[i]; i moves past it.
std::string next_character(const std::string& s, size_t& i) {
  size_t n = 1;
  const auto lead = static_cast<unsigned char>(s[i]);
  // Length comes from the lead byte: 0xF0 and up is four bytes, 0xE0 three, 0xC0 two, anything
  // else one. substr clips a truncated sequence at the end, so i never passes s.size().
  if (lead >= 0xF0) n = 4;
  else if (lead >= 0xE0) n = 3;
  else if (lead >= 0xC0) n = 2;
  std::string c = s.substr(i, n);
  i += c.size();
  return c;
}

// The left or right code of a Shift, Ctrl or Alt key, 0 for other keys.
int sided_code(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_LSHIFT: return vk::kLShift;
    case SDL_SCANCODE_RSHIFT: return vk::kRShift;
    case SDL_SCANCODE_LCTRL: return vk::kLControl;
    case SDL_SCANCODE_RCTRL: return vk::kRControl;
    case SDL_SCANCODE_LALT: return vk::kLMenu;
    case SDL_SCANCODE_RALT: return vk::kRMenu;
    default: return 0;
  }
}

}  // namespace

void EventTranslator::translate(const SDL_Event& event, std::vector<WindowMessage>& out) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      key(event.key, out);
      break;
    case SDL_TEXTINPUT:
      text(event.text.text, out);
      break;
    case SDL_MOUSEMOTION:
      post(out, wm::kSetCursor, 0, make_lparam(static_cast<int>(kHitClient), wm::kMouseMove));
      post(out, wm::kMouseMove, mouse_key_flags(), make_lparam(event.motion.x, event.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      button(event.button, out);
      break;
    case SDL_MOUSEWHEEL:
      wheel(event.wheel, out);
      break;
    case SDL_WINDOWEVENT:
      window(event.window, out);
      break;
    case SDL_QUIT:  // SIGINT, SIGTERM or the session ending
      post(out, wm::kClose, 0, 0);
      break;
    default:
      break;
  }
}

bool EventTranslator::take_went_down(int code) {
  // Codes outside 0..255 have no entry in the table and report false.
  if (code < 0 || code > 255) return false;
  bool went_down = went_down_[code];
  went_down_[code] = false;
  return went_down;
}

bool EventTranslator::held(int code) const {
  switch (code) {
    case vk::kLButton: return buttons_ & SDL_BUTTON_LMASK;
    case vk::kRButton: return buttons_ & SDL_BUTTON_RMASK;
    case vk::kMButton: return buttons_ & SDL_BUTTON_MMASK;
    case vk::kXButton1: return buttons_ & SDL_BUTTON_X1MASK;
    case vk::kXButton2: return buttons_ & SDL_BUTTON_X2MASK;
    // Other codes read the held count; code 0 and codes above 0xFF are never held.
    default: return code > 0 && code <= 0xFF && held_[code] != 0;
  }
}

bool EventTranslator::alt_only() const { return (mods_ & KMOD_ALT) && !(mods_ & KMOD_CTRL); }

void EventTranslator::key(const SDL_KeyboardEvent& e, std::vector<WindowMessage>& out) {
  // The modifiers are stored first, so alt_only and mouse_key_flags see this event's state.
  mods_ = e.keysym.mod;
  const int code = virtual_key(e.keysym.scancode, e.keysym.sym, (mods_ & KMOD_NUM) != 0);
  // A key that virtual_key gives no code for posts nothing and leaves every table unchanged.
  if (code == 0) return;
  const bool down = e.state == SDL_PRESSED;
  // The held table: a key counts under the code it went down as (and its
  // left/right code), until it comes up, whatever Num Lock did meanwhile.
  uint8_t& down_as = down_as_[e.keysym.scancode];
  const int sided = sided_code(e.keysym.scancode);
  // Only the first down of a key is counted, so auto-repeat does not raise the count. An up with
  // no recorded down leaves the counts alone.
  if (down && down_as == 0) {
    down_as = static_cast<uint8_t>(code);
    ++held_[code];
    if (sided) ++held_[sided];
  } else if (!down && down_as != 0) {
    // The release decrements the code recorded at the press, so a Num Lock change in between
    // cannot leave that code counted.
    --held_[down_as];
    if (sided) --held_[sided];
    down_as = 0;
  }
  // Alt combinations (not AltGr, which is Ctrl+Alt), Alt itself and F10 are
  // system keys.
  const bool alt_key = code == vk::kMenu && !(mods_ & KMOD_CTRL);
  const bool system = alt_only() || alt_key || code == vk::kF10;

  // Repeat count 1 sits in the low bits, then the extended, Alt, previous-state and transition
  // flags.
  intptr_t lparam = 1;
  if (is_extended_key(e.keysym.scancode)) lparam |= kKeyExtended;
  if (mods_ & KMOD_ALT) lparam |= kKeyAltDown;
  if (!down || e.repeat) lparam |= kKeyWasDown;
  if (!down) lparam |= kKeyReleasing;

  uint32_t message = down ? (system ? wm::kSysKeyDown : wm::kKeyDown) : (system ? wm::kSysKeyUp : wm::kKeyUp);
  post(out, message, static_cast<uintptr_t>(code), lparam);
  if (!down) return;
  went_down_[code] = true;
  // Ctrl yields control characters only without Alt, so Ctrl+Alt (AltGr) keys give none.
  const bool ctrl = (mods_ & KMOD_CTRL) && !(mods_ & KMOD_ALT);
  // Only non-system keys with a nonzero character get WM_CHAR, with the same lParam as the
  // key-down.
  if (int c = control_character(code, ctrl); c != 0 && !system)
    post(out, wm::kChar, static_cast<uintptr_t>(c), lparam);
}

void EventTranslator::text(const char* utf8, std::vector<WindowMessage>& out) {
  const std::string s(utf8);
  // Under Alt without Ctrl, ASCII characters go out as system characters.
  const uint32_t char_message = alt_only() ? wm::kSysChar : wm::kChar;
  for (size_t i = 0; i < s.size();) {
    std::string gbk_char = textbase::utf8_to_gbk(next_character(s, i));
    // A single GBK byte below 0x80 is posted as an ASCII character message. A single high byte, or
    // a two-byte pair (e.g. 0xB0 0xA1 as wParam 0xB0A1), goes out as an IME character. Any other
    // length posts nothing.
    if (gbk_char.size() == 1) {
      auto byte = static_cast<unsigned char>(gbk_char[0]);
      post(out, byte < 0x80 ? char_message : wm::kImeChar, byte, 1);
    } else if (gbk_char.size() == 2) {
      uintptr_t pair = (uintptr_t{static_cast<unsigned char>(gbk_char[0])} << 8) |
                       static_cast<unsigned char>(gbk_char[1]);
      post(out, wm::kImeChar, pair, 1);
    }
  }
}

uintptr_t EventTranslator::mouse_key_flags() const {
  uintptr_t flags = 0;
  if (buttons_ & SDL_BUTTON_LMASK) flags |= kMkLButton;
  if (buttons_ & SDL_BUTTON_RMASK) flags |= kMkRButton;
  if (buttons_ & SDL_BUTTON_MMASK) flags |= kMkMButton;
  if (buttons_ & SDL_BUTTON_X1MASK) flags |= kMkXButton1;
  if (buttons_ & SDL_BUTTON_X2MASK) flags |= kMkXButton2;
  if (mods_ & KMOD_SHIFT) flags |= kMkShift;
  if (mods_ & KMOD_CTRL) flags |= kMkControl;
  return flags;
}

void EventTranslator::button(const SDL_MouseButtonEvent& e, std::vector<WindowMessage>& out) {
  const bool down = e.state == SDL_PRESSED;
  // The mask is updated first, so this message's key flags already show the button's new state.
  if (down) buttons_ |= SDL_BUTTON(e.button);
  else buttons_ &= ~SDL_BUTTON(e.button);
  // Down, up and double-click messages of each button; the second click of a
  // series (and every second one after it) is the double click.
  uint32_t base = 0;
  int code = 0;
  uintptr_t x_button = 0;
  switch (e.button) {
    case SDL_BUTTON_LEFT: base = wm::kLButtonDown, code = vk::kLButton; break;
    case SDL_BUTTON_RIGHT: base = wm::kRButtonDown, code = vk::kRButton; break;
    case SDL_BUTTON_MIDDLE: base = wm::kMButtonDown, code = vk::kMButton; break;
    case SDL_BUTTON_X1: base = wm::kXButtonDown, code = vk::kXButton1, x_button = 1; break;
    case SDL_BUTTON_X2: base = wm::kXButtonDown, code = vk::kXButton2, x_button = 2; break;
    default: return;
  }
  // Clicks 2 and 4 count as double clicks, 1 and 3 as plain downs. A triple click therefore posts
  // down, double-click, down.
  const bool double_click = down && e.clicks >= 2 && e.clicks % 2 == 0;
  const uint32_t message = !down ? base + 1 : double_click ? base + 2 : base;
  const intptr_t position = make_lparam(e.x, e.y);
  if (down) {
    went_down_[code] = true;
    // A press posts WM_SETCURSOR first, with the client hit-test code and the button message in
    // its lParam.
    post(out, wm::kSetCursor, 0, make_lparam(static_cast<int>(kHitClient), static_cast<int>(message)));
  }
  // The X button number (1 or 2) goes in the high word of wParam, above the key flags.
  post(out, message, mouse_key_flags() | (x_button << 16), position);
}

void EventTranslator::wheel(const SDL_MouseWheelEvent& e, std::vector<WindowMessage>& out) {
  const int sign = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
  // Adding the client origin to the window-relative pointer position gives screen coordinates.
  const intptr_t position = make_lparam(origin_x_ + e.mouseX, origin_y_ + e.mouseY);
  auto post_wheel = [&](uint32_t message, int steps) {
    // Each step is 120 units, truncated to 16 bits for the high word: -1 step is -120, sent as
    // 0xFF88.
    const auto delta = static_cast<uint16_t>(static_cast<int16_t>(steps * 120));
    post(out, message, (uintptr_t{delta} << 16) | mouse_key_flags(), position);
  };
  if (e.y != 0) post_wheel(wm::kMouseWheel, sign * e.y);
  if (e.x != 0) post_wheel(wm::kMouseHWheel, sign * e.x);
}

void EventTranslator::window(const SDL_WindowEvent& e, std::vector<WindowMessage>& out) {
  switch (e.event) {
    case SDL_WINDOWEVENT_MOVED:
      post(out, wm::kMove, 0, make_lparam(e.data1, e.data2));
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // The stored size also serves the WM_SIZE sent when the window comes back from being
      // minimised.
      width_ = e.data1, height_ = e.data2;
      post(out, wm::kSize, maximized_ ? kSizeMaximized : kSizeRestored, make_lparam(width_, height_));
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      minimized_ = true;
      post(out, wm::kSize, kSizeMinimized, 0);
      break;
    case SDL_WINDOWEVENT_MAXIMIZED:
      // Only the flag changes here; a later size change is reported as maximised.
      minimized_ = false, maximized_ = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
      maximized_ = false;
      // Only a restore from minimised reports a size, using the last one known; a restore from
      // maximised just clears the flag.
      if (minimized_) post(out, wm::kSize, kSizeRestored, make_lparam(width_, height_));
      minimized_ = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      post(out, wm::kSetFocus, 0, 0);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      post(out, wm::kKillFocus, 0, 0);
      break;
    case SDL_WINDOWEVENT_CLOSE:
      post(out, wm::kClose, 0, 0);
      break;
    default:
      break;
  }
}

}  // namespace vx::platform
