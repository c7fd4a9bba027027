// Checked copies of process memory: unmapped, read-only and partly mapped
// ranges fail without faulting, a failed write writes nothing, and a fault
// outside a copy still ends the process.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <optional>
#include <string>

#include "platform/process_memory.h"

namespace {

using vx::platform::process_text_length;
using vx::platform::read_process_memory;
using vx::platform::write_process_memory;

// Two pages: the first readable and writable, the second as `second`.
struct TwoPages {
  explicit TwoPages(int second) {
    page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    base = static_cast<char*>(mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    std::memset(base, 'a', 2 * page);
    if (second == -1) munmap(base + page, page);
    else mprotect(base + page, page, second);
  }
  ~TwoPages() { munmap(base, 2 * page); }
  uint64_t at(size_t offset) const { return reinterpret_cast<uintptr_t>(base + offset); }
  size_t page;
  char* base;
};

TEST(PlatformProcessMemory, ReadsFailWhereAnyByteCannotBeRead) {
  TwoPages unmapped(-1), unreadable(PROT_NONE), read_only(PROT_READ);
  EXPECT_EQ(read_process_memory(unmapped.at(unmapped.page - 4), 4), std::string(4, 'a'));
  EXPECT_FALSE(read_process_memory(unmapped.at(unmapped.page - 4), 5));
  EXPECT_FALSE(read_process_memory(unreadable.at(unreadable.page - 1), 2));
  EXPECT_EQ(read_process_memory(read_only.at(read_only.page - 1), 2), "aa");
  EXPECT_FALSE(read_process_memory(16, 1));
  EXPECT_FALSE(read_process_memory(0, 1));
  EXPECT_FALSE(read_process_memory(~uint64_t{0} - 2, 8));  // wraps around
  EXPECT_FALSE(read_process_memory(unmapped.at(0), -1));
  // A count just under the limit on a small block fails without taking the memory.
  EXPECT_FALSE(read_process_memory(unmapped.at(0), vx::platform::kMaxMemoryRead - 1));
  EXPECT_EQ(read_process_memory(unmapped.at(0), 0), "");
}

TEST(PlatformProcessMemory, TextLengthsStopAtTheNulOrTheFirstUnreadableByte) {
  TwoPages unmapped(-1), unreadable(PROT_NONE), read_only(PROT_READ);
  const size_t page = unmapped.page;
  unmapped.base[page - 1] = '\0';        // a text ending on the last readable byte
  unreadable.base[page - 3] = '\0';
  read_only.base[page - 1] = '\0';
  struct Case {
    uint64_t address;
    size_t limit;
    std::optional<size_t> length;
  };
  const Case cases[] = {
      {unmapped.at(0), page, page - 1},
      {unmapped.at(page - 1), page, 0},
      {unmapped.at(0), page - 1, std::nullopt},  // the NUL lies just past the limit
      {unmapped.at(page - 2), 1, std::nullopt},
      {unreadable.at(page - 10), 100, 7},
      {unreadable.at(page - 2), 100, std::nullopt},  // runs into the unreadable page
      {read_only.at(0), size_t{1} << 24, page - 1},
      {0, 10, std::nullopt},
      {16, 10, std::nullopt},
      {~uint64_t{0} - 2, size_t{1} << 24, std::nullopt},  // the limit would wrap around
  };
  for (const Case& c : cases) {
    EXPECT_EQ(process_text_length(c.address, c.limit), c.length) << std::hex << c.address << " limit " << c.limit;
  }
}

TEST(PlatformProcessMemory, WritesAreWholeOrNothing) {
  TwoPages read_only(PROT_READ), unmapped(-1);
  const std::string bytes(8, 'z');
  EXPECT_FALSE(write_process_memory(read_only.at(read_only.page - 4), bytes));
  EXPECT_EQ(std::string(read_only.base + read_only.page - 4, 8), std::string(8, 'a'));  // nothing written
  EXPECT_FALSE(write_process_memory(unmapped.at(unmapped.page - 4), bytes));
  EXPECT_EQ(std::string(unmapped.base + unmapped.page - 4, 4), std::string(4, 'a'));
  EXPECT_TRUE(write_process_memory(unmapped.at(8), bytes));
  EXPECT_EQ(std::string(unmapped.base + 8, 8), bytes);
  static const char kConstant[] = "constant";
  EXPECT_FALSE(write_process_memory(reinterpret_cast<uintptr_t>(kConstant), "x"));
  EXPECT_STREQ(kConstant, "constant");
}

TEST(PlatformProcessMemoryDeathTest, FaultsOutsideACopyStillEndTheProcess) {
  EXPECT_DEATH(
      {
        read_process_memory(16, 1);  // the guard is in place from here on
        volatile int* nowhere = nullptr;
        *nowhere = 1;
      },
      "");
}

}  // namespace
