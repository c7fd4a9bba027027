// shell32 against a fake host: Windows' special folders by CSIDL number are
// per-user folders of the host's, and "open" hands a file or URL to the
// desktop's opener.
#include <string>

#include "win32_fake_host.h"

extern "C" {
int32_t SHGetFolderPathA(void* hwnd, int32_t csidl, void* token, uint32_t flags, char* path);
int32_t SHGetSpecialFolderPathA(void* hwnd, char* path, int32_t csidl, int32_t create);
void* ShellExecuteA(void* hwnd, const char* operation, const char* file, const char* parameters,
                    const char* directory, int32_t show);
}

namespace {

using win32_test::FakeHost;

class Shell32 : public win32_test::Win32Test {};

TEST_F(Shell32, SpecialFolders) {
  const struct {
    int32_t csidl;
    const char* kind;
  } cases[] = {
      {0x05, "documents"}, {0x2E, "documents"}, {0x1A, "appdata"}, {0x1C, "appdata"}, {0x23, "appdata"},
      {0x24, "windows"},   {0x25, "system"},    {0x29, "system"},  {0x10, "desktop"}, {0x00, "desktop"},
      {0x801A, "appdata"},  // CSIDL_FLAG_CREATE with the number
  };
  for (const auto& c : cases) {
    const std::string expected = FakeHost::folder_base + "/" + c.kind;
    char path[260] = {};
    EXPECT_EQ(SHGetFolderPathA(nullptr, c.csidl, nullptr, 0, path), 0) << c.csidl;
    EXPECT_EQ(std::string(path), expected) << c.csidl;
    char special[260] = {};
    for (int32_t create : {0, 1}) {
      EXPECT_TRUE(SHGetSpecialFolderPathA(nullptr, special, c.csidl, create)) << c.csidl;
      EXPECT_EQ(std::string(special), expected) << c.csidl;
    }
  }
  char path[260] = "keep";
  constexpr int32_t kInvalidArgument = static_cast<int32_t>(0x80070057);  // E_INVALIDARG
  EXPECT_EQ(SHGetFolderPathA(nullptr, 0x14, nullptr, 0, path), kInvalidArgument);  // CSIDL_FONTS: none here
  EXPECT_STREQ(path, "keep");
  EXPECT_EQ(SHGetFolderPathA(nullptr, 0x05, nullptr, 0, nullptr), kInvalidArgument);
  EXPECT_FALSE(SHGetSpecialFolderPathA(nullptr, path, 0x14, 1));
  EXPECT_FALSE(SHGetSpecialFolderPathA(nullptr, reinterpret_cast<char*>(16), 0x05, 0));
}

// Above 32 is success; SE_ERR_FNF (2) without a file, SE_ERR_NOASSOC (31)
// for verbs other than "open". Files go through the path function, URLs as
// they are (in UTF-8).
TEST_F(Shell32, OpenWithTheDesktop) {
  auto code = [](void* result) { return reinterpret_cast<uintptr_t>(result); };
  EXPECT_GT(code(ShellExecuteA(nullptr, "open", "https://example.org/\xD6\xD0", nullptr, nullptr, 1)), 32u);
  EXPECT_GT(code(ShellExecuteA(nullptr, nullptr, "docs\\readme.txt", nullptr, nullptr, 1)), 32u);
  EXPECT_GT(code(ShellExecuteA(nullptr, "OPEN", "a.txt", nullptr, nullptr, 1)), 32u);
  EXPECT_EQ(code(ShellExecuteA(nullptr, "print", "a.txt", nullptr, nullptr, 1)), 31u);
  EXPECT_EQ(code(ShellExecuteA(nullptr, "open", "", nullptr, nullptr, 1)), 2u);
  EXPECT_EQ(code(ShellExecuteA(nullptr, "open", nullptr, nullptr, nullptr, 1)), 2u);
  EXPECT_EQ(FakeHost::calls, (std::vector<std::string>{"open https://example.org/\xE4\xB8\xAD", "open docs/readme.txt",
                                                       "open a.txt"}));
}

}  // namespace
