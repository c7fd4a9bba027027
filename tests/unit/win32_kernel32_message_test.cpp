// kernel32 against a fake host: message texts, the console's handles and
// mutexes shared between processes (a child process stands for a second
// engine).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <vector>

#include "win32_fake_host.h"

extern "C" {
uint32_t FormatMessageA(uint32_t flags, const void* source, uint32_t id, uint32_t language, char* buffer, uint32_t size,
                        const uint64_t* arguments);
uint32_t FormatMessageW(uint32_t flags, const void* source, uint32_t id, uint32_t language, char16_t* buffer,
                        uint32_t size, const uint64_t* arguments);
void* LocalFree(void* block);
void* GetStdHandle(uint32_t which);
int32_t WriteConsoleA(void* console, const void* text, uint32_t count, uint32_t* written, void* reserved);
void* CreateMutexA(void* security, int32_t initial_owner, const char* name);
void* CreateMutexW(void* security, int32_t initial_owner, const char16_t* name);
int32_t ReleaseMutex(void* mutex);
uint32_t WaitForSingleObject(void* handle, uint32_t ms);
int32_t CloseHandle(void* handle);
}

namespace {

using win32_test::kUnset;

constexpr uint32_t kAllocate = 0x100, kIgnoreInserts = 0x200, kFromString = 0x400, kFromSystem = 0x1000,
                   kArgumentArray = 0x2000;

class Kernel32Message : public win32_test::Win32Test {};

TEST_F(Kernel32Message, SystemMessages) {
  char buffer[128];
  // The expected count of 44 is the 42 characters of the sentence plus the closing \r\n; the
  // terminating NUL is not counted.
  EXPECT_EQ(FormatMessageA(kFromSystem | kIgnoreInserts, nullptr, 2, 0, buffer, sizeof buffer, nullptr), 44u);
  EXPECT_STREQ(buffer, "The system cannot find the file specified.\r\n");
  // A maximum width turns the text's own line break into a blank.
  EXPECT_EQ(FormatMessageA(kFromSystem | kIgnoreInserts | 0xFF, nullptr, 5, 0, buffer, sizeof buffer, nullptr), 18u);
  // The text's \r\n was replaced by one blank, so 17 characters plus that blank give the count of
  // 18 checked above.
  EXPECT_STREQ(buffer, "Access is denied. ");

  // kUnset is a marker: if GetLastError still returns it afterwards, the call never set an error.
  SetLastError(kUnset);
  // An id with no message text fails with 317 and produces no output.
  EXPECT_EQ(FormatMessageA(kFromSystem, nullptr, 0x7777, 0, buffer, sizeof buffer, nullptr), 0u);
  EXPECT_EQ(GetLastError(), 317u);  // ERROR_MR_MID_NOT_FOUND
  // A 10-character buffer cannot hold the 44-character text, so the narrow call fails with 122,
  // the insufficient-buffer error, instead of writing a shortened text.
  EXPECT_EQ(FormatMessageA(kFromSystem, nullptr, 2, 0, buffer, 10, nullptr), 0u);
  EXPECT_EQ(GetLastError(), 122u);

  char* allocated = nullptr;
  // With kAllocate the buffer argument is really the address of a char* that receives a new block,
  // which is later released with LocalFree. 29 is the 27 characters of the sentence plus \r\n.
  EXPECT_EQ(FormatMessageA(kFromSystem | kAllocate, nullptr, 87, 0, reinterpret_cast<char*>(&allocated), 0, nullptr),
            29u);
  ASSERT_NE(allocated, nullptr);
  EXPECT_STREQ(allocated, "The parameter is incorrect.\r\n");
  // LocalFree returns null when the block was freed.
  EXPECT_EQ(LocalFree(allocated), nullptr);

  char16_t wide[64];
  // The wide form takes its size in UTF-16 units and counts units in its result: 22 characters
  // plus \r\n give 24.
  EXPECT_EQ(FormatMessageW(kFromSystem, nullptr, 6, 0, wide, 64, nullptr), 24u);
  EXPECT_EQ(std::u16string(wide), u"The handle is invalid.\r\n");
}

TEST_F(Kernel32Message, MessagesFromStringsWithInserts) {
  // The insert and the formats below are converted to GBK, so the narrow call is given multibyte
  // text and counts its bytes.
  const std::string saved = vx::textbase::gbk("存档");
  // Each argument fills one 64-bit slot: a string pointer for %1, 42 for %2, 0xBEEF for %3, and
  // for %4 a value above 32 bits that only an I64 conversion shows in full.
  const uint64_t arguments[] = {reinterpret_cast<uintptr_t>(saved.c_str()), 42, 0xBEEF, 0x100000000ull};
  struct Case {
    const char* format;
    uint32_t flags;
    const char* expected;
  };
  // In these cases, %3!04x! pads beef to four hex digits and %4!I64u! prints 2^32 as 4294967296.
  // %% gives a percent sign, %n gives \r\n, %0 ends the output, %t gives a tab and %. gives a
  // period. With kIgnoreInserts every insert stays as written.
  const Case cases[] = {
      {"%1 失败, %2!d!", kArgumentArray, "存档 失败, 42"},
      {"%3!04x!-%2!u!-%1", kArgumentArray, "beef-42-存档"},
      {"%4!I64u! %%%n", kArgumentArray, "4294967296 %\r\n"},
      {"cut%0 here", kArgumentArray, "cut"},
      {"keep %1 and %2!d!", kArgumentArray | kIgnoreInserts, "keep %1 and %2!d!"},
      {"tab%tend%.", kArgumentArray, "tab\tend."},
  };
  for (const Case& c : cases) {
    char buffer[64] = {};
    const std::string format = vx::textbase::gbk(c.format);
    // The id and language are 0 because kFromString takes the format from source instead.
    const uint32_t n = FormatMessageA(kFromString | c.flags, format.c_str(), 0, 0, buffer, sizeof buffer, arguments);
    EXPECT_EQ(std::string(buffer), vx::textbase::gbk(c.expected)) << c.format;
    // The return counts bytes, not characters, since it must equal strlen of output in which each
    // GBK character takes two bytes.
    EXPECT_EQ(n, std::strlen(buffer)) << c.format;
  }
  char buffer[16];
  SetLastError(kUnset);
  // Inserts are allowed, but no argument array is given, so %1 has nothing to read and the call
  // fails with 87, the invalid-parameter error.
  EXPECT_EQ(FormatMessageA(kFromString, "%1", 0, 0, buffer, sizeof buffer, nullptr), 0u);  // no arguments
  EXPECT_EQ(GetLastError(), 87u);
  // An insert whose format has no closing '!' is rejected even when arguments are given.
  EXPECT_EQ(FormatMessageA(kFromString | kArgumentArray, "%1!d", 0, 0, buffer, sizeof buffer, arguments), 0u);
  // With kFromString a null source leaves no format to read, and the call fails.
  EXPECT_EQ(FormatMessageA(kFromString, nullptr, 0, 0, buffer, sizeof buffer, nullptr), 0u);
  // With neither kFromString nor kFromSystem set, no source is chosen and the call fails.
  EXPECT_EQ(FormatMessageA(0, nullptr, 2, 0, buffer, sizeof buffer, nullptr), 0u);
}

// Converts a pointer into the 64-bit slot form that the argument arrays hold.
uint64_t address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// Windows' recorded results for inserts, escapes and line breaks.
TEST_F(Kernel32Message, InsertsAsWindowsFormatsThem) {
  // These are short strings whose concatenations in various orders spell "test", so every case in
  // the table can expect the same word.
  const uint64_t te = address("te"), st = address("st"), t = address("t"), s = address("s"), e = address("e");
  const uint64_t wide_test = address(u"test"), test = address("test");
  struct Case {
    const char* format;
    std::vector<uint64_t> arguments;
    const char* expected;
    // Defaults to 0, so most cases run with only kFromString and kArgumentArray, which the loop
    // adds.
    uint32_t flags = 0;
  };
  // Worked '*' example with slots {6,4,2,5,3,1}. The first %1!*.*u! takes width 6, precision 4 and
  // value 2 and prints "  0002". A second %1 again takes width 6 from slot 1, then precision 5 and
  // value 3 from slots 4 and 5, giving " 00003". %4 instead takes width 5 from slot 4, then
  // precision 3 and value 1, giving "  001". A null string slot prints (null).
  const Case cases[] = {
      {"%1!s!", {test}, "test"},
      {"%1%2", {te, st}, "test"},
      {"%1%3%2%1", {t, s, e}, "test"},
      {"%1!ls!", {wide_test}, "test"},
      {"%1!S!", {wide_test}, "test"},
      {"%1!ws!", {wide_test}, "test"},
      {"%1!c!%2!c!%3!c!%1!c!", {'t', 'e', 's'}, "test"},
      {"%1!lc!%2!wc!%3!C!%1!lc!", {'t', 'e', 's'}, "test"},
      {"%1!d!%2!d!%3!d!", {1, 2, 3}, "123"},
      {"%1!4d!|%1!-4d!|%2!4d!", {1, 11}, "   1|1   |  11"},
      {"%1!4x!|%1!4X!|%1!-4X!|%2!4X!", {11, 0x1ab}, "   b|   B|B   | 1AB"},
      {"%1!d!|%1!u!|%2!I64d!|%3!o!", {0xFFFFFFFF, uint64_t(-2), 8}, "-1|4294967295|-2|10"},
      {"%1!p!", {0x1234}, "0000000000001234"},
      {" %%%% ", {}, " %% "},
      {" %.%. %1!d!", {0x1ab}, " .. 427"},
      {"test%0test", {}, "test"},
      {"yah%!%0   ", {}, "yah!"},
      {"% %   ", {}, "    "},
      {"%q%-", {}, "q-"},
      {"%n%r%t", {}, "\r\n\r\t"},
      {"hi\n", {}, "hi\r\n"},
      {"hi\r\n", {}, "hi\r\n"},
      {"\r", {}, "\r\n"},
      {"\r\r\n", {}, "\r\n\r\n"},
      {"%1", {0}, "(null)"},
      {"%1!3s!|%1!-3s!|%1!.1s!", {address("tu")}, " tu|tu |t"},
      {"%1!*s!", {4, t}, "   t"},
      {"%1!*s!", {uint64_t(-4), t}, "t   "},  // a negative width justifies left
      {"%1!4.2u!", {3}, "  03"},
      {"%1!*.*u!", {5, 3, 1}, "  001"},
      // With '*' the precision and value follow the highest argument taken so far.
      {"%1!*.*u!,%1!*.*u!", {6, 4, 2, 5, 3, 1}, "  0002, 00003"},
      {"%1!*.*u!,%4!*.*u!", {6, 4, 2, 5, 3, 1}, "  0002,  001"},
      // A maximum width: the text's line breaks become blanks, %n stays.
      {"hi\n", {}, "hi ", 0xFF},
      {"hi\r\n", {}, "hi ", 0xFF},
      {"\r", {}, " ", 0xFF},
      {"\r\r\n", {}, "  ", 0xFF},
      {"first line%n1 2 ", {}, "first line\r\n1 2 ", 0xFF},
      // Ignored inserts stay as written, and so do %% %. %! %space; %0 %n %r %t act.
      {"test%1%2!*.*s!%99", {}, "test%1%2!*.*s!%99", kIgnoreInserts},
      {"%%% %.%!", {}, "%%% %.%!", kIgnoreInserts},
      {"%n%r%t", {}, "\r\n\r\t", kIgnoreInserts},
      {"test%0test", {}, "test", kIgnoreInserts},
      {"hi\n", {}, "hi ", kIgnoreInserts | 0xFF},
  };
  for (const Case& c : cases) {
    char buffer[64] = {};
    SetLastError(kUnset);
    // Every case uses the argument-array form, including those with no inserts or with
    // kIgnoreInserts.
    const uint32_t n = FormatMessageA(kFromString | kArgumentArray | c.flags, c.format, 0, 0, buffer, sizeof buffer,
                                      c.arguments.data());
    EXPECT_EQ(std::string(buffer), c.expected) << c.format;
    // Compares against the expected text's length rather than the buffer's, so a stray NUL in the
    // output also fails this check.
    EXPECT_EQ(n, std::strlen(c.expected)) << c.format;
    // A successful format must leave the last error as it was, not reset it to 0.
    EXPECT_EQ(GetLastError(), kUnset) << c.format;
  }
  // FormatMessageW: "s" and "c" are UTF-16 there, "S" and "C" narrow.
  const struct {
    const char16_t* format;
    std::vector<uint64_t> arguments;
    const char16_t* expected;
  } wide_cases[] = {
      {u"%1", {wide_test}, u"test"},
      {u"%1!s!|%2!S!|%2!hs!", {address(u"存档"), test}, u"存档|test|test"},
      {u"%1!c!%2!C!%3!lc!", {'t', 'e', 's'}, u"tes"},
      {u"%1!4d!|%2!-4X!", {1, 11}, u"   1|B   "},
      {u"%1!*.*u!", {5, 3, 1}, u"  001"},
  };
  for (const auto& c : wide_cases) {
    char16_t buffer[64] = {};
    // Here kArgumentArray is not set, yet the slots are still read as inserts. The size of 64 is
    // given in UTF-16 units.
    const uint32_t n = FormatMessageW(kFromString, c.format, 0, 0, buffer, 64, c.arguments.data());
    EXPECT_EQ(std::u16string(buffer), c.expected);
    // The count is in UTF-16 units, so each of the two Chinese characters counts as one.
    EXPECT_EQ(n, std::char_traits<char16_t>::length(c.expected));
  }
}

TEST_F(Kernel32Message, BadFormatsAndBuffersFailAsOnWindows) {
  const uint64_t arguments[] = {1, 2};
  // Each case fails before producing output. An empty format, or one cut short at once by %0, does
  // no work (235). A trailing lone %, an insert without arguments, an unclosed !…!, or a
  // floating-point or %n conversion is an invalid parameter (87).
  const struct {
    const char* format;
    const uint64_t* arguments;
    uint32_t error;
  } cases[] = {
      {"", nullptr, 235},  // ERROR_NO_WORK_DONE
      {"%0test", nullptr, 235},
      {"%", nullptr, 87},
      {"test%", nullptr, 87},
      {"%1", nullptr, 87},         // no arguments
      {"%1!d", arguments, 87},     // no closing '!'
      {"%1!f!", arguments, 87},    // no floating-point conversions
      {"%1!.2e!", arguments, 87},
      {"%1!n!", arguments, 87},
  };
  for (const auto& c : cases) {
    // Prefilled with x's so the check can show that a failed call wrote nothing, not even a NUL.
    char buffer[8] = "xxxxxx";
    SetLastError(kUnset);
    EXPECT_EQ(FormatMessageA(kFromString | kArgumentArray, c.format, 0, 0, buffer, sizeof buffer, c.arguments), 0u)
        << c.format;
    EXPECT_EQ(GetLastError(), c.error) << c.format;
    EXPECT_STREQ(buffer, "xxxxxx") << c.format;  // untouched
  }
  // A buffer too small: FormatMessageA writes nothing, FormatMessageW what fits.
  for (uint32_t size : {0u, 1u, 4u}) {
    // Sizes 0, 1 and 4 are all too small for "test" plus its NUL, which needs 5.
    char narrow[8] = "xxxxxx";
    SetLastError(kUnset);
    EXPECT_EQ(FormatMessageA(kFromString, "test", 0, 0, narrow, size, nullptr), 0u);
    EXPECT_EQ(GetLastError(), 122u);
    EXPECT_STREQ(narrow, "xxxxxx");
  }
  char16_t wide[8] = u"xxxxxx";
  // With room for 4 units, the wide call writes "tes" and a NUL, yet it still returns 0 and sets
  // 122.
  EXPECT_EQ(FormatMessageW(kFromString, u"test", 0, 0, wide, 4, nullptr), 0u);
  EXPECT_EQ(GetLastError(), 122u);
  // The length is given explicitly so the comparison covers the embedded NUL and the x's after it,
  // proving nothing past the size was written.
  EXPECT_EQ(std::u16string(wide, 6), std::u16string(u"tes\0xx", 6));
  // A size of 1 leaves room only for the terminator, which is still written.
  EXPECT_EQ(FormatMessageW(kFromString, u"test", 0, 0, wide, 1, nullptr), 0u);
  EXPECT_EQ(wide[0], u'\0');
  // An empty wide format fails with 235, the same as the narrow form.
  EXPECT_EQ(FormatMessageW(kFromString, u"", 0, 0, wide, 8, nullptr), 0u);
  EXPECT_EQ(GetLastError(), 235u);
  // No buffer at all.
  SetLastError(kUnset);
  // With no buffer at all, the narrow and wide forms report different errors: 122 for narrow and
  // 87 for wide. With kAllocate and no place to store the block, narrow reports 8 and wide 87.
  EXPECT_EQ(FormatMessageA(kFromSystem, nullptr, 0, 0, nullptr, 0, nullptr), 0u);
  EXPECT_EQ(GetLastError(), 122u);
  EXPECT_EQ(FormatMessageW(kFromSystem, nullptr, 0, 0, nullptr, 0, nullptr), 0u);
  EXPECT_EQ(GetLastError(), 87u);
  EXPECT_EQ(FormatMessageA(kFromSystem | kAllocate, nullptr, 0, 0, nullptr, 256, nullptr), 0u);
  EXPECT_EQ(GetLastError(), 8u);
  EXPECT_EQ(FormatMessageW(kFromSystem | kAllocate, nullptr, 0, 0, nullptr, 256, nullptr), 0u);
  EXPECT_EQ(GetLastError(), 87u);
  // An empty message allocates nothing.
  char* allocated = reinterpret_cast<char*>(uintptr_t{0xdeadbeef});
  EXPECT_EQ(FormatMessageA(kFromString | kAllocate, "", 0, 0, reinterpret_cast<char*>(&allocated), 0, nullptr), 0u);
  EXPECT_EQ(allocated, nullptr);
  EXPECT_EQ(GetLastError(), 235u);
}

// FormatMessageA's messages hold at most 32,766 bytes, in a buffer or allocated.
TEST_F(Kernel32Message, NarrowMessagesStopAt32766Bytes) {
  // 32,766 bytes is the largest length accepted. One more byte makes all three ways of producing
  // the message fail.
  for (size_t length : {size_t{32766}, size_t{32767}}) {
    const std::string text(length, 'A');
    const uint64_t arguments[] = {address(text.c_str())};
    // The buffer is one byte longer than the text, so its size never limits the 32,766-byte case.
    std::string buffer(length + 1, '\0');
    const uint32_t size = static_cast<uint32_t>(buffer.size());
    SetLastError(kUnset);
    // The same text reaches the output three ways: as the format itself, through a %1 insert, and
    // into an allocated block. The limit must hold for each.
    const uint32_t direct = FormatMessageA(kFromString, text.c_str(), 0, 0, buffer.data(), size, nullptr);
    const uint32_t inserted = FormatMessageA(kFromString, "%1", 0, 0, buffer.data(), size, arguments);
    char* allocated = nullptr;
    const uint32_t in_block =
        FormatMessageA(kFromString | kAllocate, text.c_str(), 0, 0, reinterpret_cast<char*>(&allocated), 0, nullptr);
    if (length == 32766) {
      EXPECT_EQ(direct, length);
      EXPECT_EQ(inserted, length);
      EXPECT_EQ(in_block, length);
      EXPECT_EQ(std::string(allocated), text);
      LocalFree(allocated);
    } else {
      // The sum is zero only if every one of the three calls returned 0.
      EXPECT_EQ(direct + inserted + in_block, 0u);
      // Only the last call's error survives here. It is 87, not an out-of-memory error.
      EXPECT_EQ(GetLastError(), 87u);
    }
  }
}

// Widths and precisions are cut to what the output can hold: a width of
// hundreds of millions fails at once as a message that does not fit.
TEST_F(Kernel32Message, HugeWidthsFailAtOnce) {
  // The slots hold 0x7FFFFFFF as a width for the '*' cases, 7 as the number to print, and a
  // one-character string.
  const uint64_t arguments[] = {0x7FFFFFFF, 7, address("x")};
  // Into the 256-byte buffer, each huge width or precision fails with 122. With kAllocate it fails
  // with 87, including when three such widths are chained.
  const struct {
    const char* format;
    uint32_t flags;
    uint32_t error;
  } cases[] = {
      {"%2!999999999d!", 0, 122},
      {"%2!.999999999u!", 0, 122},
      {"%3!999999999s!", 0, 122},
      {"%1!*d!", 0, 122},
      {"%1!*.*x!", 0, 122},
      {"%2!999999999d!", kAllocate, 87},
      {"%2!-999999999d!%2!999999999d!%2!999999999d!", kAllocate, 87},
  };
  for (const auto& c : cases) {
    char buffer[256] = "untouched";
    char* allocated = nullptr;
    // With kAllocate the call receives the address of allocated instead of the buffer. sizeof
    // buffer is passed in both cases.
    char* out = (c.flags & kAllocate) ? reinterpret_cast<char*>(&allocated) : buffer;
    SetLastError(kUnset);
    EXPECT_EQ(FormatMessageA(kFromString | c.flags, c.format, 0, 0, out, sizeof buffer, arguments), 0u) << c.format;
    EXPECT_EQ(GetLastError(), c.error) << c.format;
    // Both targets are checked in every case, so a failure on either path must leave both
    // untouched.
    EXPECT_STREQ(buffer, "untouched");
    EXPECT_EQ(allocated, nullptr);
  }
  char16_t* wide = nullptr;
  SetLastError(kUnset);
  // For the same format, the wide allocating form reports 8 where the narrow one reports 87.
  EXPECT_EQ(FormatMessageW(kFromString | kAllocate, u"%2!999999999d!", 0, 0, reinterpret_cast<char16_t*>(&wide), 0,
                           arguments),
            0u);
  EXPECT_EQ(GetLastError(), 8u);  // ERROR_NOT_ENOUGH_MEMORY: more than an allocated message may hold
  // A width the output holds is kept in full.
  char* allocated = nullptr;
  // 30000 is below the 32,766-byte limit, so the 7 is right-aligned in a field of 30000: 29999
  // blanks and then the digit.
  EXPECT_EQ(FormatMessageA(kFromString | kAllocate, "%2!30000d!", 0, 0, reinterpret_cast<char*>(&allocated), 0,
                           arguments),
            30000u);
  EXPECT_EQ(std::string(allocated), std::string(29999, ' ') + "7");
  LocalFree(allocated);
}

TEST_F(Kernel32Message, ConsoleHandles) {
  // -11 selects standard output and -12 standard error. The first must be a live handle and the
  // second a different one.
  void* out = GetStdHandle(static_cast<uint32_t>(-11));
  EXPECT_NE(out, nullptr);
  EXPECT_NE(GetStdHandle(static_cast<uint32_t>(-12)), out);
  // Any other selector gives the invalid handle value, with all bits set.
  EXPECT_EQ(GetStdHandle(7), reinterpret_cast<void*>(intptr_t{-1}));
  uint32_t written = 0;
  // Captures the process's stdout so the bytes written by WriteConsoleA, GBK included, can be
  // compared unchanged.
  testing::internal::CaptureStdout();
  const std::string text = vx::textbase::gbk("控制台 ok\n");
  EXPECT_TRUE(WriteConsoleA(out, text.data(), static_cast<uint32_t>(text.size()), &written, nullptr));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), text);  // as script output is written
  EXPECT_EQ(written, text.size());
  SetLastError(kUnset);
  // A handle value that was never handed out fails with 6, the invalid-handle error.
  EXPECT_FALSE(WriteConsoleA(reinterpret_cast<void*>(0x99), "x", 1, &written, nullptr));
  EXPECT_EQ(GetLastError(), 6u);
  // A null text with a nonzero count fails with 998, the no-access error.
  EXPECT_FALSE(WriteConsoleA(out, nullptr, 4, &written, nullptr));
  EXPECT_EQ(GetLastError(), 998u);
}

// Runs `body` in a child process and gives its exit code.
int in_child(const std::function<int()>& body) {
  // The child runs on a copy of the parent's memory. _exit ends it without running atexit handlers
  // or the test framework's teardown.
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal yields -1, which never equals the 0 the callers expect.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Kernel32Mutex : public win32_test::Win32Test {};

TEST_F(Kernel32Mutex, SecondProcessSeesTheNameAndWaitsForTheOwner) {
  // Adding the pid keeps concurrent test runs from sharing the mutex name.
  const std::string name = "vx-test-single-" + std::to_string(getpid());
  SetLastError(kUnset);
  // Created with initial ownership. A last error of 0 shows that the name was new.
  void* mine = CreateMutexA(nullptr, true, name.c_str());
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(GetLastError(), 0u);
  // Another process: the name exists, and the mutex is owned.
  EXPECT_EQ(in_child([&] {
              SetLastError(kUnset);
              void* other = CreateMutexA(nullptr, true, name.c_str());
              // 183 means the name already exists. The child's request for initial ownership is
              // not granted, so its 30 ms wait must time out.
              if (!other || GetLastError() != 183) return 1;
              return WaitForSingleObject(other, 30) == 0x102 ? 0 : 2;  // WAIT_TIMEOUT
            }),
            0);
  // In this process the owner takes it again (it counts) and releases it as often.
  EXPECT_EQ(WaitForSingleObject(mine, 0), 0u);
  // The creation with ownership and the wait count twice, so two releases succeed and a third
  // fails.
  EXPECT_TRUE(ReleaseMutex(mine));
  EXPECT_TRUE(ReleaseMutex(mine));
  SetLastError(kUnset);
  EXPECT_FALSE(ReleaseMutex(mine));
  EXPECT_EQ(GetLastError(), 288u);  // ERROR_NOT_OWNER
  // Once both counts are released, a child can take the mutex and release it within one second.
  EXPECT_EQ(in_child([&] {
              void* other = CreateMutexA(nullptr, false, name.c_str());
              return other && WaitForSingleObject(other, 1000) == 0 && ReleaseMutex(other) ? 0 : 1;
            }),
            0);
  // A second handle in this process names the same mutex.
  SetLastError(kUnset);
  // Widening each byte of the ASCII name gives the same name in UTF-16, so the call opens the
  // existing mutex.
  void* again = CreateMutexW(nullptr, false, std::u16string(name.begin(), name.end()).c_str());
  EXPECT_EQ(GetLastError(), 183u);
  EXPECT_TRUE(CloseHandle(again));
  // After both handles in this process are closed, no one holds the mutex.
  EXPECT_TRUE(CloseHandle(mine));
  // Nobody holds it now: the name is new again.
  EXPECT_EQ(in_child([&] {
              SetLastError(kUnset);
              return CreateMutexA(nullptr, false, ("Global\\" + name).c_str()) && GetLastError() == 0 ? 0 : 1;
            }),
            0);
}

TEST_F(Kernel32Mutex, KilledOwnerLeavesTheMutexAbandoned) {
  const std::string name = "vx-test-abandoned-" + std::to_string(getpid());
  int ready[2];
  // The pipe makes the parent wait until the child has tried to create the mutex owned.
  ASSERT_EQ(pipe(ready), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    void* m = CreateMutexA(nullptr, true, name.c_str());
    char c = m ? 1 : 0;
    (void)write(ready[1], &c, 1);
    // The child blocks until it is killed, so it dies still owning the mutex.
    pause();
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 1);
  void* m = CreateMutexA(nullptr, false, name.c_str());
  // The live child still owns the mutex, so a zero-timeout wait times out.
  EXPECT_EQ(WaitForSingleObject(m, 0), 0x102u);
  kill(pid, SIGKILL);
  // Reaping the child ensures it is gone before the parent waits on the mutex.
  waitpid(pid, nullptr, 0);
  EXPECT_EQ(WaitForSingleObject(m, 1000), 0x80u);  // WAIT_ABANDONED: ours now
  EXPECT_TRUE(ReleaseMutex(m));
  EXPECT_EQ(WaitForSingleObject(m, 0), 0u);  // released properly this time
  EXPECT_TRUE(ReleaseMutex(m));
  CloseHandle(m);
  close(ready[0]);
  close(ready[1]);
}

TEST_F(Kernel32Mutex, UnnamedMutexAndBadHandles) {
  // With no name and no initial ownership, the mutex starts unowned, so a zero wait takes it at
  // once.
  void* m = CreateMutexA(nullptr, false, nullptr);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(WaitForSingleObject(m, 0), 0u);
  EXPECT_TRUE(ReleaseMutex(m));
  EXPECT_TRUE(CloseHandle(m));
  SetLastError(kUnset);
  EXPECT_EQ(WaitForSingleObject(m, 0), 0xFFFFFFFFu);  // closed: WAIT_FAILED
  EXPECT_EQ(GetLastError(), 6u);
  // A handle value that was never created is refused.
  EXPECT_FALSE(ReleaseMutex(reinterpret_cast<void*>(0x1234)));
  // A name pointer at address 8 cannot be read, so creation fails with 998 instead of reading
  // through it.
  EXPECT_EQ(CreateMutexA(nullptr, false, reinterpret_cast<const char*>(8)), nullptr);
  EXPECT_EQ(GetLastError(), 998u);
}

}  // namespace
