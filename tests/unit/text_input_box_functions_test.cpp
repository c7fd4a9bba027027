// Input-box script functions and the window-procedure hook, without a
// window: boxes whose create failed still get handles and can be edited;
// the hook edits the focused box and passes the rest on.
#include <vector>

#include "lua_fixture.h"
#include "text/input_box_hook.h"
#include "text/input_boxes.h"
#include "text/text_state.h"

namespace {

class InputBoxFunctions : public LuaTest {};

TEST_F(InputBoxFunctions, BoxesWithoutAWindowStillGetHandlesAndEdit) {
  EXPECT_EQ(eval("C_输入创建(100, 20, '宋体', 12)"), "1");
  EXPECT_EQ(eval("C_输入创建(100, 20, '宋体', 12)"), "2");
  EXPECT_FALSE(vx::text::state().input_boxes.table.find(1)->box.created);
  EXPECT_FALSE(vx::text::state().input_boxes.hook_installed);

  run("C_输入加入(1, 'ab中') C_输入置光标位置(1, 3)");
  EXPECT_EQ(eval("C_输入取文本(1)"), vx::textbase::gbk("ab中"));
  EXPECT_EQ(eval("C_输入取光标位置(1)"), "2");
  run("C_输入置光标位置(1, -1)");
  EXPECT_EQ(eval("C_输入取光标位置(1)"), "4");
  run("C_输入置文本(1, 'abcd') C_输入置光标位置(1, 0)");
  EXPECT_EQ(eval("C_输入取选中(1)"), "");

  run("C_输入置焦点(1, true)");
  EXPECT_EQ(eval("C_输入取焦点(1)"), "true");
  run("C_输入置焦点(2, true)");
  EXPECT_EQ(eval("C_输入取焦点(1)"), "false");
  run("C_输入置焦点(1, false)");  // box 1 has nothing to give up
  EXPECT_EQ(eval("C_输入取焦点(2)"), "true");

  run("C_输入置遮盖符(1, '#') C_输入销毁(1) C_输入更新(1) C_输入显示(1, 0, 0, 0)");
  EXPECT_EQ(vx::text::state().input_boxes.table.find(1)->box.mask, "#");
  EXPECT_EQ(eval("C_输入取文本(1)"), "abcd");  // a failed create leaves nothing to destroy
}

TEST_F(InputBoxFunctions, HandlesOutsideTheTableDoNothing) {
  run("C_输入置文本(0, 'x') C_输入加入(5, 'x') C_输入置焦点(-1, true) C_输入销毁(99) "
      "C_输入更新(3) C_输入显示(3, 1, 2, 3) C_输入置光标位置(7, 1) C_输入置遮盖符() C_输入创建()");
  EXPECT_EQ(eval("C_输入取文本(2)"), "");
  EXPECT_EQ(eval("C_输入取选中(0)"), "");
  EXPECT_EQ(eval("C_输入取焦点(4294967297)"), "false");
  EXPECT_EQ(eval("C_输入取光标位置('x')"), "0");
}

// The procedure behind the hook: records what reaches it.
std::vector<vx::platform::WindowMessage> g_passed;
intptr_t record(const vx::platform::WindowMessage& m) {
  g_passed.push_back(m);
  return 7;
}

class InputBoxHook : public LuaTest {
 protected:
  void SetUp() override {
    LuaTest::SetUp();
    g_passed.clear();
    vx::text::InputBoxes& boxes = vx::text::state().input_boxes;
    boxes.previous_procedure = record;
    box = &boxes.table.find(boxes.table.create())->box;
    box->apply({.width = 120, .font_size = 12});
  }

  intptr_t send(uint32_t message, uintptr_t wparam) { return vx::text::input_box_hook({message, wparam, 1}); }
  void focus() { vx::text::state().input_boxes.set_focus(*box, true); }

  vx::text::InputBox* box = nullptr;
};

TEST_F(InputBoxHook, WithoutAFocusedBoxEverythingPassesOn) {
  EXPECT_EQ(send(vx::platform::wm::kChar, 'a'), 7);
  EXPECT_EQ(send(vx::platform::wm::kImeChar, 0xD6D0), 7);
  EXPECT_EQ(send(vx::platform::wm::kKeyDown, vx::platform::vk::kBack), 7);
  EXPECT_EQ(g_passed.size(), 3u);
  EXPECT_EQ(box->text, "");
}

TEST_F(InputBoxHook, CharactersTypeIntoTheFocusedBoxAndAreConsumed) {
  focus();
  EXPECT_EQ(send(vx::platform::wm::kKeyDown, 'A'), 7);  // the key still reaches the engine
  EXPECT_EQ(send(vx::platform::wm::kChar, 'a'), 0);
  EXPECT_EQ(send(vx::platform::wm::kImeChar, 0xD6D0), 0);  // two GBK bytes, high byte first
  EXPECT_EQ(send(vx::platform::wm::kImeChar, '!'), 0);
  EXPECT_EQ(send(vx::platform::wm::kChar, 13), 0);   // Enter without multi-line Enter
  EXPECT_EQ(send(vx::platform::wm::kChar, 200), 0);  // above 128: not a typed ASCII character
  EXPECT_EQ(send(vx::platform::wm::kChar, 8), 0);    // Backspace's character is not typed
  EXPECT_EQ(box->text, vx::textbase::gbk("a中!"));
  EXPECT_EQ(g_passed.size(), 1u);
  box->multiline_enter = true;
  send(vx::platform::wm::kChar, 13);
  EXPECT_EQ(box->text, vx::textbase::gbk("a中!\r\n"));
}

TEST_F(InputBoxHook, KeysMoveTheCaretAndDelete) {
  focus();
  box->insert(vx::textbase::gbk("a中b"));
  send(vx::platform::wm::kKeyDown, vx::platform::vk::kLeft);
  EXPECT_EQ(box->caret, 3);
  send(vx::platform::wm::kKeyDown, vx::platform::vk::kLeft);  // over the double-byte character
  EXPECT_EQ(box->caret, 1);
  send(vx::platform::wm::kKeyDown, vx::platform::vk::kRight);
  EXPECT_EQ(box->caret, 3);
  send(vx::platform::wm::kKeyDown, vx::platform::vk::kBack);
  EXPECT_EQ(box->text, "ab");
  send(vx::platform::wm::kKeyDown, vx::platform::vk::kDelete);
  EXPECT_EQ(box->text, "a");
  box->set_caret(0, 1, false);
  send(vx::platform::wm::kKeyDown, vx::platform::vk::kShift);  // Shift alone collapses the selection
  EXPECT_EQ(box->anchor, 0);
  EXPECT_EQ(g_passed.size(), 6u);
}

}  // namespace
