// imm32 against a fake host: the game window's input context turns the
// text input on and off and places the candidate window.
#include "win32_fake_host.h"

extern "C" {
void* ImmGetContext(void* hwnd);
void* ImmAssociateContext(void* hwnd, void* context);
void* ImmGetDefaultIMEWnd(void* hwnd);
int32_t ImmSetCandidateWindow(void* context, const void* form);
int32_t ImmSetCompositionWindow(void* context, const void* form);
int32_t ImmAssociateContextEx(void* hwnd, void* context, uint32_t flags);
int32_t ImmGetOpenStatus(void* context);
int32_t ImmSetOpenStatus(void* context, int32_t open);
int32_t ImmReleaseContext(void* hwnd, void* context);
}

namespace {

using win32_test::FakeHost;

class Imm32 : public win32_test::Win32Test {};

struct CandidateForm {
  uint32_t index, style;
  int32_t x, y, left, top, right, bottom;
};

TEST_F(Imm32, ContextsDefaultWindowAndCandidatePlace) {
  void* context = ImmGetContext(hwnd());
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(ImmGetDefaultIMEWnd(hwnd()), hwnd());
  EXPECT_EQ(ImmGetDefaultIMEWnd(reinterpret_cast<void*>(0x99)), nullptr);

  CandidateForm form{0, 0x40, 120, 48, 0, 0, 0, 0};  // CFS_CANDIDATEPOS
  EXPECT_TRUE(ImmSetCandidateWindow(context, &form));
  form.index = 4;  // only lists 0..3
  EXPECT_FALSE(ImmSetCandidateWindow(context, &form));
  EXPECT_FALSE(ImmSetCandidateWindow(context, nullptr));
  EXPECT_FALSE(ImmSetCandidateWindow(context, reinterpret_cast<void*>(16)));
  EXPECT_FALSE(ImmSetCandidateWindow(reinterpret_cast<void*>(0x77), &form));

  EXPECT_EQ(ImmAssociateContext(hwnd(), nullptr), context);  // off: the previous context comes back
  EXPECT_EQ(ImmGetContext(hwnd()), nullptr);
  EXPECT_EQ(ImmAssociateContext(hwnd(), context), nullptr);
  EXPECT_EQ(FakeHost::calls, (std::vector<std::string>{"caret 120,48", "text input off", "text input on"}));
}

// The open status follows ImmSetOpenStatus while a context is associated;
// IACE_DEFAULT gives the window its context back whatever context is named.
TEST_F(Imm32, OpenStatusAndDefaultAssociation) {
  void* context = ImmGetContext(hwnd());
  ASSERT_NE(context, nullptr);
  void* const other = reinterpret_cast<void*>(0x77);
  EXPECT_TRUE(ImmSetOpenStatus(context, 0));
  EXPECT_FALSE(ImmGetOpenStatus(context));
  EXPECT_TRUE(ImmSetOpenStatus(context, 1));
  EXPECT_TRUE(ImmGetOpenStatus(context));
  EXPECT_FALSE(ImmSetOpenStatus(other, 1));
  EXPECT_FALSE(ImmGetOpenStatus(other));
  EXPECT_FALSE(ImmGetOpenStatus(nullptr));

  EXPECT_TRUE(ImmAssociateContextEx(hwnd(), nullptr, 0));  // no context: input off
  EXPECT_EQ(ImmGetContext(hwnd()), nullptr);
  EXPECT_FALSE(ImmGetOpenStatus(context));                   // open, but not associated
  EXPECT_TRUE(ImmAssociateContextEx(hwnd(), nullptr, 0x10));  // IACE_DEFAULT
  EXPECT_EQ(ImmGetContext(hwnd()), context);
  EXPECT_TRUE(ImmGetOpenStatus(context));
  EXPECT_FALSE(ImmAssociateContextEx(reinterpret_cast<void*>(0x99), context, 0));

  EXPECT_TRUE(ImmReleaseContext(hwnd(), context));
  EXPECT_FALSE(ImmReleaseContext(hwnd(), other));
  EXPECT_EQ(FakeHost::calls, (std::vector<std::string>{"text input off", "text input on", "text input off",
                                                       "text input on"}));
}

}  // namespace
