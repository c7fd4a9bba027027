// kernel32 against a fake host: message texts, the console's handles and
// mutexes shared between processes (a child process stands for a second
// engine).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>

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
  EXPECT_EQ(FormatMessageA(kFromSystem | kIgnoreInserts, nullptr, 2, 0, buffer, sizeof buffer, nullptr), 44u);
  EXPECT_STREQ(buffer, "The system cannot find the file specified.\r\n");
  EXPECT_EQ(FormatMessageA(kFromSystem | kIgnoreInserts | 0xFF, nullptr, 5, 0, buffer, sizeof buffer, nullptr), 17u);
  EXPECT_STREQ(buffer, "Access is denied.");  // a maximum width joins the lines

  SetLastError(kUnset);
  EXPECT_EQ(FormatMessageA(kFromSystem, nullptr, 0x7777, 0, buffer, sizeof buffer, nullptr), 0u);
  EXPECT_EQ(GetLastError(), 317u);  // ERROR_MR_MID_NOT_FOUND
  EXPECT_EQ(FormatMessageA(kFromSystem, nullptr, 2, 0, buffer, 10, nullptr), 0u);
  EXPECT_EQ(GetLastError(), 122u);

  char* allocated = nullptr;
  EXPECT_EQ(FormatMessageA(kFromSystem | kAllocate, nullptr, 87, 0, reinterpret_cast<char*>(&allocated), 0, nullptr),
            29u);
  ASSERT_NE(allocated, nullptr);
  EXPECT_STREQ(allocated, "The parameter is incorrect.\r\n");
  EXPECT_EQ(LocalFree(allocated), nullptr);

  char16_t wide[64];
  EXPECT_EQ(FormatMessageW(kFromSystem, nullptr, 6, 0, wide, 64, nullptr), 24u);
  EXPECT_EQ(std::u16string(wide), u"The handle is invalid.\r\n");
}

TEST_F(Kernel32Message, MessagesFromStringsWithInserts) {
  const std::string saved = vx::platform::gbk("存档");
  const uint64_t arguments[] = {reinterpret_cast<uintptr_t>(saved.c_str()), 42, 0xBEEF, 0x100000000ull};
  struct Case {
    const char* format;
    uint32_t flags;
    const char* expected;
  };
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
    const std::string format = vx::platform::gbk(c.format);
    const uint32_t n = FormatMessageA(kFromString | c.flags, format.c_str(), 0, 0, buffer, sizeof buffer, arguments);
    EXPECT_EQ(std::string(buffer), vx::platform::gbk(c.expected)) << c.format;
    EXPECT_EQ(n, std::strlen(buffer)) << c.format;
  }
  char buffer[16];
  SetLastError(kUnset);
  EXPECT_EQ(FormatMessageA(kFromString, "%1", 0, 0, buffer, sizeof buffer, nullptr), 0u);  // no arguments
  EXPECT_EQ(GetLastError(), 87u);
  EXPECT_EQ(FormatMessageA(kFromString | kArgumentArray, "%1!d", 0, 0, buffer, sizeof buffer, arguments), 0u);
  EXPECT_EQ(FormatMessageA(kFromString, nullptr, 0, 0, buffer, sizeof buffer, nullptr), 0u);
  EXPECT_EQ(FormatMessageA(0, nullptr, 2, 0, buffer, sizeof buffer, nullptr), 0u);
}

TEST_F(Kernel32Message, ConsoleHandles) {
  void* out = GetStdHandle(static_cast<uint32_t>(-11));
  EXPECT_NE(out, nullptr);
  EXPECT_NE(GetStdHandle(static_cast<uint32_t>(-12)), out);
  EXPECT_EQ(GetStdHandle(7), reinterpret_cast<void*>(intptr_t{-1}));
  uint32_t written = 0;
  testing::internal::CaptureStdout();
  const std::string text = vx::platform::gbk("控制台 ok\n");
  EXPECT_TRUE(WriteConsoleA(out, text.data(), static_cast<uint32_t>(text.size()), &written, nullptr));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), text);  // as script output is written
  EXPECT_EQ(written, text.size());
  SetLastError(kUnset);
  EXPECT_FALSE(WriteConsoleA(reinterpret_cast<void*>(0x99), "x", 1, &written, nullptr));
  EXPECT_EQ(GetLastError(), 6u);
  EXPECT_FALSE(WriteConsoleA(out, nullptr, 4, &written, nullptr));
  EXPECT_EQ(GetLastError(), 998u);
}

// Runs `body` in a child process and gives its exit code.
int in_child(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Kernel32Mutex : public win32_test::Win32Test {};

TEST_F(Kernel32Mutex, SecondProcessSeesTheNameAndWaitsForTheOwner) {
  const std::string name = "vx-test-single-" + std::to_string(getpid());
  SetLastError(kUnset);
  void* mine = CreateMutexA(nullptr, true, name.c_str());
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(GetLastError(), 0u);
  // Another process: the name exists, and the mutex is owned.
  EXPECT_EQ(in_child([&] {
              SetLastError(kUnset);
              void* other = CreateMutexA(nullptr, true, name.c_str());
              if (!other || GetLastError() != 183) return 1;
              return WaitForSingleObject(other, 30) == 0x102 ? 0 : 2;  // WAIT_TIMEOUT
            }),
            0);
  // In this process the owner takes it again (it counts) and releases it as often.
  EXPECT_EQ(WaitForSingleObject(mine, 0), 0u);
  EXPECT_TRUE(ReleaseMutex(mine));
  EXPECT_TRUE(ReleaseMutex(mine));
  SetLastError(kUnset);
  EXPECT_FALSE(ReleaseMutex(mine));
  EXPECT_EQ(GetLastError(), 288u);  // ERROR_NOT_OWNER
  EXPECT_EQ(in_child([&] {
              void* other = CreateMutexA(nullptr, false, name.c_str());
              return other && WaitForSingleObject(other, 1000) == 0 && ReleaseMutex(other) ? 0 : 1;
            }),
            0);
  // A second handle in this process names the same mutex.
  SetLastError(kUnset);
  void* again = CreateMutexW(nullptr, false, std::u16string(name.begin(), name.end()).c_str());
  EXPECT_EQ(GetLastError(), 183u);
  EXPECT_TRUE(CloseHandle(again));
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
  ASSERT_EQ(pipe(ready), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    void* m = CreateMutexA(nullptr, true, name.c_str());
    char c = m ? 1 : 0;
    (void)write(ready[1], &c, 1);
    pause();
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 1);
  void* m = CreateMutexA(nullptr, false, name.c_str());
  EXPECT_EQ(WaitForSingleObject(m, 0), 0x102u);
  kill(pid, SIGKILL);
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
  void* m = CreateMutexA(nullptr, false, nullptr);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(WaitForSingleObject(m, 0), 0u);
  EXPECT_TRUE(ReleaseMutex(m));
  EXPECT_TRUE(CloseHandle(m));
  SetLastError(kUnset);
  EXPECT_EQ(WaitForSingleObject(m, 0), 0xFFFFFFFFu);  // closed: WAIT_FAILED
  EXPECT_EQ(GetLastError(), 6u);
  EXPECT_FALSE(ReleaseMutex(reinterpret_cast<void*>(0x1234)));
  EXPECT_EQ(CreateMutexA(nullptr, false, reinterpret_cast<const char*>(8)), nullptr);
  EXPECT_EQ(GetLastError(), 998u);
}

}  // namespace
