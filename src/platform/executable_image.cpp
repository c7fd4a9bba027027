#include "platform/executable_image.h"

#include <elf.h>

#include <cstring>

namespace vx {

size_t executable_image_size(std::string_view file) {
  Elf64_Ehdr header;
  if (file.size() < sizeof header) return 0;
  std::memcpy(&header, file.data(), sizeof header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) return 0;
  const unsigned long long end =
      static_cast<unsigned long long>(header.e_shoff) + static_cast<unsigned long long>(header.e_shnum) * header.e_shentsize;
  return end <= file.size() ? static_cast<size_t>(end) : 0;
}

}  // namespace vx
