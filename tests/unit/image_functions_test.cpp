// The image and texture script functions that work without a window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/screen_capture.h"
#include "image/image_state.h"
#include "image_test_util.h"
#include "lua_fixture.h"
#include "platform/files.h"
#include "script/script_host.h"

namespace {

// Fixture that gives each test its own empty temporary folder and two Lua globals, `dir` and
// `fixtures`, both ending in a slash so scripts can append file names directly.
class ImageFunctions : public LuaTest {
 protected:
  void SetUp() override {
    LuaTest::SetUp();
    // mkdtemp replaces the trailing XXXXXX in this writable array with unique characters and
    // creates the folder.
    char pattern[] = "/tmp/vx-image-XXXXXX";
    dir = mkdtemp(pattern);
    run("dir = '" + dir + "/'; fixtures = '" + std::string(VX_FIXTURES) + "/images/'");
  }
  void TearDown() override {
    // Removes the folder together with every file the test wrote into it.
    std::system(("rm -rf " + dir).c_str());
    LuaTest::TearDown();
  }
  std::string dir;
};

}  // namespace

TEST_F(ImageFunctions, HandlesCountUpAndSurviveDestroy) {
  EXPECT_EQ(eval("C_图创建L(fixtures .. 'png_rgba.png', false)"), "1");
  EXPECT_EQ(eval("C_图创建L(dir .. 'missing.png', false)"), "2");  // a handle even when nothing decodes
  run("C_图销毁(1)");
  // Destroying handle 1 does not free its number: the next image still gets 3.
  EXPECT_EQ(eval("C_图创建L(fixtures .. 'jpeg.jpg', true)"), "3");
  // A destroyed handle reads as size 0 by 0.
  EXPECT_EQ(eval("C_图取宽(1) .. ',' .. C_图取高(1)"), "0,0");
  EXPECT_EQ(eval("C_图取宽(2) .. ',' .. C_图取高(2)"), "0,0");
  EXPECT_EQ(eval("C_图取宽(3) .. ',' .. C_图取高(3)"), "4,3");
}

// Pixels travel as 32-bit ARGB read back as signed integers, so any alpha of 0x80 or more gives a
// negative number.
TEST_F(ImageFunctions, PixelsReadAndWriteAsSignedArgb) {
  run("h = C_图创建L(fixtures .. 'png_rgba.png', false)");
  EXPECT_EQ(eval("C_图取色(h, 1, 0)"), "-16711936");  // 0xFF00FF00
  EXPECT_EQ(eval("C_图取色(h, 0, 0)"), std::to_string(static_cast<int32_t>(0x80FF0000)));
  EXPECT_EQ(eval("C_图取色(h, 4, 0)"), "0");  // outside
  EXPECT_EQ(eval("C_图取色(h, -1, 0)"), "0");
  run("C_图置色(h, 2, 2, 0x12345678)");
  EXPECT_EQ(eval("C_图取色(h, 2, 2)"), std::to_string(0x12345678));
  // After this call the pixel that held 0x12345678 reads -1, that is 0xFFFFFFFF.
  run("C_图滤色(h, 0x12345678, -1)");
  EXPECT_EQ(eval("C_图取色(h, 2, 2)"), "-1");
  // Inverting 0xFFFFFFFF gives 0xFF000000, so the colour channels are inverted and the alpha is
  // kept.
  run("C_图反色(h)");
  EXPECT_EQ(eval("C_图取色(h, 2, 2)"), "-16777216");  // 0xFF000000
  // This chain must run without a script error, and the width reads 4 afterwards.
  run("C_图黑白(h) C_图翻转(h, true, true) C_图高斯B(h, 1, false, 0) C_图高斯(h, 2, true) C_图裁剪(h, 0, 0, 1, 1)");
  EXPECT_EQ(eval("C_图取宽(h)"), "4");
  run("C_图缩放(h, 8, 6)");
  EXPECT_EQ(eval("C_图取宽(h) .. ',' .. C_图取高(h)"), "8,6");
}

TEST_F(ImageFunctions, SavesInTheOwnFormat) {
  run("h = C_图创建L(fixtures .. 'png_rgba.png', false)  C_图保存L(h, dir .. 'out.png')");
  std::string png = vx::platform::read_native_file(dir + "/out.png").value_or("");
  EXPECT_EQ(png.substr(0, 4), "\x89PNG");
  // Once the image is scaled, saving still creates the file, but the file is empty.
  run("C_图缩放(h, 2, 2)  C_图保存L(h, dir .. 'scaled.png')");
  auto scaled = vx::platform::read_native_file(dir + "/scaled.png");
  ASSERT_TRUE(scaled);  // written, and empty
  EXPECT_EQ(scaled->size(), 0u);
  // An unknown handle creates no file at all.
  run("C_图保存L(99, dir .. 'nothing.png')");
  EXPECT_FALSE(vx::platform::read_native_file(dir + "/nothing.png"));
}

TEST_F(ImageFunctions, OutOfRangeHandlesDoNothing) {
  run("C_图创建L(fixtures .. 'png_rgba.png', false)");
  // Zero, a never-created number, a negative number, a value beyond 32 bits and nil must each be
  // ignored by every call.
  for (const char* h : {"0", "2", "-1", "4294967297", "nil"}) {
    const std::string handle = h;
    run("C_图销毁(" + handle + ") C_图反色(" + handle + ") C_图缩放(" + handle + ", 3, 3) C_图置色(" + handle +
        ", 0, 0, 1) C_图翻转(" + handle + ", true, true) C_图高斯B(" + handle + ", 1, true, 0)");
    // Three zero results concatenate to "000".
    EXPECT_EQ(eval("C_图取色(" + handle + ", 0, 0) .. C_图取宽(" + handle + ") .. C_图取高(" + handle + ")"), "000");
    EXPECT_EQ(eval("C_图保存W(" + handle + ")"), "0");
  }
  EXPECT_EQ(eval("C_图取宽(1)"), "4");  // handle 1 untouched (4294967297 does not wrap to 1)
}

TEST_F(ImageFunctions, PointArgbOnlyReadsImageTableBitmaps) {
  run("h = C_图创建L(fixtures .. 'png_rgba.png', false)");
  // The raw address of handle 1's bitmap in the image table, passed to the script as a number.
  const std::string address = std::to_string(reinterpret_cast<uintptr_t>(vx::image::state().images.find(1)));
  // For the first pixel, 0x80FF0000, the four values come out as 128,0,0,255.
  EXPECT_EQ(eval("table.concat({C_点取ARGB(" + address + ", 0, 0)}, ',')"), "128,0,0,255");
  EXPECT_EQ(eval("table.concat({C_点取ARGB(" + address + ", 9, 9)}, ',')"), "0,0,0,0");
  // An address that is not a bitmap in the table gives four zeros.
  EXPECT_EQ(eval("table.concat({C_点取ARGB(12345, 0, 0)}, ',')"), "0,0,0,0");
}

TEST_F(ImageFunctions, TexturesNeedTheWindow) {
  // Without a rendering context the loader gives 0 and GL pass-throughs are inert.
  EXPECT_EQ(eval("loadimg(fixtures .. 'png_rgba.png', 0)"), "0");
  EXPECT_EQ(eval("C_图保存W(C_图创建L(fixtures .. 'png_rgba.png', false))"), "0");
  EXPECT_EQ(eval("glGetString(0x1F00)"), "");
  EXPECT_EQ(eval("glGetTexLevelParameteriv(0x1000)"), "0");
  run("glColor4ubv(-1) glSecondaryColor3iv(1, 2, 3) SwapBuffers() C_置纹理质量(0x2601)");
}

TEST_F(ImageFunctions, MissingImageFileIsReported) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // With debug on, the missing-file report goes to the pipe's write end, where the test can read
  // it.
  vx::script::host().debug = true;
  vx::script::host().editor.open(fds[1]);
  EXPECT_EQ(eval("loadimg(dir .. '无.png', 0)"), "0");
  close(fds[1]);
  char buffer[512] = {};
  const ssize_t n = read(fds[0], buffer, sizeof buffer);
  close(fds[0]);
  // Points the editor back at descriptor 0 once the pipe is closed.
  vx::script::host().editor.open(0);
  // The expected report is GBK text ending in CRLF.
  EXPECT_EQ(std::string(buffer, n > 0 ? n : 0), vx::textbase::gbk(">>>[错误] 图片文件不存在:" + dir + "/无.png<<<\r\n"));
}

TEST_F(ImageFunctions, LoadFromMemoryRefusesUnreadableAddresses) {
  // Readable memory of no image, and unmapped memory: no texture, no crash.
  EXPECT_EQ(eval("loadimg_add(" + std::to_string(reinterpret_cast<uintptr_t>(&base_top)) + ", 4, 0)"), "0");
  EXPECT_EQ(eval("loadimg_add(16, 100, 0)"), "0");
  EXPECT_EQ(eval("loadimg_add(16, -5, 0)"), "0");
}

TEST_F(ImageFunctions, CaptureHeaderPadsRows) {
  // Width 3: rows of 9 pixel bytes and 3 of padding; both size fields count them.
  const std::string file = vx::engine::capture_screen(0, 0, 3, 2);
  // 54 header bytes plus 2 rows of 12 bytes each: 78 in total.
  ASSERT_EQ(file.size(), 54u + 24);
  EXPECT_EQ(file.substr(0, 54), vx::codec::bmp_header(3, 2, 24));
  // Byte 2 is the low byte of the file size field, 78.
  EXPECT_EQ(static_cast<uint8_t>(file[2]), 78);
  // Byte 34 is the low byte of the image size field, 24.
  EXPECT_EQ(static_cast<uint8_t>(file[34]), 24);
  EXPECT_EQ(file.substr(54), std::string(24, '\0'));  // no window: black
  run("C_截图(dir .. 'shot.bmp', 0, 0, 3, 2)");
  // The script function writes exactly the same bytes to the file.
  EXPECT_EQ(vx::platform::read_native_file(dir + "/shot.bmp").value_or(""), file);
}
