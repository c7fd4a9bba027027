#include "platform/executable_image.h"

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace vx::platform {
namespace {

std::optional<Elf64_Ehdr> elf_header(std::string_view file) {
  Elf64_Ehdr header;
  if (file.size() < sizeof header) return std::nullopt;
  std::memcpy(&header, file.data(), sizeof header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) return std::nullopt;
  return header;
}

// The end of the program header table and of every segment's file
// contents; 0 when any lies outside the file or the table overlaps the
// file header. `loadable`, when given, tells whether a segment is loaded.
unsigned long long segments_end(std::string_view file, const Elf64_Ehdr& header, bool* loadable = nullptr) {
  if (header.e_phnum > 0 && (header.e_phentsize < sizeof(Elf64_Phdr) || header.e_phoff < sizeof(Elf64_Ehdr))) return 0;
  // The table's offset first on its own: near 2^64 the sum below would wrap.
  if (header.e_phoff > file.size()) return 0;
  unsigned long long end = header.e_phoff + static_cast<unsigned long long>(header.e_phnum) * header.e_phentsize;
  if (end > file.size()) return 0;
  end = std::max<unsigned long long>(end, sizeof(Elf64_Ehdr));
  for (unsigned i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr segment;
    std::memcpy(&segment, file.data() + header.e_phoff + static_cast<size_t>(i) * header.e_phentsize, sizeof segment);
    if (segment.p_offset > file.size() || segment.p_filesz > file.size()) return 0;
    end = std::max<unsigned long long>(end, segment.p_offset + segment.p_filesz);
    if (loadable && segment.p_type == PT_LOAD) *loadable = true;
  }
  return end <= file.size() ? end : 0;
}

}  // namespace

size_t executable_image_size(std::string_view file) {
  std::optional<Elf64_Ehdr> header = elf_header(file);
  if (!header) return 0;
  if (header->e_shoff > file.size()) return 0;  // before the sum, which could wrap
  const unsigned long long sections =
      static_cast<unsigned long long>(header->e_shoff) + static_cast<unsigned long long>(header->e_shnum) * header->e_shentsize;
  const unsigned long long segments = segments_end(file, *header);
  if (sections > file.size() || segments == 0) return 0;
  return static_cast<size_t>(std::max(sections, segments));
}

bool is_executable(std::string_view file) {
  std::optional<Elf64_Ehdr> header = elf_header(file);
  if (!header || (header->e_type != ET_EXEC && header->e_type != ET_DYN)) return false;
  bool loadable = false;
  return segments_end(file, *header, &loadable) != 0 && loadable;
}

std::string strip_executable(std::string_view file) {
  std::optional<Elf64_Ehdr> header = elf_header(file);
  const unsigned long long end = header ? segments_end(file, *header) : 0;
  if (end < sizeof(Elf64_Ehdr)) return std::string(file);
  std::string stripped(file.substr(0, static_cast<size_t>(end)));
  Elf64_Ehdr cleared = *header;
  cleared.e_shoff = 0;
  cleared.e_shnum = 0;
  cleared.e_shstrndx = SHN_UNDEF;
  std::memcpy(stripped.data(), &cleared, sizeof cleared);
  return stripped;
}

}  // namespace vx::platform
