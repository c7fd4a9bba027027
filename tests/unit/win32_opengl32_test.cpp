// opengl32's WGL functions and gdi32's pixel formats against a fake host:
// the one context and device context are the game window's, GL functions
// come from the host, the WGL extensions from the library itself.
#include <cstring>

#include "win32_fake_host.h"

extern "C" {
void* wglGetProcAddress(const char* name);
void* wglGetCurrentContext();
void* wglGetCurrentDC();
void* wglCreateContext(void* dc);
int32_t wglDeleteContext(void* context);
int32_t wglMakeCurrent(void* dc, void* context);
int32_t wglSwapIntervalEXT(int32_t interval);
int32_t wglGetSwapIntervalEXT();
const char* wglGetExtensionsStringEXT();
int32_t SwapBuffers(void* dc);
int32_t ChoosePixelFormat(void* dc, const void* wanted);
int32_t SetPixelFormat(void* dc, int32_t format, const void* descriptor);
int32_t GetPixelFormat(void* dc);
int32_t DescribePixelFormat(void* dc, int32_t format, uint32_t bytes, void* descriptor);
}

namespace {

using win32_test::FakeHost;
using win32_test::kUnset;

class OpenGl32 : public win32_test::Win32Test {};

void* const kOther = reinterpret_cast<void*>(uintptr_t{0x99});

TEST_F(OpenGl32, TheContextIsTheGameWindows) {
  EXPECT_EQ(wglGetCurrentContext(), hwnd());
  EXPECT_EQ(wglGetCurrentDC(), hwnd());
  EXPECT_EQ(wglCreateContext(hwnd()), hwnd());
  SetLastError(kUnset);
  EXPECT_EQ(wglCreateContext(kOther), nullptr);
  EXPECT_EQ(GetLastError(), 6u);  // ERROR_INVALID_HANDLE
  EXPECT_TRUE(wglMakeCurrent(hwnd(), hwnd()));
  EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));  // releasing is accepted
  SetLastError(kUnset);
  EXPECT_FALSE(wglMakeCurrent(hwnd(), kOther));
  EXPECT_EQ(GetLastError(), 6u);
  EXPECT_TRUE(wglDeleteContext(hwnd()));
  EXPECT_FALSE(wglDeleteContext(nullptr));
  EXPECT_FALSE(wglDeleteContext(kOther));
}

// GL functions by name from the context; the WGL extensions are the
// library's own exports; names that are none fail with ERROR_PROC_NOT_FOUND.
TEST_F(OpenGl32, ProcAddresses) {
  EXPECT_EQ(wglGetProcAddress("glClear"), reinterpret_cast<void*>(uintptr_t{0x6C00}));
  EXPECT_EQ(wglGetProcAddress("wglSwapIntervalEXT"), reinterpret_cast<void*>(&wglSwapIntervalEXT));
  EXPECT_EQ(wglGetProcAddress("wglGetSwapIntervalEXT"), reinterpret_cast<void*>(&wglGetSwapIntervalEXT));
  EXPECT_EQ(wglGetProcAddress("wglGetExtensionsStringEXT"), reinterpret_cast<void*>(&wglGetExtensionsStringEXT));
  SetLastError(kUnset);
  EXPECT_EQ(wglGetProcAddress("glNoSuchFunction"), nullptr);
  EXPECT_EQ(GetLastError(), 127u);  // ERROR_PROC_NOT_FOUND
  SetLastError(kUnset);
  EXPECT_EQ(wglGetProcAddress(nullptr), nullptr);
  EXPECT_EQ(GetLastError(), 87u);  // ERROR_INVALID_PARAMETER
}

// The interval a swap waits, kept when the window system takes it; the
// extension string names the extension that sets it.
TEST_F(OpenGl32, SwapInterval) {
  EXPECT_STREQ(wglGetExtensionsStringEXT(), "WGL_EXT_swap_control");
  ASSERT_TRUE(wglSwapIntervalEXT(0));
  EXPECT_EQ(wglGetSwapIntervalEXT(), 0);
  SetLastError(kUnset);
  EXPECT_FALSE(wglSwapIntervalEXT(-5));
  EXPECT_EQ(GetLastError(), 87u);
  EXPECT_EQ(wglGetSwapIntervalEXT(), 0);  // unchanged
  ASSERT_TRUE(wglSwapIntervalEXT(1));
  EXPECT_EQ(wglGetSwapIntervalEXT(), 1);
  EXPECT_EQ(FakeHost::calls, (std::vector<std::string>{"interval 0", "interval -5", "interval 1"}));
}

// PIXELFORMATDESCRIPTOR: 40 bytes.
struct PixelFormat {
  uint16_t size, version;
  uint32_t flags;
  uint8_t pixel_type, color_bits, rest[18];
  uint32_t layer_mask, visible_mask, damage_mask;
};
static_assert(sizeof(PixelFormat) == 40);

// The engine's context has one format, number 1: RGBA, 32 colour bits,
// 24 depth, 8 stencil, double-buffered for a window and OpenGL.
TEST_F(OpenGl32, OnePixelFormat) {
  PixelFormat wanted{};
  wanted.size = 40;
  EXPECT_EQ(ChoosePixelFormat(hwnd(), &wanted), 1);
  EXPECT_TRUE(SetPixelFormat(hwnd(), 1, &wanted));
  EXPECT_EQ(GetPixelFormat(hwnd()), 1);
  EXPECT_EQ(DescribePixelFormat(hwnd(), 1, 0, nullptr), 1);  // the count of formats

  PixelFormat got;
  std::memset(&got, 0xAA, sizeof got);
  ASSERT_EQ(DescribePixelFormat(hwnd(), 1, sizeof got, &got), 1);
  EXPECT_EQ(got.size, 40);
  EXPECT_EQ(got.version, 1);
  EXPECT_EQ(got.flags, 0x4u | 0x20u | 0x1u);  // PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER
  EXPECT_EQ(got.pixel_type, 0);               // PFD_TYPE_RGBA
  EXPECT_EQ(got.color_bits, 32);
  EXPECT_EQ(got.rest[15 - 2], 24);  // depth bits
  EXPECT_EQ(got.rest[16 - 2], 8);   // stencil bits

  const struct {
    void* dc;
    int32_t format;
    uint32_t bytes;
    uint32_t error;
  } bad[] = {
      {kOther, 1, 40, 6}, {nullptr, 1, 40, 6}, {hwnd(), 2, 40, 87}, {hwnd(), 0, 40, 87}, {hwnd(), 1, 39, 87},
  };
  for (const auto& b : bad) {
    SetLastError(kUnset);
    EXPECT_EQ(DescribePixelFormat(b.dc, b.format, b.bytes, &got), 0) << b.format << " " << b.bytes;
    EXPECT_EQ(GetLastError(), b.error) << b.format << " " << b.bytes;
  }
  SetLastError(kUnset);
  EXPECT_FALSE(SetPixelFormat(hwnd(), 2, &wanted));
  EXPECT_EQ(GetLastError(), 87u);
  SetLastError(kUnset);
  EXPECT_EQ(ChoosePixelFormat(hwnd(), nullptr), 0);
  EXPECT_EQ(GetLastError(), 87u);
  SetLastError(kUnset);
  EXPECT_EQ(GetPixelFormat(kOther), 0);
  EXPECT_EQ(GetLastError(), 6u);
}

TEST_F(OpenGl32, SwapBuffersOfTheGameWindowOnly) {
  EXPECT_TRUE(SwapBuffers(hwnd()));
  SetLastError(kUnset);
  EXPECT_FALSE(SwapBuffers(kOther));
  EXPECT_EQ(GetLastError(), 6u);
  EXPECT_EQ(FakeHost::calls, (std::vector<std::string>{"swap"}));
}

}  // namespace
