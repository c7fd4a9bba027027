// SDL events to window messages, and SDL keys to virtual-key codes, without
// a window.
#include <gtest/gtest.h>

#include <vector>

#include "platform/event_translation.h"
#include "platform/virtual_keys.h"

namespace vx {
namespace {

// Describes one row of the virtual-key table: the SDL scancode and keycode, the Num Lock state,
// and the code the row expects.
struct KeyCase {
  SDL_Scancode scancode;
  SDL_Keycode keycode;
  bool num_lock;
  int expected;
};

TEST(VirtualKeys, TableCoversTheKeyboard) {
  // Letters follow the keycode and digits follow the scancode. Left and right modifier keys share
  // one code, and Return and keypad Enter share 0x0D. Keypad keys change with Num Lock, and an
  // unknown key gives 0.
  const KeyCase cases[] = {
      {SDL_SCANCODE_A, SDLK_a, true, 'A'},
      {SDL_SCANCODE_Z, SDLK_z, true, 'Z'},
      {SDL_SCANCODE_Q, SDLK_a, true, 'A'},  // AZERTY: letters follow the layout
      {SDL_SCANCODE_0, SDLK_0, true, '0'},
      {SDL_SCANCODE_9, SDLK_9, true, '9'},
      {SDL_SCANCODE_1, SDLK_AMPERSAND, true, '1'},  // digits follow the position
      {SDL_SCANCODE_F1, SDLK_F1, true, 0x70},
      {SDL_SCANCODE_F12, SDLK_F12, true, 0x7B},
      {SDL_SCANCODE_F13, SDLK_F13, true, 0x7C},
      {SDL_SCANCODE_F24, SDLK_F24, true, 0x87},
      {SDL_SCANCODE_LEFT, SDLK_LEFT, true, 0x25},
      {SDL_SCANCODE_UP, SDLK_UP, true, 0x26},
      {SDL_SCANCODE_RIGHT, SDLK_RIGHT, true, 0x27},
      {SDL_SCANCODE_DOWN, SDLK_DOWN, true, 0x28},
      {SDL_SCANCODE_HOME, SDLK_HOME, true, 0x24},
      {SDL_SCANCODE_END, SDLK_END, true, 0x23},
      {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, true, 0x21},
      {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, true, 0x22},
      {SDL_SCANCODE_INSERT, SDLK_INSERT, true, 0x2D},
      {SDL_SCANCODE_DELETE, SDLK_DELETE, true, 0x2E},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, true, 0x0D},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, true, 0x0D},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, true, 0x1B},
      {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, true, 0x08},
      {SDL_SCANCODE_TAB, SDLK_TAB, true, 0x09},
      {SDL_SCANCODE_SPACE, SDLK_SPACE, true, 0x20},
      {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true, 0x10},
      {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, true, 0x10},
      {SDL_SCANCODE_LCTRL, SDLK_LCTRL, true, 0x11},
      {SDL_SCANCODE_RCTRL, SDLK_RCTRL, true, 0x11},
      {SDL_SCANCODE_LALT, SDLK_LALT, true, 0x12},
      {SDL_SCANCODE_RALT, SDLK_RALT, true, 0x12},
      {SDL_SCANCODE_LGUI, SDLK_LGUI, true, 0x5B},
      {SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, true, 0x14},
      {SDL_SCANCODE_PAUSE, SDLK_PAUSE, true, 0x13},
      {SDL_SCANCODE_MINUS, SDLK_MINUS, true, 0xBD},
      {SDL_SCANCODE_EQUALS, SDLK_EQUALS, true, 0xBB},
      {SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, true, 0xDB},
      {SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, true, 0xDD},
      {SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, true, 0xDC},
      {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, true, 0xBA},
      {SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, true, 0xDE},
      {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, true, 0xC0},
      {SDL_SCANCODE_COMMA, SDLK_COMMA, true, 0xBC},
      {SDL_SCANCODE_PERIOD, SDLK_PERIOD, true, 0xBE},
      {SDL_SCANCODE_SLASH, SDLK_SLASH, true, 0xBF},
      {SDL_SCANCODE_KP_0, SDLK_KP_0, true, 0x60},
      {SDL_SCANCODE_KP_9, SDLK_KP_9, true, 0x69},
      {SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, true, 0x6A},
      {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, true, 0x6B},
      {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, true, 0x6D},
      {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, true, 0x6E},
      {SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, true, 0x6F},
      {SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, true, 0x90},
      // Num Lock off: the keypad is the navigation block.
      {SDL_SCANCODE_KP_1, SDLK_KP_1, false, 0x23},
      {SDL_SCANCODE_KP_8, SDLK_KP_8, false, 0x26},
      {SDL_SCANCODE_KP_0, SDLK_KP_0, false, 0x2D},
      {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, false, 0x2E},
      {SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, true, 0},
  };
  // Each failing row is labelled by its scancode's name.
  for (const KeyCase& c : cases)
    EXPECT_EQ(platform::virtual_key(c.scancode, c.keycode, c.num_lock), c.expected) << SDL_GetScancodeName(c.scancode);
}

// Builds a keyboard event that is pressed for key-down and released otherwise; repeat marks an
// auto-repeat.
SDL_Event key_event(Uint32 type, SDL_Scancode scancode, SDL_Keycode keycode, Uint16 mod, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.scancode = scancode;
  e.key.keysym.sym = keycode;
  e.key.keysym.mod = mod;
  return e;
}

// Builds a mouse button event that is pressed for button-down. clicks is SDL's click count, which
// the translator uses to spot double-clicks.
SDL_Event button_event(Uint32 type, Uint8 button, Uint8 clicks, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.button = button;
  e.button.clicks = clicks;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Builds a window event whose two data fields carry sizes or positions.
SDL_Event window_event(Uint8 event, int data1 = 0, int data2 = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  e.window.data1 = data1;
  e.window.data2 = data2;
  return e;
}

// Collects whatever the translator appends for one event; one SDL event may give no message, one,
// or several.
std::vector<platform::WindowMessage> translate(platform::EventTranslator& t, const SDL_Event& e) {
  std::vector<platform::WindowMessage> out;
  t.translate(e, out);
  return out;
}

// Num Lock on, the usual state here, so keypad keys keep their digit codes.
constexpr Uint16 kNum = KMOD_NUM;

TEST(EventTranslation, KeyDownRepeatAndUpCarryTheWindowsBits) {
  platform::EventTranslator t;
  auto down = translate(t, key_event(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, kNum));
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].message, platform::wm::kKeyDown);
  EXPECT_EQ(down[0].wparam, 'A');
  // A first press carries an lparam of exactly 1, with no flag bits set.
  EXPECT_EQ(down[0].lparam, 1);

  auto repeat = translate(t, key_event(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, kNum, true));
  ASSERT_EQ(repeat.size(), 1u);
  // An auto-repeat sets the was-down bit.
  EXPECT_EQ(repeat[0].lparam & platform::kKeyWasDown, platform::kKeyWasDown);

  auto up = translate(t, key_event(SDL_KEYUP, SDL_SCANCODE_A, SDLK_a, kNum));
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].message, platform::wm::kKeyUp);
  // A release sets both the was-down and releasing bits.
  EXPECT_EQ(up[0].lparam & (platform::kKeyWasDown | platform::kKeyReleasing), platform::kKeyWasDown | platform::kKeyReleasing);

  auto arrow = translate(t, key_event(SDL_KEYDOWN, SDL_SCANCODE_LEFT, SDLK_LEFT, kNum));
  // Arrow keys carry the extended-key bit.
  EXPECT_EQ(arrow[0].lparam & platform::kKeyExtended, platform::kKeyExtended);
}

TEST(EventTranslation, AltCombinationsAndF10AreSystemKeys) {
  struct Case {
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    Uint16 mod;
    Uint32 type;
    // The message that the first output must carry.
    uint32_t message;
  } cases[] = {
      {SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, SDL_KEYDOWN, platform::wm::kSysKeyDown},
      {SDL_SCANCODE_X, SDLK_x, KMOD_LALT, SDL_KEYDOWN, platform::wm::kSysKeyDown},
      {SDL_SCANCODE_X, SDLK_x, KMOD_LALT, SDL_KEYUP, platform::wm::kSysKeyUp},
      {SDL_SCANCODE_LALT, SDLK_LALT, KMOD_NONE, SDL_KEYUP, platform::wm::kSysKeyUp},
      {SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE, SDL_KEYDOWN, platform::wm::kSysKeyDown},
      {SDL_SCANCODE_F4, SDLK_F4, KMOD_RALT, SDL_KEYDOWN, platform::wm::kSysKeyDown},
      {SDL_SCANCODE_X, SDLK_x, KMOD_LALT | KMOD_LCTRL, SDL_KEYDOWN, platform::wm::kKeyDown},  // AltGr
      {SDL_SCANCODE_F4, SDLK_F4, KMOD_NONE, SDL_KEYDOWN, platform::wm::kKeyDown},
  };
  // Each case gets a fresh translator so no earlier Alt press carries over.
  for (const Case& c : cases) {
    platform::EventTranslator t;
    auto out = translate(t, key_event(c.type, c.scancode, c.keycode, c.mod));
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0].message, c.message) << SDL_GetScancodeName(c.scancode);
    // The Alt-down bit follows the event's own modifiers. It is set for the AltGr case too, and
    // clear for the Alt key-up whose mod is already none.
    EXPECT_EQ((out[0].lparam & platform::kKeyAltDown) != 0, (c.mod & KMOD_ALT) != 0);
  }
}

TEST(EventTranslation, CharactersFollowTheirKeys) {
  platform::EventTranslator t;
  auto enter = translate(t, key_event(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN, kNum));
  // Enter gives the key-down message, then a character 13.
  ASSERT_EQ(enter.size(), 2u);
  EXPECT_EQ(enter[1].message, platform::wm::kChar);
  EXPECT_EQ(enter[1].wparam, 13u);

  auto ctrl_c = translate(t, key_event(SDL_KEYDOWN, SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL));
  ASSERT_EQ(ctrl_c.size(), 2u);
  // Ctrl+C gives character 3 after its key-down.
  EXPECT_EQ(ctrl_c[1].wparam, 3u);

  // A plain letter gives only its key-down; its character comes later from text input.
  EXPECT_EQ(translate(t, key_event(SDL_KEYDOWN, SDL_SCANCODE_C, SDLK_c, kNum)).size(), 1u);

  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "a中");
  // C is released before the text arrives.
  translate(t, key_event(SDL_KEYUP, SDL_SCANCODE_C, SDLK_c, kNum));
  auto typed = translate(t, text);
  // Typed text becomes one message per character: ASCII as kChar, and a Chinese character as
  // kImeChar with its two GBK bytes in one value.
  ASSERT_EQ(typed.size(), 2u);
  EXPECT_EQ(typed[0].message, platform::wm::kChar);
  EXPECT_EQ(typed[0].wparam, 'a');
  EXPECT_EQ(typed[1].message, platform::wm::kImeChar);
  EXPECT_EQ(typed[1].wparam, 0xD6D0u);  // 中 in GBK

  translate(t, key_event(SDL_KEYDOWN, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT));
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "x");
  // While Alt is held, typed text becomes kSysChar.
  EXPECT_EQ(translate(t, text)[0].message, platform::wm::kSysChar);
}

TEST(EventTranslation, MouseButtonsAndDoubleClicks) {
  // One translator serves every case, so button state carries from row to row.
  platform::EventTranslator t;
  struct Case {
    Uint32 type;
    Uint8 button;
    Uint8 clicks;
    uint32_t message;
  } cases[] = {
      {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, platform::wm::kLButtonDown},
      {SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, platform::wm::kLButtonUp},
      {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, platform::wm::kLButtonDblClk},
      {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, platform::wm::kLButtonDown},
      {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, platform::wm::kRButtonDown},
      {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2, platform::wm::kRButtonDblClk},
      {SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 2, platform::wm::kRButtonUp},
      {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, platform::wm::kMButtonDown},
      {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 4, platform::wm::kMButtonDblClk},
      {SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 1, platform::wm::kMButtonUp},
      {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, platform::wm::kXButtonDown},
  };
  for (const Case& c : cases) {
    auto out = translate(t, button_event(c.type, c.button, c.clicks, 12, 34));
    ASSERT_FALSE(out.empty());
    // back() holds the button message, because a press puts another message before it.
    EXPECT_EQ(out.back().message, c.message) << int(c.button) << " " << int(c.clicks);
    EXPECT_EQ(out.back().lparam, platform::make_lparam(12, 34));
    // A press is preceded by the cursor check for the client area.
    EXPECT_EQ(out.size(), c.type == SDL_MOUSEBUTTONDOWN ? 2u : 1u);
  }
  auto left_down = translate(t, button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 0, 0));
  // After a left press, wparam reports the left button as held.
  EXPECT_EQ(left_down.back().wparam & platform::kMkLButton, platform::kMkLButton);
}

TEST(EventTranslation, WheelIs120PerNotchPositiveAwayFromTheUser) {
  platform::EventTranslator t;
  // With the client origin at (100, 200), a wheel at (5, 6) reports (105, 206).
  t.set_client_origin(100, 200);
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.mouseX = 5;
  e.wheel.mouseY = 6;
  // Each notch is 120, two notches give 240, and a flipped direction negates the delta.
  for (auto [y, direction, expected] : {std::tuple{1, SDL_MOUSEWHEEL_NORMAL, 120},
                                        std::tuple{-1, SDL_MOUSEWHEEL_NORMAL, -120},
                                        std::tuple{2, SDL_MOUSEWHEEL_NORMAL, 240},
                                        std::tuple{1, SDL_MOUSEWHEEL_FLIPPED, -120}}) {
    e.wheel.y = y;
    e.wheel.direction = direction;
    auto out = translate(t, e);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].message, platform::wm::kMouseWheel);
    // The delta sits in the high 16 bits of wparam. Reading it through int32 keeps its sign, so
    // -120 comes back as -120.
    EXPECT_EQ(static_cast<int32_t>(static_cast<uint32_t>(out[0].wparam)) >> 16, expected);
    EXPECT_EQ(out[0].lparam, platform::make_lparam(105, 206));  // screen coordinates
  }
}

TEST(EventTranslation, WindowEvents) {
  platform::EventTranslator t;
  auto size = translate(t, window_event(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480));
  ASSERT_EQ(size.size(), 1u);
  EXPECT_EQ(size[0].message, platform::wm::kSize);
  // A size change reports width and height in lparam.
  EXPECT_EQ(size[0].lparam, platform::make_lparam(640, 480));

  auto minimised = translate(t, window_event(SDL_WINDOWEVENT_MINIMIZED));
  ASSERT_EQ(minimised.size(), 1u);
  EXPECT_EQ(minimised[0].message, platform::wm::kSize);
  EXPECT_EQ(minimised[0].wparam, platform::kSizeMinimized);
  // A minimise reports the minimised flag with a zero size.
  EXPECT_EQ(minimised[0].lparam, 0);

  auto restored = translate(t, window_event(SDL_WINDOWEVENT_RESTORED));
  ASSERT_EQ(restored.size(), 1u);
  // A restore reports the size from the last size change, 640 by 480.
  EXPECT_EQ(restored[0].lparam, platform::make_lparam(640, 480));

  struct Case {
    Uint8 event;
    uint32_t message;
  } cases[] = {{SDL_WINDOWEVENT_FOCUS_GAINED, platform::wm::kSetFocus},
               {SDL_WINDOWEVENT_FOCUS_LOST, platform::wm::kKillFocus},
               {SDL_WINDOWEVENT_CLOSE, platform::wm::kClose},
               {SDL_WINDOWEVENT_MOVED, platform::wm::kMove}};
  for (const Case& c : cases) {
    // The data fields do not change which message each event becomes.
    auto out = translate(t, window_event(c.event, 3, 4));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].message, c.message);
  }
  // Expose events produce no message.
  EXPECT_TRUE(translate(t, window_event(SDL_WINDOWEVENT_EXPOSED)).empty());

  SDL_Event quit{};
  quit.type = SDL_QUIT;  // SIGINT and SIGTERM arrive this way
  auto close = translate(t, quit);
  ASSERT_EQ(close.size(), 1u);
  EXPECT_EQ(close[0].message, platform::wm::kClose);
}

TEST(EventTranslation, KeyWentDownIsClearedByItsQuery) {
  platform::EventTranslator t;
  translate(t, key_event(SDL_KEYDOWN, SDL_SCANCODE_B, SDLK_b, kNum));
  translate(t, key_event(SDL_KEYUP, SDL_SCANCODE_B, SDLK_b, kNum));
  // The press is latched even though the key came up again, and the query clears the latch.
  EXPECT_TRUE(t.take_went_down('B'));
  EXPECT_FALSE(t.take_went_down('B'));
  // Codes outside the key range read as never pressed.
  EXPECT_FALSE(t.take_went_down(-1));
  EXPECT_FALSE(t.take_went_down(256));
}

// The held-key table follows the events: each step is an event, then the
// codes that must be held and those that must not.
TEST(EventTranslation, HeldKeysFollowTheEvents) {
  // One step: an event, the codes that must be held after it, and those that must not.
  struct Step {
    SDL_Event event;
    std::vector<int> held, up;
  };
  using namespace platform::vk;
  const Step steps[] = {
      {key_event(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, kNum), {'A'}, {'B', kShift}},
      {key_event(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, kNum, true), {'A'}, {}},  // auto-repeat
      {key_event(SDL_KEYUP, SDL_SCANCODE_A, SDLK_a, kNum), {}, {'A'}},
      // Both Shift keys: the generic code stays held until the second comes up.
      {key_event(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, kNum), {kShift, kLShift}, {kRShift}},
      {key_event(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, kNum), {kShift, kLShift, kRShift}, {}},
      {key_event(SDL_KEYUP, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, kNum), {kShift, kRShift}, {kLShift}},
      {key_event(SDL_KEYUP, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, kNum), {}, {kShift, kRShift}},
      {key_event(SDL_KEYDOWN, SDL_SCANCODE_RCTRL, SDLK_RCTRL, kNum), {kControl, kRControl}, {kLControl}},
      {key_event(SDL_KEYUP, SDL_SCANCODE_RCTRL, SDLK_RCTRL, kNum), {}, {kControl, kRControl}},
      {key_event(SDL_KEYDOWN, SDL_SCANCODE_LALT, SDLK_LALT, kNum), {kMenu, kLMenu}, {kRMenu}},
      {key_event(SDL_KEYUP, SDL_SCANCODE_LALT, SDLK_LALT, kNum), {}, {kMenu, kLMenu}},
      // Return and keypad Enter share a code.
      {key_event(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN, kNum), {kReturn}, {}},
      {key_event(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, kNum), {kReturn}, {}},
      {key_event(SDL_KEYUP, SDL_SCANCODE_RETURN, SDLK_RETURN, kNum), {kReturn}, {}},
      {key_event(SDL_KEYUP, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, kNum), {}, {kReturn}},
      // Keypad 8 goes down as Up with Num Lock off and comes up as Up after Num Lock came on.
      {key_event(SDL_KEYDOWN, SDL_SCANCODE_KP_8, SDLK_KP_8, 0), {kUp}, {0x68}},
      {key_event(SDL_KEYUP, SDL_SCANCODE_KP_8, SDLK_KP_8, kNum), {}, {kUp, 0x68}},
      // A key-up never seen going down changes nothing.
      {key_event(SDL_KEYUP, SDL_SCANCODE_C, SDLK_c, kNum), {}, {'C'}},
      {button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 5, 5), {kLButton}, {kRButton, kMButton}},
      {button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X2, 1, 5, 5), {kLButton, kXButton2}, {kXButton1}},
      {button_event(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 5, 5), {kXButton2}, {kLButton}},
      {button_event(SDL_MOUSEBUTTONUP, SDL_BUTTON_X2, 1, 5, 5), {}, {kXButton2}},
  };
  // One translator runs every step, so each step starts from the state the previous one left.
  platform::EventTranslator t;
  for (size_t i = 0; i < std::size(steps); ++i) {
    translate(t, steps[i].event);
    for (int code : steps[i].held) EXPECT_TRUE(t.held(code)) << "step " << i << " code " << code;
    for (int code : steps[i].up) EXPECT_FALSE(t.held(code)) << "step " << i << " code " << code;
  }
  // 0, negative codes and codes of 256 and above read as not held.
  for (int code : {-1, 0, 256, 1000}) EXPECT_FALSE(t.held(code)) << code;
}

}  // namespace
}  // namespace vx
