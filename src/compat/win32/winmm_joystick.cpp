// winmm: joysticks (joyGetNumDevs, joyGetDevCapsA, joyGetPos, joyGetPosEx)
// on the system's joysticks and game controllers. Joystick ids are the
// connected devices in order; positions run 0 .. 65535 with 32767 or 32768
// at rest, as Windows' joystick driver reports them.
#include <algorithm>
#include <cstring>

#include "compat/win32/common.h"

using namespace vx::compat::win32;

namespace {

// kBadParameter covers an id past the slots, a wrong size, an unreadable input or a failed write;
// kUnplugged means the host read nothing for that slot.
constexpr UINT kNoError = 0, kBadParameter = 165, kUnplugged = 167;  // JOYERR_*
constexpr UINT kSlots = 16;  // the ids the joystick driver offers

// Laid out field for field like the caller's structure, since joyGetDevCapsA writes it whole and
// demands its exact size.
struct JoyCapsA {
  WORD manufacturer, product;
  char name[32];
  UINT x_min, x_max, y_min, y_max, z_min, z_max, buttons, period_min, period_max;
  UINT r_min, r_max, u_min, u_max, v_min, v_max, caps, max_axes, axes, max_buttons;
  char registry_key[32];
  char driver[260];
};
struct JoyInfo {
  UINT x, y, z, buttons;
};
// joyGetPosEx reads this from the caller first and keeps the caller's size and flags in its
// answer.
struct JoyInfoEx {
  DWORD size, flags, x, y, z, r, u, v, buttons, button_number, pov, reserved1, reserved2;
};

constexpr DWORD kCapsHasZ = 0x1, kCapsHasR = 0x2, kCapsHasU = 0x4, kCapsHasV = 0x8, kCapsHasPov = 0x10,
                kCapsPov4Dir = 0x20;

// The host value is offset by 32768, so 0 reads 32768; an axis the device lacks reads 0.
DWORD position(const HostJoystick& j, int axis) {
  return axis < j.axis_count ? static_cast<DWORD>(j.axes[axis] + 32768) : 0;
}

// The hat in hundredths of a degree clockwise from up; 0xFFFF centred.
DWORD point_of_view(uint8_t hat) {
  // Value 3 (1 and 2 together) gives 4500, halfway between the 0 of value 1 and the 9000 of value
  // 2; any value not listed reads centred.
  switch (hat) {
    case 1: return 0;
    case 3: return 4500;
    case 2: return 9000;
    case 6: return 13500;
    case 4: return 18000;
    case 12: return 22500;
    case 8: return 27000;
    case 9: return 31500;
    default: return 0xFFFF;
  }
}

std::optional<HostJoystick> joystick(UINT id) {
  HostJoystick j;
  // Ids past the slots are refused before the host is asked.
  if (id >= kSlots || !windows_host()->read_joystick(static_cast<int32_t>(id), j)) return std::nullopt;
  return j;
}

}  // namespace

// Every slot is reported whatever is connected; callers find empty ones through kUnplugged.
VXWIN_API UINT joyGetNumDevs() { return kSlots; }

VXWIN_API UINT joyGetDevCapsA(uintptr_t id, JoyCapsA* caps, UINT size) {
  if (id >= kSlots || size != sizeof(JoyCapsA)) return kBadParameter;
  std::optional<HostJoystick> j = joystick(static_cast<UINT>(id));
  if (!j) return kUnplugged;
  JoyCapsA c{};
  c.manufacturer = 0x045E;  // the generic driver's
  c.product = 0x0003;
  // The name is converted to GBK and cut to 31 bytes; the zeroed structure supplies the
  // terminator.
  const std::string name = windows_host()->utf8_to_gbk(j->name).substr(0, sizeof c.name - 1);
  std::memcpy(c.name, name.data(), name.size());
  c.x_max = c.y_max = c.z_max = c.r_max = c.u_max = c.v_max = 65535;
  c.buttons = static_cast<UINT>(std::min(j->button_count, 32));
  c.period_min = 10;
  c.period_max = 1000;
  c.axes = static_cast<UINT>(std::min(j->axis_count, 6));
  c.max_axes = 6;
  c.max_buttons = 32;
  const DWORD axis_caps[] = {0, 0, kCapsHasZ, kCapsHasR, kCapsHasU, kCapsHasV};
  // Axes after X and Y set the Z, R, U and V caps in order, e.g. 4 axes give kCapsHasZ |
  // kCapsHasR.
  for (UINT a = 2; a < c.axes; ++a) c.caps |= axis_caps[a];
  if (j->hat_count > 0) c.caps |= kCapsHasPov | kCapsPov4Dir;
  return write_value(caps, c) ? kNoError : kBadParameter;
}

VXWIN_API UINT joyGetPos(UINT id, JoyInfo* info) {
  if (id >= kSlots) return kBadParameter;
  std::optional<HostJoystick> j = joystick(id);
  if (!j) return kUnplugged;
  // This structure holds only the first four buttons.
  const JoyInfo out{position(*j, 0), position(*j, 1), position(*j, 2), j->buttons & 0xF};
  return write_value(info, out) ? kNoError : kBadParameter;
}

VXWIN_API UINT joyGetPosEx(UINT id, JoyInfoEx* info) {
  std::optional<JoyInfoEx> in = read_value(info);
  if (id >= kSlots || !in || in->size != sizeof(JoyInfoEx)) return kBadParameter;
  std::optional<HostJoystick> j = joystick(id);
  if (!j) return kUnplugged;
  JoyInfoEx out = *in;
  out.x = position(*j, 0), out.y = position(*j, 1), out.z = position(*j, 2);
  out.r = position(*j, 3), out.u = position(*j, 4), out.v = position(*j, 5);
  out.buttons = j->buttons;
  out.button_number = 0;
  // Counts the set bits, e.g. buttons 0b1011 gives 3.
  for (uint32_t b = j->buttons; b; b >>= 1) out.button_number += b & 1;
  out.pov = j->hat_count > 0 ? point_of_view(j->hat) : 0xFFFF;
  return write_value(info, out) ? kNoError : kBadParameter;
}
