/*
 * Translates SDL key events into Windows-style virtual-key codes and back. virtual_key tries three
 * steps in turn: the keypad's navigation meaning when Num Lock is off, the letter of the layout's
 * keycode, then a table indexed by scancode built once from kByPosition. scancode_of_virtual_key
 * goes the other way, asking SDL's layout for letters and searching kByPosition for the rest, and
 * is_extended_key sorts scancodes into extended keys and the others.
 */
#include "platform/virtual_keys.h"

#include <SDL.h>

#include <array>

#include "platform/window_messages.h"

namespace vx::platform {
namespace {

// One entry of kByPosition: an SDL scancode and the virtual-key code sent for it.
struct KeyCode {
  SDL_Scancode scancode;
  int code;
};

// Keys by position (US layout). Letters and digits are here too, for
// layouts whose keycodes are not Latin letters.
constexpr KeyCode kByPosition[] = {
    {SDL_SCANCODE_A, 'A'}, {SDL_SCANCODE_B, 'B'}, {SDL_SCANCODE_C, 'C'}, {SDL_SCANCODE_D, 'D'},
    {SDL_SCANCODE_E, 'E'}, {SDL_SCANCODE_F, 'F'}, {SDL_SCANCODE_G, 'G'}, {SDL_SCANCODE_H, 'H'},
    {SDL_SCANCODE_I, 'I'}, {SDL_SCANCODE_J, 'J'}, {SDL_SCANCODE_K, 'K'}, {SDL_SCANCODE_L, 'L'},
    {SDL_SCANCODE_M, 'M'}, {SDL_SCANCODE_N, 'N'}, {SDL_SCANCODE_O, 'O'}, {SDL_SCANCODE_P, 'P'},
    {SDL_SCANCODE_Q, 'Q'}, {SDL_SCANCODE_R, 'R'}, {SDL_SCANCODE_S, 'S'}, {SDL_SCANCODE_T, 'T'},
    {SDL_SCANCODE_U, 'U'}, {SDL_SCANCODE_V, 'V'}, {SDL_SCANCODE_W, 'W'}, {SDL_SCANCODE_X, 'X'},
    {SDL_SCANCODE_Y, 'Y'}, {SDL_SCANCODE_Z, 'Z'},
    {SDL_SCANCODE_1, '1'}, {SDL_SCANCODE_2, '2'}, {SDL_SCANCODE_3, '3'}, {SDL_SCANCODE_4, '4'},
    {SDL_SCANCODE_5, '5'}, {SDL_SCANCODE_6, '6'}, {SDL_SCANCODE_7, '7'}, {SDL_SCANCODE_8, '8'},
    {SDL_SCANCODE_9, '9'}, {SDL_SCANCODE_0, '0'},
    {SDL_SCANCODE_RETURN, vk::kReturn}, {SDL_SCANCODE_ESCAPE, vk::kEscape},
    {SDL_SCANCODE_BACKSPACE, vk::kBack}, {SDL_SCANCODE_TAB, vk::kTab}, {SDL_SCANCODE_SPACE, vk::kSpace},
    // OEM punctuation.
    {SDL_SCANCODE_MINUS, 0xBD}, {SDL_SCANCODE_EQUALS, 0xBB}, {SDL_SCANCODE_LEFTBRACKET, 0xDB},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD}, {SDL_SCANCODE_BACKSLASH, 0xDC}, {SDL_SCANCODE_NONUSHASH, 0xDC},
    {SDL_SCANCODE_SEMICOLON, 0xBA}, {SDL_SCANCODE_APOSTROPHE, 0xDE}, {SDL_SCANCODE_GRAVE, 0xC0},
    {SDL_SCANCODE_COMMA, 0xBC}, {SDL_SCANCODE_PERIOD, 0xBE}, {SDL_SCANCODE_SLASH, 0xBF},
    {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
    {SDL_SCANCODE_CAPSLOCK, 0x14},
    {SDL_SCANCODE_F1, 0x70}, {SDL_SCANCODE_F2, 0x71}, {SDL_SCANCODE_F3, 0x72}, {SDL_SCANCODE_F4, 0x73},
    {SDL_SCANCODE_F5, 0x74}, {SDL_SCANCODE_F6, 0x75}, {SDL_SCANCODE_F7, 0x76}, {SDL_SCANCODE_F8, 0x77},
    {SDL_SCANCODE_F9, 0x78}, {SDL_SCANCODE_F10, 0x79}, {SDL_SCANCODE_F11, 0x7A}, {SDL_SCANCODE_F12, 0x7B},
    {SDL_SCANCODE_F13, 0x7C}, {SDL_SCANCODE_F14, 0x7D}, {SDL_SCANCODE_F15, 0x7E}, {SDL_SCANCODE_F16, 0x7F},
    {SDL_SCANCODE_F17, 0x80}, {SDL_SCANCODE_F18, 0x81}, {SDL_SCANCODE_F19, 0x82}, {SDL_SCANCODE_F20, 0x83},
    {SDL_SCANCODE_F21, 0x84}, {SDL_SCANCODE_F22, 0x85}, {SDL_SCANCODE_F23, 0x86}, {SDL_SCANCODE_F24, 0x87},
    {SDL_SCANCODE_PRINTSCREEN, 0x2C}, {SDL_SCANCODE_SCROLLLOCK, 0x91}, {SDL_SCANCODE_PAUSE, 0x13},
    // Navigation and arrows.
    {SDL_SCANCODE_INSERT, vk::kInsert}, {SDL_SCANCODE_HOME, vk::kHome}, {SDL_SCANCODE_PAGEUP, vk::kPrior},
    {SDL_SCANCODE_DELETE, vk::kDelete}, {SDL_SCANCODE_END, vk::kEnd}, {SDL_SCANCODE_PAGEDOWN, vk::kNext},
    {SDL_SCANCODE_RIGHT, vk::kRight}, {SDL_SCANCODE_LEFT, vk::kLeft}, {SDL_SCANCODE_DOWN, vk::kDown},
    {SDL_SCANCODE_UP, vk::kUp},
    // Numeric keypad (digits and the decimal point while Num Lock is on).
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x90}, {SDL_SCANCODE_KP_DIVIDE, 0x6F}, {SDL_SCANCODE_KP_MULTIPLY, 0x6A},
    {SDL_SCANCODE_KP_MINUS, 0x6D}, {SDL_SCANCODE_KP_PLUS, 0x6B}, {SDL_SCANCODE_KP_ENTER, vk::kReturn},
    {SDL_SCANCODE_KP_1, 0x61}, {SDL_SCANCODE_KP_2, 0x62}, {SDL_SCANCODE_KP_3, 0x63},
    {SDL_SCANCODE_KP_4, 0x64}, {SDL_SCANCODE_KP_5, 0x65}, {SDL_SCANCODE_KP_6, 0x66},
    {SDL_SCANCODE_KP_7, 0x67}, {SDL_SCANCODE_KP_8, 0x68}, {SDL_SCANCODE_KP_9, 0x69},
    {SDL_SCANCODE_KP_0, 0x60}, {SDL_SCANCODE_KP_PERIOD, 0x6E}, {SDL_SCANCODE_KP_COMMA, 0x6C},
    {SDL_SCANCODE_KP_EQUALS, 0x92}, {SDL_SCANCODE_KP_CLEAR, 0x0C},
    // Modifiers: key messages carry the generic codes.
    {SDL_SCANCODE_LSHIFT, vk::kShift}, {SDL_SCANCODE_RSHIFT, vk::kShift},
    {SDL_SCANCODE_LCTRL, vk::kControl}, {SDL_SCANCODE_RCTRL, vk::kControl},
    {SDL_SCANCODE_LALT, vk::kMenu}, {SDL_SCANCODE_RALT, vk::kMenu},
    {SDL_SCANCODE_LGUI, 0x5B}, {SDL_SCANCODE_RGUI, 0x5C}, {SDL_SCANCODE_APPLICATION, 0x5D},
    {SDL_SCANCODE_MENU, 0x5D},
    // System, media and language keys.
    {SDL_SCANCODE_SLEEP, 0x5F}, {SDL_SCANCODE_HELP, 0x2F}, {SDL_SCANCODE_SELECT, 0x29},
    {SDL_SCANCODE_EXECUTE, 0x2B}, {SDL_SCANCODE_CANCEL, 0x03}, {SDL_SCANCODE_CLEAR, 0x0C},
    {SDL_SCANCODE_MUTE, 0xAD}, {SDL_SCANCODE_VOLUMEDOWN, 0xAE}, {SDL_SCANCODE_VOLUMEUP, 0xAF},
    {SDL_SCANCODE_AUDIONEXT, 0xB0}, {SDL_SCANCODE_AUDIOPREV, 0xB1}, {SDL_SCANCODE_AUDIOSTOP, 0xB2},
    {SDL_SCANCODE_AUDIOPLAY, 0xB3}, {SDL_SCANCODE_MAIL, 0xB4}, {SDL_SCANCODE_MEDIASELECT, 0xB5},
    {SDL_SCANCODE_AC_BACK, 0xA6}, {SDL_SCANCODE_AC_FORWARD, 0xA7}, {SDL_SCANCODE_AC_REFRESH, 0xA8},
    {SDL_SCANCODE_AC_STOP, 0xA9}, {SDL_SCANCODE_AC_SEARCH, 0xAA}, {SDL_SCANCODE_AC_BOOKMARKS, 0xAB},
    {SDL_SCANCODE_AC_HOME, 0xAC},
    {SDL_SCANCODE_INTERNATIONAL1, 0xC1}, {SDL_SCANCODE_LANG1, 0x15}, {SDL_SCANCODE_LANG2, 0x19},
    {SDL_SCANCODE_INTERNATIONAL4, 0x1C}, {SDL_SCANCODE_INTERNATIONAL5, 0x1D},
};

// Built on first use from kByPosition into a flat array, so each lookup is one index; scancodes
// the list leaves out stay 0.
const std::array<int, SDL_NUM_SCANCODES>& position_table() {
  static const std::array<int, SDL_NUM_SCANCODES> table = [] {
    std::array<int, SDL_NUM_SCANCODES> t{};
    // Several scancodes share a code, e.g. both Shift keys give vk::kShift and both Enter keys
    // vk::kReturn.
    for (const KeyCode& k : kByPosition) t[k.scancode] = k.code;
    return t;
  }();
  return table;
}

// The keypad's second meaning while Num Lock is off.
int keypad_navigation(SDL_Scancode scancode) {
  // Every other scancode gives 0, which virtual_key takes as no navigation meaning.
  switch (scancode) {
    case SDL_SCANCODE_KP_1: return vk::kEnd;
    case SDL_SCANCODE_KP_2: return vk::kDown;
    case SDL_SCANCODE_KP_3: return vk::kNext;
    case SDL_SCANCODE_KP_4: return vk::kLeft;
    case SDL_SCANCODE_KP_5: return 0x0C;  // VK_CLEAR
    case SDL_SCANCODE_KP_6: return vk::kRight;
    case SDL_SCANCODE_KP_7: return vk::kHome;
    case SDL_SCANCODE_KP_8: return vk::kUp;
    case SDL_SCANCODE_KP_9: return vk::kPrior;
    case SDL_SCANCODE_KP_0: return vk::kInsert;
    case SDL_SCANCODE_KP_PERIOD: return vk::kDelete;
    default: return 0;
  }
}

}  // namespace

// E.g. KP_8 with Num Lock off gives vk::kUp; with it on, its keycode is no lowercase letter and
// the table gives 0x68. On a French layout the key at US Q has keycode 'a' and gives 'A'; a layout
// whose keycode is no Latin letter falls to the table, which gives 'Q' by position.
int virtual_key(SDL_Scancode scancode, SDL_Keycode keycode, bool num_lock) {
  // Keeps the index within the table, which has SDL_NUM_SCANCODES entries.
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
  if (!num_lock) {
    // Only the eleven keypad keys have a navigation meaning; every other key goes on as if Num
    // Lock were on.
    if (int nav = keypad_navigation(scancode)) return nav;
  }
  // Lowercase keycodes become the uppercase letter codes, so letters follow the layout rather than
  // the key's position.
  if (keycode >= 'a' && keycode <= 'z') return static_cast<int>(keycode - 'a' + 'A');
  // 0 for scancodes kByPosition leaves out.
  return position_table()[scancode];
}

SDL_Scancode scancode_of_virtual_key(int code) {
  // The side-specific Shift, Control and Alt codes, six consecutive values from vk::kLShift,
  // resolve to their own keys; kByPosition holds only the generic codes.
  switch (code) {
    case vk::kLShift: return SDL_SCANCODE_LSHIFT;
    case vk::kLShift + 1: return SDL_SCANCODE_RSHIFT;
    case vk::kLShift + 2: return SDL_SCANCODE_LCTRL;
    case vk::kLShift + 3: return SDL_SCANCODE_RCTRL;
    case vk::kLShift + 4: return SDL_SCANCODE_LALT;
    case vk::kLShift + 5: return SDL_SCANCODE_RALT;
    default: break;
  }
  // E.g. 'A' on a French layout asks SDL which key types 'a' and gets the scancode at the US Q
  // position.
  if (code >= 'A' && code <= 'Z') {  // letters follow the layout
    const SDL_Scancode by_layout = SDL_GetScancodeFromKey(code - 'A' + 'a');
    if (by_layout != SDL_SCANCODE_UNKNOWN) return by_layout;
  }
  // First match wins, so a code listed for two keys gives the one listed first: vk::kReturn gives
  // the main Return key, not keypad Enter. Letters a layout cannot type still come back by
  // position from here.
  for (const KeyCode& k : kByPosition)
    if (k.code == code) return k.scancode;
  return SDL_SCANCODE_UNKNOWN;
}

// Right Control, right Alt and keypad Enter are extended while their twins are not; virtual_key
// gives each of these pairs one code, so this flag is what tells them apart.
bool is_extended_key(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_INSERT: case SDL_SCANCODE_DELETE: case SDL_SCANCODE_HOME: case SDL_SCANCODE_END:
    case SDL_SCANCODE_PAGEUP: case SDL_SCANCODE_PAGEDOWN: case SDL_SCANCODE_LEFT: case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_UP: case SDL_SCANCODE_DOWN: case SDL_SCANCODE_RCTRL: case SDL_SCANCODE_RALT:
    case SDL_SCANCODE_KP_ENTER: case SDL_SCANCODE_KP_DIVIDE: case SDL_SCANCODE_NUMLOCKCLEAR:
    case SDL_SCANCODE_PRINTSCREEN: case SDL_SCANCODE_LGUI: case SDL_SCANCODE_RGUI:
    case SDL_SCANCODE_APPLICATION:
      return true;
    default:
      return false;
  }
}

}  // namespace vx::platform
