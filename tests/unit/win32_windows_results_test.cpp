// Results Windows gives for the registry, profile and clipboard calls at
// their edges (empty strings, missing values, NULL names, a clipboard
// opened twice), against a fake host with a registry in a test folder.
#include <cstring>

#include "win32_fake_host.h"

extern "C" {
int32_t RegOpenKeyA(void* hkey, const char* subkey, void** result);
int32_t RegOpenKeyExA(void* hkey, const char* subkey, uint32_t options, uint32_t access, void** result);
int32_t RegCreateKeyA(void* hkey, const char* subkey, void** result);
int32_t RegSetValueExA(void* hkey, const char* name, uint32_t reserved, uint32_t type, const uint8_t* data,
                       uint32_t size);
int32_t RegQueryValueExA(void* hkey, const char* name, uint32_t* reserved, uint32_t* type, uint8_t* data,
                         uint32_t* size);
int32_t RegCloseKey(void* hkey);
uint32_t GetPrivateProfileIntA(const char* section, const char* key, int32_t fallback, const char* file);
int32_t WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* file);
int32_t OpenClipboard(void* owner);
int32_t CloseClipboard();
}

namespace {

using win32_test::kUnset;

void* const kCurrentUser = reinterpret_cast<void*>(uintptr_t{0x80000001});

class WindowsResults : public win32_test::Win32Test {};

TEST_F(WindowsResults, RegistryStringsAndMissingValues) {
  void* key = nullptr;
  ASSERT_EQ(RegCreateKeyA(kCurrentUser, "Software\\vxtest\\results", &key), 0);
  // A string of no bytes stays empty; an empty string keeps its NUL; a
  // string without its NUL gets one.
  struct Case {
    const char* data;
    uint32_t size, stored;
  };
  const Case cases[] = {{"", 0, 0}, {"", 1, 1}, {"ABCDEFGH", 8, 9}, {"ABCDEFGH", 9, 9}};
  for (const Case& c : cases) {
    ASSERT_EQ(RegSetValueExA(key, "Test", 0, 1, reinterpret_cast<const uint8_t*>(c.data), c.size), 0);
    uint32_t type = 0, size = 64;
    uint8_t data[64];
    EXPECT_EQ(RegQueryValueExA(key, "Test", nullptr, &type, data, &size), 0);
    EXPECT_EQ(size, c.stored) << c.data << " " << c.size;
    EXPECT_EQ(type, 1u);
  }
  uint32_t size = 64;
  uint8_t data[64];
  EXPECT_EQ(RegQueryValueExA(key, "no such value", nullptr, nullptr, data, &size), 2);
  EXPECT_EQ(size, 0u);
  RegCloseKey(key);
}

TEST_F(WindowsResults, RegistryOpenResults) {
  void* key = reinterpret_cast<void*>(0x1234);
  EXPECT_EQ(RegOpenKeyA(kCurrentUser, "Software\\vxtest\\never made", &key), 2);
  EXPECT_EQ(key, nullptr);
  key = reinterpret_cast<void*>(0x1234);
  EXPECT_EQ(RegOpenKeyExA(kCurrentUser, "Software\\vxtest\\never made", 0, 0, &key), 2);
  EXPECT_EQ(key, nullptr);
  for (const char* empty : {"", static_cast<const char*>(nullptr)}) {
    key = nullptr;
    EXPECT_EQ(RegOpenKeyA(kCurrentUser, empty, &key), 0);
    EXPECT_EQ(key, kCurrentUser);  // the predefined key itself
  }
  key = reinterpret_cast<void*>(0x1234);
  EXPECT_EQ(RegOpenKeyA(kCurrentUser, "\\Software", &key), 161);  // ERROR_BAD_PATHNAME
  EXPECT_EQ(key, nullptr);
  EXPECT_EQ(RegCreateKeyA(kCurrentUser, "\\Software\\vxtest", &key), 161);
}

TEST_F(WindowsResults, ProfileCallsWithoutNames) {
  EXPECT_EQ(GetPrivateProfileIntA(nullptr, nullptr, 70, nullptr), 0u);
  SetLastError(kUnset);
  EXPECT_FALSE(WritePrivateProfileStringA(nullptr, "key", "value", "game.ini"));
  EXPECT_EQ(GetLastError(), 2u);
}

TEST_F(WindowsResults, ClipboardOpenedTwiceBySameWindow) {
  ASSERT_TRUE(OpenClipboard(hwnd()));
  EXPECT_TRUE(OpenClipboard(hwnd()));
  SetLastError(kUnset);
  EXPECT_FALSE(OpenClipboard(reinterpret_cast<void*>(0x77)));  // another owner
  EXPECT_EQ(GetLastError(), 5u);
  EXPECT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard());
}

}  // namespace
