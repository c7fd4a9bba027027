// The floor of packaged start-up: read a file whole and inflate the zlib
// stream of the compressed block that follows the first `marker` bytes.
// Usage: startup_floor FILE MARKER_HEX
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/files.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  std::string file = vx::platform::read_native_file(argv[1]).value_or("");
  std::string marker;
  for (size_t i = 0; i + 1 < std::strlen(argv[2]); i += 2)
    marker += static_cast<char>(std::strtol(std::string(argv[2] + i, 2).c_str(), nullptr, 16));
  const char* at = static_cast<const char*>(memmem(file.data(), file.size(), marker.data(), marker.size()));
  if (!at) return 1;
  const unsigned char* block = reinterpret_cast<const unsigned char*>(at + marker.size());
  uLongf size = block[4] | block[5] << 8 | block[6] << 16 | static_cast<uLongf>(block[7]) << 24;
  std::string out(size, '\0');
  uLongf got = size;
  int rc = uncompress(reinterpret_cast<Bytef*>(out.data()), &got, block + 8,
                      static_cast<uLong>(file.data() + file.size() - at - marker.size() - 8));
  std::printf("first\n");
  return rc == Z_OK || rc == Z_DATA_ERROR ? 0 : 1;  // trailing end marker makes the input longer than the stream
}
