// The floor of packaged start-up: get a packaged file's bytes (read whole, or
// mapped as the engine maps its own file), find the compressed block behind
// the start marker as the engine does, and inflate it with zlib into a buffer
// of the stored size. Prints "first" when the block inflated to exactly its
// stored size; otherwise says what failed and exits 1, so a floor that did
// not do the work is never timed as one that did.
// Usage: startup_floor read|mmap FILE
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "boot/bundle.h"
#include "platform/executable_image.h"
#include "platform/files.h"
#include "codec/little_endian.h"

namespace {

int fail(const char* what) {
  std::fprintf(stderr, "startup_floor: %s\n", what);
  return 1;
}

int inflate_block(std::string_view file) {
  std::optional<std::string_view> block =
      vx::boot::find_bundle_block(file.substr(vx::platform::executable_image_size(file)));
  if (!block || block->size() < 8) return fail("no start marker and compressed block in the file");
  const uLongf size = vx::codec::read_le32(*block, 4);
  if (size < 1 || size > (1u << 30)) return fail("stored size out of range");
  std::unique_ptr<char[]> out(new char[size]);  // not zero-filled: inflate writes every byte
  uLongf got = size;
  int rc = uncompress(reinterpret_cast<Bytef*>(out.get()), &got, reinterpret_cast<const Bytef*>(block->data() + 8),
                      static_cast<uLong>(block->size() - 8));
  if (rc != Z_OK) return fail(zError(rc));
  if (got != size) return fail("the block inflated to another size than stored");
  std::printf("first\n");
  std::fflush(stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: startup_floor read|mmap FILE");
  if (std::strcmp(argv[1], "read") == 0) {
    std::optional<std::string> file = vx::platform::read_native_file(argv[2]);
    if (!file) return fail("cannot read the file");
    return inflate_block(*file);
  }
  if (std::strcmp(argv[1], "mmap") == 0) {
    std::optional<vx::platform::MappedFile> file = vx::platform::MappedFile::open(argv[2]);
    if (!file) return fail("cannot map the file");
    return inflate_block(file->bytes());
  }
  return fail("usage: startup_floor read|mmap FILE");
}
