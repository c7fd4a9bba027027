// gdi32: the pixel format and buffer swap of the engine's GL context, and
// the device capabilities of the screen. The one device context is the game
// window's (GetDC gives the window handle as its DC).
#include "compat/win32/common.h"

using namespace vx::compat::win32;

namespace {

struct PixelFormatDescriptor {
  WORD size, version;
  DWORD flags;
  uint8_t pixel_type, color_bits, red_bits, red_shift, green_bits, green_shift, blue_bits, blue_shift, alpha_bits,
      alpha_shift, accum_bits, accum_red_bits, accum_green_bits, accum_blue_bits, accum_alpha_bits, depth_bits,
      stencil_bits, aux_buffers, layer_type, reserved;
  DWORD layer_mask, visible_mask, damage_mask;
};
static_assert(sizeof(PixelFormatDescriptor) == 40);

// PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER, RGBA 32 bits.
constexpr PixelFormatDescriptor kEngineFormat = {
    40, 1, 0x4 | 0x20 | 0x1, 0, 32, 8, 16, 8, 8, 8, 0, 8, 24, 0, 0, 0, 0, 0, 24, 8, 0, 0, 0, 0, 0, 0};

bool is_game_dc(void* dc) { return dc != nullptr && dc == game_window(); }

}  // namespace

VXWIN_API BOOL SwapBuffers(void* dc) {
  if (!is_game_dc(dc)) return fail(error::kInvalidHandle, kFalse);
  windows_host()->swap_buffers();
  return kTrue;
}

// The engine's context has one format, number 1, and any request gets it.
VXWIN_API int32_t ChoosePixelFormat(void* dc, const PixelFormatDescriptor* wanted) {
  if (!is_game_dc(dc)) return fail(error::kInvalidHandle, 0);
  if (!read_value(wanted)) return fail(error::kInvalidParameter, 0);
  return 1;
}

VXWIN_API BOOL SetPixelFormat(void* dc, int32_t format, const PixelFormatDescriptor* descriptor) {
  if (!is_game_dc(dc)) return fail(error::kInvalidHandle, kFalse);
  return format == 1 ? kTrue : fail(error::kInvalidParameter, kFalse);
}

VXWIN_API int32_t GetPixelFormat(void* dc) { return is_game_dc(dc) ? 1 : fail(error::kInvalidHandle, 0); }

// Returns the number of formats (1); fills the descriptor when asked.
VXWIN_API int32_t DescribePixelFormat(void* dc, int32_t format, UINT bytes, PixelFormatDescriptor* descriptor) {
  if (!is_game_dc(dc)) return fail(error::kInvalidHandle, 0);
  if (!descriptor) return 1;
  if (format != 1 || bytes < sizeof(PixelFormatDescriptor)) return fail(error::kInvalidParameter, 0);
  return write_value(descriptor, kEngineFormat) ? 1 : fail(error::kNoAccess, 0);
}

VXWIN_API int32_t GetDeviceCaps(void* dc, int32_t index) {
  int32_t w = 0, h = 0;
  windows_host()->screen_size(w, h);
  switch (index) {
    case 8: return w;              // HORZRES
    case 10: return h;             // VERTRES
    case 12: return 32;            // BITSPIXEL
    case 14: return 1;             // PLANES
    case 88: case 90: return 96;   // LOGPIXELSX, LOGPIXELSY
    case 116: return 60;           // VREFRESH
    case 118: return w;            // DESKTOPHORZRES
    case 117: return h;            // DESKTOPVERTRES
    case 4: return w * 254 / 960;  // HORZSIZE in millimetres at 96 dpi
    case 6: return h * 254 / 960;  // VERTSIZE
    default: return 0;
  }
}

// GDI draws nothing here, so there is never a batch to flush.
VXWIN_API BOOL GdiFlush() { return kTrue; }

// The stock objects (WHITE_BRUSH 0 .. DC_PEN 19; 9 is not one) as handles
// that stay the same for the whole run.
VXWIN_API void* GetStockObject(int32_t index) {
  static char objects[20];
  if (index < 0 || index >= 20 || index == 9) return nullptr;
  return &objects[index];
}
