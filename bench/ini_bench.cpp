// INI files as games use them: 1,000 keys read one by one from a 1,000-key
// file, then 1,000 keys written one by one. Prints the time per call and the
// bytes each call reads from disk (from /proc/self/io), to show that a call
// reads the one file it needs and nothing else.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files.h"
#include "util/ini_file.h"

namespace {

long long bytes_read_so_far() {
  std::ifstream io("/proc/self/io");
  std::string field;
  long long value = 0;
  while (io >> field >> value)
    if (field == "rchar:") return value;
  return 0;
}

template <typename F>
void measure(const char* what, int calls, F call) {
  long long bytes_before = bytes_read_so_far();
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < calls; ++i) call(i);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  long long bytes = bytes_read_so_far() - bytes_before;
  std::printf("%-40s %8.2f us/call  %8lld bytes read/call\n", what, seconds * 1e6 / calls, bytes / calls);
}

}  // namespace

int main() {
  char folder_template[] = "/tmp/vx_ini_bench_XXXXXX";
  std::filesystem::path folder = mkdtemp(folder_template);
  std::filesystem::current_path(folder);
  constexpr int kKeys = 1000;

  std::string text = "; settings of a game\r\n[game]\r\n";
  for (int i = 0; i < kKeys; ++i) text += "key" + std::to_string(i) + "=value number " + std::to_string(i) + "\r\n";
  vx::platform::write_file("read.ini", text);
  std::printf("file of %d keys, %zu bytes\n", kKeys, text.size());

  size_t checked = 0;
  measure("read 1000 keys (GetPrivateProfileString)", kKeys, [&](int i) {
    checked += vx::util::ini::read_string("read.ini", "GAME", "key" + std::to_string(i), "").size();
  });
  measure("write 1000 new keys one by one", kKeys, [&](int i) {
    vx::util::ini::write_string("write.ini", "game", "key" + std::to_string(i), "value number " + std::to_string(i));
  });
  measure("rewrite 1000 existing keys one by one", kKeys, [&](int i) {
    vx::util::ini::write_string("write.ini", "game", "key" + std::to_string(i), "changed " + std::to_string(i));
  });
  std::printf("final written file: %ju bytes\n", static_cast<uintmax_t>(std::filesystem::file_size("write.ini")));

  std::filesystem::current_path("/");
  std::filesystem::remove_all(folder);
  return checked > 0 ? 0 : 1;
}
