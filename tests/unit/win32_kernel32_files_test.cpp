// kernel32's file functions in their UTF-16 forms, the current folder and
// the system folders, against a fake host whose paths are the test's own
// folder; with Windows' error codes for what is missing or already there.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "win32_fake_host.h"

extern "C" {
void* CreateFileW(const char16_t* path, uint32_t access, uint32_t share, void* security, uint32_t disposition,
                  uint32_t flags, void* template_file);
int32_t WriteFile(void* file, const void* bytes, uint32_t count, uint32_t* written, void* overlapped);
int32_t ReadFile(void* file, void* bytes, uint32_t count, uint32_t* read, void* overlapped);
int32_t CloseHandle(void* handle);
uint32_t GetFileAttributesW(const char16_t* path);
int32_t CreateDirectoryW(const char16_t* path, void* security);
int32_t RemoveDirectoryW(const char16_t* path);
int32_t DeleteFileW(const char16_t* path);
int32_t CopyFileW(const char16_t* from, const char16_t* to, int32_t fail_if_exists);
int32_t MoveFileW(const char16_t* from, const char16_t* to);
int32_t SetCurrentDirectoryW(const char16_t* path);
int32_t SetCurrentDirectoryA(const char* path);
uint32_t GetCurrentDirectoryA(uint32_t size, char* buffer);
uint32_t GetWindowsDirectoryA(char* buffer, uint32_t size);
uint32_t GetSystemDirectoryA(char* buffer, uint32_t size);
int32_t WriteProfileStringA(const char* section, const char* key, const char* value);
uint32_t GetProfileStringA(const char* section, const char* key, const char* fallback, char* buffer, uint32_t size);
void* LoadLibraryW(const char16_t* name);
}

namespace {

namespace fs = std::filesystem;
using win32_test::FakeHost;
using win32_test::kUnset;

constexpr uint32_t kGenericRead = 0x80000000, kGenericWrite = 0x40000000;
constexpr uint32_t kCreateAlways = 2, kOpenExisting = 3;
void* const kInvalidHandleValue = reinterpret_cast<void*>(intptr_t{-1});

// Each test works in a fresh folder, named with Chinese characters so the
// UTF-16 -> GBK -> UTF-8 path is exercised, and leaves the current folder
// as it found it.
class Kernel32Files : public win32_test::Win32Test {
 protected:
  void SetUp() override {
    Win32Test::SetUp();
    before_ = fs::current_path();
    base_ = fs::temp_directory_path() / ("vxwin32-files-" + std::to_string(getpid())) / "存档";
    fs::remove_all(base_);
    fs::create_directories(base_);
  }
  void TearDown() override {
    fs::current_path(before_);
    fs::remove_all(base_.parent_path());
  }
  // A UTF-16 path below the folder, with Windows separators.
  std::u16string path(const std::u16string& name) const {
    return from_utf8(base_.string()) + u"\\" + name;
  }
  static std::u16string from_utf8(const std::string& s) {
    std::u16string out;
    for (size_t i = 0; i < s.size();) {
      unsigned char c = static_cast<unsigned char>(s[i]);
      if (c < 0x80) {
        out += c, ++i;
      } else if (c < 0xE0) {
        out += static_cast<char16_t>(((c & 0x1F) << 6) | (s[i + 1] & 0x3F)), i += 2;
      } else {
        out += static_cast<char16_t>(((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F)), i += 3;
      }
    }
    return out;
  }
  fs::path before_, base_;
};

TEST_F(Kernel32Files, WideFormsMakeCopyMoveAndRemove) {
  const std::u16string folder = path(u"\u5B50"), file = path(u"\u5B50\\\u6570\u636E.dat");  // 子, 子\数据.dat
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  SetLastError(kUnset);
  EXPECT_FALSE(CreateDirectoryW(folder.c_str(), nullptr));
  EXPECT_EQ(GetLastError(), 183u);  // ERROR_ALREADY_EXISTS
  EXPECT_EQ(GetFileAttributesW(folder.c_str()), 0x10u);  // FILE_ATTRIBUTE_DIRECTORY

  void* h = CreateFileW(file.c_str(), kGenericWrite, 0, nullptr, kCreateAlways, 0x80, nullptr);
  ASSERT_NE(h, kInvalidHandleValue);
  uint32_t written = 0;
  ASSERT_TRUE(WriteFile(h, "abc", 3, &written, nullptr));
  EXPECT_EQ(written, 3u);
  EXPECT_TRUE(CloseHandle(h));
  // The closed handle stays closed.
  char bytes[4] = {};
  uint32_t read = 0;
  SetLastError(kUnset);
  EXPECT_FALSE(ReadFile(h, bytes, 3, &read, nullptr));
  EXPECT_EQ(GetLastError(), 6u);  // ERROR_INVALID_HANDLE
  EXPECT_EQ(GetFileAttributesW(file.c_str()), 0x20u);  // FILE_ATTRIBUTE_ARCHIVE

  const std::u16string copy = path(u"\u526F\u672C.dat"), moved = path(u"moved.dat");  // 副本.dat
  ASSERT_TRUE(CopyFileW(file.c_str(), copy.c_str(), 1));
  SetLastError(kUnset);
  EXPECT_FALSE(CopyFileW(file.c_str(), copy.c_str(), 1));
  EXPECT_EQ(GetLastError(), 80u);  // ERROR_FILE_EXISTS
  EXPECT_TRUE(CopyFileW(file.c_str(), copy.c_str(), 0));  // overwrites
  SetLastError(kUnset);
  EXPECT_FALSE(MoveFileW(file.c_str(), copy.c_str()));
  EXPECT_EQ(GetLastError(), 183u);  // a move never overwrites
  ASSERT_TRUE(MoveFileW(copy.c_str(), moved.c_str()));
  EXPECT_EQ(GetFileAttributesW(copy.c_str()), 0xFFFFFFFFu);
  EXPECT_EQ(GetLastError(), 2u);  // ERROR_FILE_NOT_FOUND

  void* again = CreateFileW(moved.c_str(), kGenericRead, 0, nullptr, kOpenExisting, 0, nullptr);
  ASSERT_NE(again, kInvalidHandleValue);
  EXPECT_NE(again, h);  // a new handle, never the closed one
  ASSERT_TRUE(ReadFile(again, bytes, 3, &read, nullptr));
  EXPECT_EQ(std::string(bytes, read), "abc");
  EXPECT_TRUE(CloseHandle(again));

  SetLastError(kUnset);
  EXPECT_FALSE(RemoveDirectoryW(folder.c_str()));  // not empty
  EXPECT_EQ(GetLastError(), 145u);                 // ERROR_DIR_NOT_EMPTY
  EXPECT_TRUE(DeleteFileW(file.c_str()));
  SetLastError(kUnset);
  EXPECT_FALSE(DeleteFileW(file.c_str()));
  EXPECT_EQ(GetLastError(), 2u);
  EXPECT_TRUE(RemoveDirectoryW(folder.c_str()));
  EXPECT_TRUE(DeleteFileW(moved.c_str()));
  EXPECT_TRUE(fs::is_empty(base_));
}

TEST_F(Kernel32Files, WideFormsRefuseEmptyAndNullPaths) {
  SetLastError(kUnset);
  EXPECT_EQ(CreateFileW(u"", kGenericRead, 0, nullptr, kOpenExisting, 0, nullptr), kInvalidHandleValue);
  EXPECT_EQ(GetLastError(), 3u);  // ERROR_PATH_NOT_FOUND
  SetLastError(kUnset);
  EXPECT_FALSE(DeleteFileW(u""));
  EXPECT_EQ(GetLastError(), 3u);
  SetLastError(kUnset);
  EXPECT_EQ(GetFileAttributesW(nullptr), 0xFFFFFFFFu);
  EXPECT_EQ(GetLastError(), 87u);  // ERROR_INVALID_PARAMETER
}

// The current folder, set in either form and read back in GBK; a folder that
// does not exist fails with ERROR_PATH_NOT_FOUND and changes nothing.
TEST_F(Kernel32Files, CurrentFolder) {
  ASSERT_TRUE(SetCurrentDirectoryW(from_utf8(base_.string()).c_str()));
  char buffer[512];
  const uint32_t length = GetCurrentDirectoryA(sizeof buffer, buffer);
  const std::string gbk = FakeHost::make().utf8_to_gbk(base_.string());
  EXPECT_EQ(length, gbk.size());
  EXPECT_EQ(std::string(buffer), gbk);
  EXPECT_EQ(GetCurrentDirectoryA(3, buffer), gbk.size() + 1);  // too small: the size needed, with the NUL
  EXPECT_EQ(GetCurrentDirectoryA(0, nullptr), gbk.size() + 1);

  SetLastError(kUnset);
  EXPECT_FALSE(SetCurrentDirectoryA((base_.string() + "/nowhere").c_str()));
  EXPECT_EQ(GetLastError(), 3u);
  EXPECT_EQ(fs::current_path(), base_);
  ASSERT_TRUE(SetCurrentDirectoryA(".."));
  EXPECT_EQ(fs::current_path(), base_.parent_path());
}

// The Windows and system folders are per-user folders of the host's.
TEST_F(Kernel32Files, SystemFolders) {
  char buffer[512];
  const std::string windows = FakeHost::folder_base + "/windows", system = FakeHost::folder_base + "/system";
  EXPECT_EQ(GetWindowsDirectoryA(buffer, sizeof buffer), windows.size());
  EXPECT_EQ(std::string(buffer), windows);
  EXPECT_EQ(GetSystemDirectoryA(buffer, sizeof buffer), system.size());
  EXPECT_EQ(std::string(buffer), system);
  EXPECT_EQ(GetSystemDirectoryA(buffer, 4), system.size() + 1);
  EXPECT_TRUE(fs::is_directory(system));
}

// The Profile forms are the private ones on win.ini in the Windows folder.
TEST_F(Kernel32Files, ProfileFormsUseWinIni) {
  ASSERT_TRUE(WriteProfileStringA("Game", "Volume", "70"));
  EXPECT_EQ(FakeHost::ini.count(FakeHost::folder_base + "/windows/win.ini|Game|Volume"), 1u);
  char buffer[16];
  EXPECT_EQ(GetProfileStringA("Game", "Volume", "x", buffer, sizeof buffer), 2u);
  EXPECT_STREQ(buffer, "70");
  EXPECT_EQ(GetProfileStringA("Game", "Missing", "fallback", buffer, sizeof buffer), 8u);
  EXPECT_STREQ(buffer, "fallback");
  SetLastError(kUnset);
  EXPECT_EQ(GetProfileStringA("Game", "Volume", "x", buffer, 2), 1u);  // cut to size - 1
  EXPECT_STREQ(buffer, "7");
  EXPECT_EQ(GetLastError(), 234u);  // ERROR_MORE_DATA
  SetLastError(kUnset);
  EXPECT_FALSE(WriteProfileStringA(nullptr, "Volume", "1"));
  EXPECT_EQ(GetLastError(), 2u);  // ERROR_FILE_NOT_FOUND, as Windows answers
  SetLastError(kUnset);
  EXPECT_FALSE(WriteProfileStringA("Game", nullptr, nullptr));  // deleting is not offered
  EXPECT_EQ(GetLastError(), 50u);
}

TEST_F(Kernel32Files, LoadLibraryWithoutAName) {
  SetLastError(kUnset);
  EXPECT_EQ(LoadLibraryW(nullptr), nullptr);
  EXPECT_EQ(GetLastError(), 87u);  // ERROR_INVALID_PARAMETER
}

}  // namespace
