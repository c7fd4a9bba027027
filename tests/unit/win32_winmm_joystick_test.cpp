// winmm's joystick functions against a fake host with the joysticks a test
// connects.
#include <cstring>

#include "win32_fake_host.h"

namespace {

// Field order and widths fix the offsets joyGetDevCapsA writes to; the test hands it sizeof caps,
// and the same size less 4 is refused with 165.
struct JoyCaps {
  uint16_t manufacturer, product;
  char name[32];
  uint32_t x_min, x_max, y_min, y_max, z_min, z_max, buttons, period_min, period_max;
  uint32_t r_min, r_max, u_min, u_max, v_min, v_max, caps, max_axes, axes, max_buttons;
  char registry_key[32];
  char driver[260];
};
struct JoyInfo {
  uint32_t x, y, z, buttons;
};
// Thirteen 32-bit fields make sizeof(JoyInfoEx) 52 bytes; size is read first, so the 40 set near
// the end falls short and is refused.
struct JoyInfoEx {
  uint32_t size, flags, x, y, z, r, u, v, buttons, button_number, pov, reserved1, reserved2;
};

}  // namespace

extern "C" {
// Declared with this file's own struct types; C linkage binds them by name alone, so the types
// must match what the functions write.
uint32_t joyGetNumDevs();
uint32_t joyGetDevCapsA(uintptr_t id, JoyCaps* caps, uint32_t size);
uint32_t joyGetPos(uint32_t id, JoyInfo* info);
uint32_t joyGetPosEx(uint32_t id, JoyInfoEx* info);
}

namespace {

using win32_test::FakeHost;

class WinmmJoystick : public win32_test::Win32Test {
 protected:
  // Axes sit at both ends of the signed range, at zero and at -1, so every case of the unsigned
  // mapping is checked: -32768 reads as 0, 32767 as 65535, 0 as 32768 and -1 as 32767, each value
  // plus 32768.
  void connect() {
    vx::compat::win32::HostJoystick j;
    j.name = "Pad 手柄";
    j.axis_count = 4, j.button_count = 10, j.hat_count = 1;
    j.axes[0] = -32768, j.axes[1] = 32767, j.axes[2] = 0, j.axes[3] = -1;
    j.buttons = 0b1000100101;  // buttons 1, 3, 6 and 10
    j.hat = 3;                  // up and right
    FakeHost::joysticks.push_back(j);
  }
};

TEST_F(WinmmJoystick, CapabilitiesAndPositions) {
  connect();
  // Sixteen ids are offered with one joystick plugged in: the count is the driver's ids, not
  // connected pads, so id 1 is unplugged while id 16 is out of range.
  EXPECT_EQ(joyGetNumDevs(), 16u);
  JoyCaps caps{};
  ASSERT_EQ(joyGetDevCapsA(0, &caps, sizeof caps), 0u);
  // The UTF-8 name comes back in GBK, the narrow encoding the A functions use.
  EXPECT_EQ(std::string(caps.name), vx::textbase::gbk("Pad 手柄"));
  EXPECT_EQ(caps.x_max, 65535u);
  EXPECT_EQ(caps.buttons, 10u);
  EXPECT_EQ(caps.axes, 4u);
  EXPECT_EQ(caps.caps, 0x1u | 0x2u | 0x10u | 0x20u);  // Z, R, point of view with 4 directions

  JoyInfo info{};
  ASSERT_EQ(joyGetPos(0, &info), 0u);
  EXPECT_EQ(info.x, 0u);
  EXPECT_EQ(info.y, 65535u);
  EXPECT_EQ(info.z, 32768u);
  // 0b1000100101 keeps only its low four bits, 0101, in JOYINFO, so buttons 6 and 10 drop out.
  EXPECT_EQ(info.buttons, 0b0101u);  // only buttons 1 to 4

  // Flags 0xFF ask for every field; the call leaves them as given.
  JoyInfoEx ex{sizeof(JoyInfoEx), 0xFF};
  ASSERT_EQ(joyGetPosEx(0, &ex), 0u);
  EXPECT_EQ(ex.r, 32767u);
  EXPECT_EQ(ex.u, 0u);  // no such axis
  EXPECT_EQ(ex.buttons, 0b1000100101u);
  // button_number counts the pressed buttons: four bits are set in the mask.
  EXPECT_EQ(ex.button_number, 4u);
  // Hundredths of a degree: up and right is 45 degrees.
  EXPECT_EQ(ex.pov, 4500u);
  EXPECT_EQ(ex.flags, 0xFFu);
}

TEST_F(WinmmJoystick, MissingDevicesAndBadArguments) {
  JoyInfo info{};
  // Before connect() no joystick exists, so id 0 is unplugged rather than out of range.
  EXPECT_EQ(joyGetPos(0, &info), 167u);  // JOYERR_UNPLUGGED
  connect();
  JoyCaps caps{};
  JoyInfoEx ex{sizeof(JoyInfoEx)};
  struct Case {
    const char* what;
    uint32_t result, expected;
  };
  // Every call runs while the array is built, in order and after connect(); the loop only
  // compares, naming the failing case by what.
  const Case cases[] = {
      {"second id", joyGetPos(1, &info), 167},
      {"id past the driver's", joyGetPos(16, &info), 165},  // JOYERR_PARMS
      {"caps of a small size", joyGetDevCapsA(0, &caps, sizeof caps - 4), 165},
      {"caps of an id past the driver's", joyGetDevCapsA(99, &caps, sizeof caps), 165},
      {"caps unplugged", joyGetDevCapsA(3, &caps, sizeof caps), 167},
      {"no info", joyGetPos(0, nullptr), 165},
      {"no info ex", joyGetPosEx(0, nullptr), 165},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
  ex.size = 40;
  EXPECT_EQ(joyGetPosEx(0, &ex), 165u);
}

}  // namespace
