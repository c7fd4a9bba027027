// Input a program sends itself, against a fake host that records what
// reached the game.
#include "win32_fake_host.h"

namespace {

// Follows the field order of Windows' MOUSEINPUT, so SendInput reads these records as it would a
// program's own; the helpers below leave time and extra at zero.
struct MouseInput {
  int32_t dx, dy;
  uint32_t data, flags, time;
  uintptr_t extra;
};
struct KeyboardInput {
  uint16_t vk, scan;
  uint32_t flags, time;
  uintptr_t extra;
};
// This is INPUT: type 0 selects the mouse member and 1 the keyboard member. sizeof(Input) is the
// only size SendInput accepts, so 20 bytes, or one byte more, is refused below.
struct Input {
  uint32_t type;
  union {
    MouseInput mouse;
    KeyboardInput keyboard;
  };
};

Input key(uint16_t vk, uint16_t scan, uint32_t flags) {
  Input in{1, {}};
  in.keyboard = {vk, scan, flags, 0, 0};
  return in;
}
Input mouse(int32_t dx, int32_t dy, uint32_t data, uint32_t flags) {
  Input in{0, {}};
  in.mouse = {dx, dy, data, flags, 0, 0};
  return in;
}

}  // namespace

extern "C" {
void keybd_event(uint8_t vk, uint8_t scan, uint32_t flags, uintptr_t extra);
void mouse_event(uint32_t flags, uint32_t dx, uint32_t dy, uint32_t data, uintptr_t extra);
uint32_t SendInput(uint32_t count, const Input* inputs, int32_t size);
}

namespace {

using win32_test::FakeHost;
using win32_test::kUnset;
using Calls = std::vector<std::string>;

class User32Input : public win32_test::Win32Test {};

// The relative move of 10, -5 gives 310,195, so the pointer starts at 300,200. The absolute pair
// scales 0..65535 to the 1024x768 screen: 32768*1024/65536 = 512 and 65535*768/65536 = 767.98, cut
// to 767.
TEST_F(User32Input, KeyAndMouseEvents) {
  keybd_event(0x41, 0, 0, 0);
  keybd_event(0x41, 0, 2, 0);    // KEYEVENTF_KEYUP
  keybd_event(0x10, 0, 0x4, 0);  // the Unicode flag belongs to SendInput: a plain key here
  mouse_event(0x1 | 0x2 | 0x4, 10, static_cast<uint32_t>(-5), 0, 0);  // move by pixels, click
  mouse_event(0x8001, 32768, 65535, 0, 0);                            // absolute: middle, bottom of the screen
  mouse_event(0x800, 0, 0, static_cast<uint32_t>(-240), 0);
  mouse_event(0x80 | 0x100, 0, 0, 2, 0);  // XBUTTON2 down and up
  EXPECT_EQ(FakeHost::calls, (Calls{"key 65 down", "key 65 up", "key 16 down", "pointer 310,195", "button 1 down",
                                    "button 1 up", "pointer 512,767", "wheel -240", "button 5 down", "button 5 up"}));
}

TEST_F(User32Input, SendInputCountsWhatReachedTheGame) {
  // All five records are counted, yet the Unicode key-up adds no call. A character reaches the
  // game once, as GBK text on its key-down. Flag 0x1000 is the horizontal wheel.
  const Input inputs[] = {key(0x20, 0, 0), key(0, u'好', 0x4), key(0, u'好', 0x4 | 0x2), mouse(0, 0, 120, 0x1000),
                          key(0x20, 0, 2)};
  EXPECT_EQ(SendInput(5, inputs, sizeof(Input)), 5u);
  EXPECT_EQ(FakeHost::calls,
            (Calls{"key 32 down", "text " + vx::textbase::gbk("好"), "hwheel 120", "key 32 up"}));

  struct Case {
    uint32_t count;
    const Input* inputs;
    int32_t size;
    uint32_t result, error;
  };
  // SendInput stops at the first record it does not offer and returns how many went before it. So
  // this case gives 1 and ERROR_INVALID_PARAMETER.
  const Input by_scan_code[] = {key(0x20, 0, 0), key(0, 0x1E, 0x8)};  // KEYEVENTF_SCANCODE: not offered
  const Case cases[] = {
      {1, inputs, 20, 0, 87},                        // the 32-bit size of INPUT
      {1, inputs, sizeof(Input) + 1, 0, 87},
      {0, inputs, sizeof(Input), 0, kUnset},
      {1, nullptr, sizeof(Input), 0, 998},
      {0x10000000, inputs, sizeof(Input), 0, 998},  // far more than the memory holds
      {2, by_scan_code, sizeof(Input), 1, 87},
  };
  for (const Case& c : cases) {
    // Both are reset for each case, so the call count matches only this call's result. An error
    // still equal to kUnset shows SendInput left it alone.
    FakeHost::calls.clear();
    SetLastError(kUnset);
    EXPECT_EQ(SendInput(c.count, c.inputs, c.size), c.result) << c.count << " " << c.size;
    EXPECT_EQ(GetLastError(), c.error) << c.count << " " << c.size;
    EXPECT_EQ(FakeHost::calls.size(), c.result);
  }
}

}  // namespace
