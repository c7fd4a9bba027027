// libFuzzer target: loading any bytes as an archive container, then reading
// every entry and saving it again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "format/archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vx::format::Archive archive;
  if (!archive.load(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  for (int64_t i = 1; i <= archive.count(); ++i) {
    std::string name = archive.name_at(i);
    archive.get_bytes_at(i);
    archive.get_number(name);
  }
  if (archive.count() > 0) {
    archive.replace(archive.name_at(1), "replacement");
    archive.remove(archive.name_at(archive.count()));
  }
  archive.save();
  return 0;
}
