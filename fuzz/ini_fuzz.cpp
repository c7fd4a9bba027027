// libFuzzer target: INI text read and written: a section, key and value are
// looked up, set, and read back from the written text.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "util/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string section = in.ConsumeRandomLengthString(16);
  const std::string key = in.ConsumeRandomLengthString(16);
  const std::string value = in.ConsumeRandomLengthString(16);
  const std::string text = in.ConsumeRemainingBytesAsString();

  vx::util::ini::find_value(text, section, key);
  const std::string written = vx::util::ini::set_value(text, section, key, value);
  if (key.empty() && written != text) __builtin_trap();  // an empty key changes nothing
  vx::util::ini::find_value(written, section, key);
  vx::util::ini::set_value(written, key, section, text.substr(0, 64));
  return 0;
}
