// The engine window procedure, the chain of procedures and the event
// handlers, driven with messages and no window.
#include <gtest/gtest.h>

#include "engine/engine_state.h"
#include "engine/event_table.h"
#include "engine/input.h"
#include "engine/window_procedure.h"
#include "lua_fixture.h"

namespace vx {
namespace {

// Fixture for driving the procedure chain by hand. Each test starts with the engine's own
// procedure pushed, so every message sent reaches engine_window_procedure unless a test pushes a
// hook in front of it.
class WindowProcedureTest : public LuaTest {
 protected:
  void SetUp() override {
    LuaTest::SetUp();
    engine::push_window_procedure(engine::engine_window_procedure);
  }

  // Wraps the three fields into a WindowMessage and dispatches it through the chain, returning
  // whatever the front procedure returns; the system-key and close tests check that value.
  intptr_t send(uint32_t message, uintptr_t wparam = 0, intptr_t lparam = 0) {
    return engine::dispatch_window_message(platform::WindowMessage{message, wparam, lparam});
  }

  bool pressed(int code) { return engine::key_pressed_this_frame(code); }
  bool released(int code) { return engine::key_released_this_frame(code); }
};

TEST_F(WindowProcedureTest, KeysAreRecordedOncePerPressAndNeverAbove255) {
  send(platform::wm::kKeyDown, 'A', 1);
  EXPECT_TRUE(pressed('A'));
  EXPECT_FALSE(released('A'));
  // Cleared so the scan below sees only what the next four messages record: a repeat with
  // kKeyWasDown set, the IME process key, and codes 256 and 300.
  engine::clear_frame_input();
  send(platform::wm::kKeyDown, 'A', 1 | platform::kKeyWasDown);  // auto-repeat
  send(platform::wm::kKeyDown, platform::vk::kProcessKey, 1);    // IME key
  send(platform::wm::kKeyDown, 256, 1);
  send(platform::wm::kKeyUp, 300, 1);
  for (int code = 1; code <= 256; ++code) EXPECT_FALSE(pressed(code) || released(code)) << code;
  send(platform::wm::kKeyUp, 'A', 1 | platform::kKeyWasDown | platform::kKeyReleasing);
  EXPECT_TRUE(released('A'));
  EXPECT_FALSE(pressed(0) || pressed(257) || pressed(-1) || released(256));
}

// Mouse messages set the same flags as keys, under codes 1 (left), 2 (right) and 4 (middle), and a
// double click records a press just as a button-down does.
TEST_F(WindowProcedureTest, MouseButtonsUseTheirVirtualKeys) {
  const struct {
    uint32_t message;
    int code;
    bool press;
  } cases[] = {
      {platform::wm::kLButtonDown, 1, true},  {platform::wm::kLButtonDblClk, 1, true}, {platform::wm::kLButtonUp, 1, false},
      {platform::wm::kRButtonDown, 2, true},  {platform::wm::kRButtonDblClk, 2, true}, {platform::wm::kRButtonUp, 2, false},
      {platform::wm::kMButtonDown, 4, true},  {platform::wm::kMButtonDblClk, 4, true}, {platform::wm::kMButtonUp, 4, false},
  };
  for (const auto& c : cases) {
    // Each case starts from cleared flags, so a press from a down message cannot leak into the
    // check of the following up message.
    engine::clear_frame_input();
    send(c.message);
    EXPECT_EQ(pressed(c.code), c.press) << c.message;
    EXPECT_EQ(released(c.code), !c.press) << c.message;
  }
  engine::clear_frame_input();
  send(platform::wm::kXButtonDown, 1 << 16);
  for (int code = 1; code <= 256; ++code) EXPECT_FALSE(pressed(code)) << code;
}

TEST_F(WindowProcedureTest, WheelKeepsTheLastMessageOfTheFrame) {
  // Packs a signed delta into the high 16 bits of wparam: -120 becomes 0xFF88, shifted to
  // 0xFF880000, which the procedure reads back as -120.
  const auto wheel = [](int delta) { return static_cast<uintptr_t>(static_cast<uint16_t>(delta)) << 16; };
  send(platform::wm::kMouseWheel, wheel(-120));
  // A second -120 in the same frame still leaves -120, not -240, because each wheel message
  // replaces the delta.
  send(platform::wm::kMouseWheel, wheel(-120));
  EXPECT_EQ(engine::state().input.wheel_delta, -120);
  send(platform::wm::kMouseWheel, wheel(240) | platform::kMkShift);
  EXPECT_EQ(engine::state().input.wheel_delta, 240);
  engine::clear_frame_input();
  EXPECT_EQ(engine::state().input.wheel_delta, 0);
}

TEST_F(WindowProcedureTest, ClearingPressesKeepsReleasesAndTheWheel) {
  // What a loop outside the frame loop (the error screen) clears per frame.
  send(platform::wm::kKeyDown, 'A', 1);
  send(platform::wm::kLButtonDown);
  send(platform::wm::kKeyUp, 'B', 1 | platform::kKeyWasDown | platform::kKeyReleasing);
  send(platform::wm::kMouseWheel, uintptr_t{120} << 16);
  // Unlike clear_frame_input, this drops only key and mouse presses; the release of 'B' and the
  // wheel delta survive.
  engine::clear_key_presses();
  EXPECT_FALSE(pressed('A') || pressed(platform::vk::kLButton));
  EXPECT_TRUE(released('B'));
  EXPECT_EQ(engine::state().input.wheel_delta, 120);
}

TEST_F(WindowProcedureTest, SystemKeys) {
  EXPECT_EQ(send(platform::wm::kSysKeyDown, platform::vk::kMenu, platform::kKeyAltDown), 1);  // kept from the system menu
  EXPECT_TRUE(pressed(platform::vk::kMenu));
  // Alt with a letter is recorded but returns 0, unlike the Alt key itself and F10, which return
  // 1.
  EXPECT_EQ(send(platform::wm::kSysKeyDown, 'X', platform::kKeyAltDown), 0);
  EXPECT_TRUE(pressed('X'));
  EXPECT_EQ(send(platform::wm::kSysKeyDown, platform::vk::kF10, 0), 1);
  EXPECT_TRUE(pressed(platform::vk::kF10));
  send(platform::wm::kSysKeyDown, platform::vk::kReturn, platform::kKeyAltDown);  // Alt+Enter passes unrecorded
  EXPECT_FALSE(pressed(platform::vk::kReturn));
  send(platform::wm::kSysKeyDown, 'Y', platform::kKeyAltDown | platform::kKeyWasDown);
  EXPECT_FALSE(pressed('Y'));
  EXPECT_EQ(send(platform::wm::kSysKeyUp, platform::vk::kMenu, platform::kKeyWasDown | platform::kKeyReleasing), 1);
  EXPECT_TRUE(released(platform::vk::kMenu));
  // Nothing so far has asked to close, so the flag set below comes from Alt+F4 alone.
  EXPECT_FALSE(engine::state().close_requested);
  // Alt+F4 goes on to the default procedure, which asks to close.
  send(platform::wm::kSysKeyDown, platform::vk::kF4, platform::kKeyAltDown);
  EXPECT_FALSE(pressed(platform::vk::kF4));
  EXPECT_TRUE(engine::state().close_requested);
}

TEST_F(WindowProcedureTest, CloseFollowsTheCloseQuery) {
  EXPECT_EQ(send(platform::wm::kClose), 0);
  EXPECT_TRUE(engine::state().close_requested);  // no query: close

  // From here the script function 屏幕关闭 decides. Only a false result keeps the window; nil, 0,
  // true, a raised error or no function at all let it close.
  engine::fill_close_query_slot();
  const struct {
    const char* definition;
    bool closes;
  } cases[] = {
      {"function 屏幕关闭() return false end", false},
      {"function 屏幕关闭() return nil end", true},
      {"function 屏幕关闭() return 0 end", true},
      {"function 屏幕关闭() return true end", true},
      {"function 屏幕关闭() error('x') end", true},
      {"屏幕关闭 = nil", true},
  };
  for (const auto& c : cases) {
    run(c.definition);
    // Presetting the flag to the opposite of the expected answer makes each case prove that the
    // close message wrote it.
    engine::state().close_requested = !c.closes;
    send(platform::wm::kClose);
    EXPECT_EQ(engine::state().close_requested, c.closes) << c.definition;
  }
}

TEST_F(WindowProcedureTest, FocusAndResizeReachTheScript) {
  engine::fill_window_event_slots();
  // Each handler appends to log, so the final string shows the order in which messages reached the
  // script; the lose-focus handler's error comes after its append and stops neither that append
  // nor the later messages.
  run("log = ''\n"
      "function 屏幕获得焦点() log = log .. '+' end\n"
      "function 屏幕失去焦点() log = log .. '-' error('ignored') end\n"
      "function 窗口大小被改变(w, h) log = log .. 'size' .. w .. 'x' .. h end\n"
      "G_vxEngine = {}");
  send(platform::wm::kKillFocus);
  EXPECT_FALSE(engine::state().has_focus);
  send(platform::wm::kSetFocus);
  EXPECT_TRUE(engine::state().has_focus);
  // Without a window the client area is empty, as when minimised.
  send(platform::wm::kSize, platform::kSizeMinimized, 0);
  // The size handler gets the client width and height, both 0 here, and the same values land in
  // G_vxEngine and view_width.
  EXPECT_EQ(eval("log"), "-+size0x0");
  EXPECT_EQ(eval("G_vxEngine.width .. ',' .. G_vxEngine.height"), "0,0");
  EXPECT_EQ(engine::state().view_width, 0);
  run("G_vxEngine = 5");  // not a table: the fields are left alone
  send(platform::wm::kSize);
}

TEST_F(WindowProcedureTest, MoveMarksTheClientRectangleStale) {
  engine::state().rect_stale = false;
  send(platform::wm::kMove, 0, platform::make_lparam(10, 20));
  EXPECT_TRUE(engine::state().rect_stale);
}

// A hook in front of the engine's procedure consumes character messages and
// passes everything else on.
engine::WindowProcedure g_previous = nullptr;
// Counts the character messages the hook has swallowed.
int g_characters = 0;

// Consumes kChar by returning 0 without forwarding. Any other message goes on to the procedure
// that was in front before the hook, so g_previous must be set before the first dispatch.
intptr_t character_hook(const platform::WindowMessage& message) {
  if (message.message == platform::wm::kChar) {
    ++g_characters;
    return 0;
  }
  return engine::call_window_procedure(g_previous, message);
}

TEST_F(WindowProcedureTest, HooksGoInFrontOfTheChain) {
  g_characters = 0;
  g_previous = engine::push_window_procedure(character_hook);
  // Pushing returns the procedure that was in front, here the engine's own one from SetUp.
  EXPECT_EQ(g_previous, &engine::engine_window_procedure);
  send(platform::wm::kChar, 'a');
  send(platform::wm::kKeyDown, 'A', 1);
  // The character stopped at the hook, while the key-down passed through it and reached the
  // engine.
  EXPECT_EQ(g_characters, 1);
  EXPECT_TRUE(pressed('A'));
}

TEST_F(WindowProcedureTest, InputScriptFunctionsReadTheFrameFlags) {
  send(platform::wm::kKeyDown, 'Q', 1);
  send(platform::wm::kLButtonUp);
  send(platform::wm::kMouseWheel, static_cast<uintptr_t>(static_cast<uint16_t>(-120)) << 16);
  engine::state().input.cursor_x = 12;
  engine::state().input.cursor_y = 34;
  // 81 is 'Q': it is pressed but not released, while code 1 was released by the left button-up.
  EXPECT_EQ(eval("tostring(C_取按键按下(81)) .. tostring(C_取按键弹起(81)) .. tostring(C_取按键弹起(1))"),
            "truefalsetrue");
  EXPECT_EQ(eval("tostring(C_取按键按下(0)) .. tostring(C_取按键按下(256)) .. tostring(C_取按键按下(257)) .. "
                 "tostring(C_取按键按下(-1)) .. tostring(C_取按键按下())"),
            "falsefalsefalsefalsefalse");
  EXPECT_EQ(eval("C_取滚轮事件()"), "-120");
  EXPECT_EQ(eval("table.concat({C_取鼠标坐标()}, ',')"), "12,34");
  // Without a window nothing has the focus.
  EXPECT_EQ(eval("tostring(C_取按键事件(81))"), "false");
}

}  // namespace
}  // namespace vx
