// Results Windows gives for the registry, profile and clipboard calls at
// their edges (empty strings, missing values, NULL names, a clipboard
// opened twice), against a fake host with a registry in a test folder.
#include <cstring>
#include <string>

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
int32_t RegDeleteValueA(void* hkey, const char* name);
uint32_t GetPrivateProfileIntA(const char* section, const char* key, int32_t fallback, const char* file);
int32_t WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* file);
int32_t OpenClipboard(void* owner);
int32_t CloseClipboard();
int32_t EmptyClipboard();
void* SetClipboardData(uint32_t format, void* data);
void* GetClipboardData(uint32_t format);
void* GlobalAlloc(uint32_t flags, uint32_t size);
void* GlobalLock(void* block);
uint32_t GlobalSize(void* block);
}

namespace {

using win32_test::kUnset;

void* const kCurrentUser = reinterpret_cast<void*>(uintptr_t{0x80000001});

class WindowsResults : public win32_test::Win32Test {};

TEST_F(WindowsResults, RegistryStringsAndMissingValues) {
  void* key = nullptr;
  ASSERT_EQ(RegCreateKeyA(kCurrentUser, "Software\\vxtest\\results", &key), 0);
  // A string of no bytes stays empty; an empty string keeps its NUL.
  // The NUL is added only where the size left it out: the byte after the
  // data is the NUL. A string cut short elsewhere ("FullString" in 9 bytes)
  // is kept as cut; so are REG_EXPAND_SZ and REG_MULTI_SZ.
  struct Case {
    const char* data;
    uint32_t size, stored, type = 1;
  };
  const Case cases[] = {{"", 0, 0},           {"", 1, 1},
                        {"ABCDEFGH", 8, 9},   {"ABCDEFGH", 9, 9},
                        {"FullString", 10, 11}, {"FullString", 9, 9},
                        {"ThisNeverBreaks", 15, 16},
                        {"This\0Breaks\0\0A\0\0\0Lot\0\0\0\0", 25, 25},  // the whole literal
                        {"Aa\0Bb\0Cc\0", 9, 9, 7}, {"Aa\0Bb\0Cc\0", 8, 9, 7}, {"Aa\0Bb\0Cc\0", 7, 7, 7},
                        {"%path%", 6, 7, 2}};
  for (const Case& c : cases) {
    ASSERT_EQ(RegSetValueExA(key, "Test", 0, c.type, reinterpret_cast<const uint8_t*>(c.data), c.size), 0);
    uint32_t type = 0, size = 64;
    uint8_t data[64];
    EXPECT_EQ(RegQueryValueExA(key, "Test", nullptr, &type, data, &size), 0);
    EXPECT_EQ(size, c.stored) << c.data << " " << c.size;
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(std::memcmp(data, c.data, c.stored), 0) << c.data << " " << c.size;
  }
  // A string kept without its NUL reads back without one into a buffer of
  // its size, and with one where the buffer has a byte more (only one).
  ASSERT_EQ(RegSetValueExA(key, "Test", 0, 1, reinterpret_cast<const uint8_t*>("FullString"), 9), 0);
  for (uint32_t room : {9u, 10u, 11u}) {
    uint8_t data[12];
    std::memset(data, 0xbd, sizeof data);
    uint32_t size = room;
    EXPECT_EQ(RegQueryValueExA(key, "Test", nullptr, nullptr, data, &size), 0);
    EXPECT_EQ(size, 9u);
    EXPECT_EQ(std::memcmp(data, "FullStrin", 9), 0);
    EXPECT_EQ(data[9], room > 9 ? 0 : 0xbd) << room;
    EXPECT_EQ(data[10], 0xbd) << room;
  }
  uint32_t too_small = 10;
  uint8_t small[12];
  ASSERT_EQ(RegSetValueExA(key, "Test", 0, 1, reinterpret_cast<const uint8_t*>("FullString"), 10), 0);
  EXPECT_EQ(RegQueryValueExA(key, "Test", nullptr, nullptr, small, &too_small), 234);  // ERROR_MORE_DATA
  EXPECT_EQ(too_small, 11u);
  uint32_t size = 64;
  uint8_t data[64];
  EXPECT_EQ(RegQueryValueExA(key, "no such value", nullptr, nullptr, data, &size), 2);
  EXPECT_EQ(size, 0u);
  RegCloseKey(key);
}

// A deleted value is gone, deleting it again fails, and the default value
// (the empty name) goes the same way.
TEST_F(WindowsResults, RegistryDeletedValues) {
  void* key = nullptr;
  ASSERT_EQ(RegCreateKeyA(kCurrentUser, "Software\\vxtest\\deleted", &key), 0);
  for (const char* name : {"test", ""}) {
    ASSERT_EQ(RegSetValueExA(key, name, 0, 1, reinterpret_cast<const uint8_t*>("value"), 6), 0);
    EXPECT_EQ(RegQueryValueExA(key, name, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(RegDeleteValueA(key, name), 0);
    EXPECT_EQ(RegQueryValueExA(key, name, nullptr, nullptr, nullptr, nullptr), 2);
    EXPECT_EQ(RegDeleteValueA(key, name), 2);
  }
  EXPECT_EQ(RegDeleteValueA(key, std::string(400, 'a').c_str()), 2);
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

// CF_TEXT: the clipboard makes the block's last byte a NUL and keeps its
// size, so a text without its terminator loses its last character and one
// with an inner NUL reads back whole.
TEST_F(WindowsResults, ClipboardTextKeepsTheBlockSize) {
  const struct {
    const char* text;
    uint32_t size;
    const char* read;  // `size` bytes
    const char* system_text;
  } cases[] = {
      {"foo", 3, "fo\0", "fo"},
      {"foo", 4, "foo\0", "foo"},
      {"foo\0bar", 7, "foo\0ba\0", "foo"},
      {"foo\0bar", 8, "foo\0bar\0", "foo"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(OpenClipboard(hwnd()));
    ASSERT_TRUE(EmptyClipboard());
    void* block = GlobalAlloc(0, c.size);
    std::memcpy(GlobalLock(block), c.text, c.size);
    EXPECT_EQ(SetClipboardData(1, block), block);
    EXPECT_EQ(std::memcmp(GlobalLock(block), c.read, c.size), 0) << c.text << " " << c.size;  // changed in place
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(win32_test::FakeHost::clipboard, c.system_text);

    ASSERT_TRUE(OpenClipboard(hwnd()));
    void* data = GetClipboardData(1);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(GlobalSize(data), c.size) << c.text << " " << c.size;
    EXPECT_EQ(std::memcmp(GlobalLock(data), c.read, c.size), 0) << c.text << " " << c.size;
    EXPECT_TRUE(CloseClipboard());
  }
  // Text another program put there comes as the text and its NUL.
  win32_test::FakeHost::clipboard = "abc";
  ASSERT_TRUE(OpenClipboard(hwnd()));
  void* data = GetClipboardData(1);
  EXPECT_EQ(GlobalSize(data), 4u);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(data)), "abc");
  EXPECT_TRUE(CloseClipboard());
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
