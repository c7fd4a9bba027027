#include "codec/program_icon.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "codec/little_endian.h"

namespace vx::codec {
namespace {

constexpr uint32_t kIconType = 3;        // RT_ICON
constexpr uint32_t kIconGroupType = 14;  // RT_GROUP_ICON
constexpr uint32_t kVersionType = 16;    // RT_VERSION

// Little-endian reads that fail (return nothing) outside the bytes.
struct Reader {
  std::string_view bytes;

  bool has(uint64_t at, uint64_t length) const { return at <= bytes.size() && length <= bytes.size() - at; }
  std::optional<uint32_t> u16(uint64_t at) const {
    if (!has(at, 2)) return std::nullopt;
    return read_le16(bytes, at);
  }
  std::optional<uint32_t> u32(uint64_t at) const {
    if (!has(at, 4)) return std::nullopt;
    return read_le32(bytes, at);
  }
};

struct Section {
  uint32_t virtual_address, raw_size, raw_offset;
};

// A PE file's bytes, the address of its resource table and its sections.
struct Image {
  Reader file;
  uint32_t resource_table = 0;
  std::vector<Section> sections;

  // Where `length` bytes at image address (RVA) `address` lie in the file.
  std::optional<uint64_t> file_offset(uint64_t address, uint64_t length) const {
    for (const Section& s : sections) {
      if (address < s.virtual_address) continue;
      uint64_t into = address - s.virtual_address;
      if (into + length > s.raw_size) continue;
      if (!file.has(uint64_t{s.raw_offset} + into, length)) return std::nullopt;
      return s.raw_offset + into;
    }
    return std::nullopt;
  }
};

std::optional<Image> read_image(std::string_view bytes) {
  Reader file{bytes};
  if (!file.has(0, 64) || bytes.substr(0, 2) != "MZ") return std::nullopt;
  auto pe = file.u32(0x3C);
  if (!pe || !file.has(*pe, 24) || bytes.substr(*pe, 4) != std::string_view("PE\0\0", 4)) return std::nullopt;
  const uint64_t header = *pe + 4;
  auto section_count = file.u16(header + 2), optional_size = file.u16(header + 16);
  const uint64_t optional = header + 20;
  auto magic = file.u16(optional);
  if (!section_count || !optional_size || !magic) return std::nullopt;
  // The data directories follow the fixed fields, which are longer in PE32+;
  // the resource table is the third.
  const uint64_t directories = *magic == 0x20B ? 112 : *magic == 0x10B ? 96 : 0;
  if (directories == 0 || directories + 24 > *optional_size) return std::nullopt;
  auto directory_count = file.u32(optional + directories - 4);
  auto resources = file.u32(optional + directories + 16);
  if (!directory_count || *directory_count < 3 || !resources) return std::nullopt;

  Image image{file, *resources, {}};
  for (uint64_t i = 0, at = optional + *optional_size; i < *section_count; ++i, at += 40) {
    auto virtual_address = file.u32(at + 12), raw_size = file.u32(at + 16), raw_offset = file.u32(at + 20);
    if (!virtual_address || !raw_size || !raw_offset) return std::nullopt;
    image.sections.push_back({*virtual_address, *raw_size, *raw_offset});
  }
  return image;
}

// The resource section: directories three levels deep (type, name,
// language) whose offsets count from the section's start; data entries hold
// image addresses.
class Resources {
 public:
  static std::optional<Resources> of(std::string_view bytes) {
    auto image = read_image(bytes);
    if (!image || image->resource_table == 0) return std::nullopt;
    auto root = image->file_offset(image->resource_table, 16);
    if (!root) return std::nullopt;
    return Resources(std::move(*image), *root);
  }

  // The data of the first resource of `type` whose name is `id` (any name
  // when nothing is given), in its first language.
  std::optional<std::string_view> find(uint32_t type, std::optional<uint32_t> id) const {
    auto names = subdirectory(0, type);
    if (!names) return std::nullopt;
    auto languages = subdirectory(*names, id);
    if (!languages) return std::nullopt;
    return data_of(*languages);
  }

  // Every resource of `type` with a numeric name, by name, read in one pass
  // over its directory.
  std::map<uint32_t, std::string_view> all_numbered(uint32_t type) const {
    std::map<uint32_t, std::string_view> found;
    auto names = subdirectory(0, type);
    if (!names) return found;
    auto named = file().u16(root_ + *names + 12), numbered = file().u16(root_ + *names + 14);
    if (!named || !numbered) return found;
    for (uint32_t i = 0; i < *named + *numbered; ++i) {
      uint64_t at = root_ + *names + 16 + 8 * uint64_t{i};
      auto name = file().u32(at), target = file().u32(at + 4);
      if (!name || !target) break;
      if ((*name & kSubdirectory) || !(*target & kSubdirectory) || found.count(*name)) continue;
      if (auto data = data_of(*target & ~kSubdirectory)) found.emplace(*name, *data);
    }
    return found;
  }

 private:
  // The data of the first entry of a language directory.
  std::optional<std::string_view> data_of(uint64_t languages) const {
    auto entry = entry_target(languages, std::nullopt);
    if (!entry || (*entry & kSubdirectory)) return std::nullopt;
    auto address = file().u32(root_ + *entry), size = file().u32(root_ + *entry + 4);
    if (!address || !size) return std::nullopt;
    auto offset = image_.file_offset(*address, *size);
    if (!offset) return std::nullopt;
    return file().bytes.substr(*offset, *size);
  }

  static constexpr uint32_t kSubdirectory = 0x80000000u;  // in an entry's target; in its name: a text name

  Resources(Image image, uint64_t root) : image_(std::move(image)), root_(root) {}

  const Reader& file() const { return image_.file; }

  // The target of the entry with numeric name `id` (the first entry when
  // nothing is given) in the directory at `directory`.
  std::optional<uint32_t> entry_target(uint64_t directory, std::optional<uint32_t> id) const {
    auto named = file().u16(root_ + directory + 12), numbered = file().u16(root_ + directory + 14);
    if (!named || !numbered) return std::nullopt;
    for (uint32_t i = 0; i < *named + *numbered; ++i) {
      uint64_t at = root_ + directory + 16 + 8 * uint64_t{i};
      auto name = file().u32(at), target = file().u32(at + 4);
      if (!name || !target) return std::nullopt;
      if (!id || (!(*name & kSubdirectory) && *name == *id)) return target;
    }
    return std::nullopt;
  }

  std::optional<uint64_t> subdirectory(uint64_t directory, std::optional<uint32_t> id) const {
    auto target = entry_target(directory, id);
    if (!target || !(*target & kSubdirectory)) return std::nullopt;
    return *target & ~kSubdirectory;
  }

  Image image_;
  uint64_t root_;
};

void append_u16(std::string& out, uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8 & 0xFF);
}

void append_u32(std::string& out, uint32_t value) {
  append_u16(out, value & 0xFFFF);
  append_u16(out, value >> 16);
}

}  // namespace

std::optional<std::string> icon_of_windows_program(std::string_view pe_file) {
  auto resources = Resources::of(pe_file);
  if (!resources) return std::nullopt;
  auto group = resources->find(kIconGroupType, std::nullopt);
  if (!group) return std::nullopt;
  const std::map<uint32_t, std::string_view> icons = resources->all_numbered(kIconType);

  // The group is an .ico directory whose records end in the icon's
  // resource id instead of a file offset: 6 bytes of header, 14 a record.
  Reader records{*group};
  auto count = records.u16(4);
  if (!count) return std::nullopt;
  // Each icon is taken once, so the result never outgrows the file
  // however many records name the same icon.
  std::string directory, images;
  std::set<uint32_t> taken;
  uint32_t found = 0;
  for (uint32_t i = 0; i < *count; ++i) {
    const uint64_t at = 6 + 14 * uint64_t{i};
    auto id = records.u16(at + 12);
    if (!id) break;
    auto icon = icons.find(*id);
    if (icon == icons.end() || !taken.insert(*id).second) continue;
    const std::string_view* image = &icon->second;
    directory.append(group->substr(at, 8));  // width, height, colours, reserved, planes, bits
    append_u32(directory, static_cast<uint32_t>(image->size()));
    directory.append(4, '\0');  // the image's offset, filled in below
    images.append(*image);
    ++found;
  }
  if (found == 0) return std::nullopt;

  std::string ico;
  append_u16(ico, 0);
  append_u16(ico, 1);
  append_u16(ico, found);
  uint32_t offset = 6 + 16 * found;
  for (uint32_t i = 0; i < found; ++i) {
    std::string field;
    append_u32(field, offset);
    directory.replace(16 * i + 12, 4, field);
    offset += static_cast<uint32_t>(Reader{directory}.u32(16 * i + 8).value_or(0));
  }
  return ico + directory + images;
}

namespace {

// UTF-16LE code units to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16_to_utf8(const std::vector<uint32_t>& units) {
  std::string out;
  for (size_t i = 0; i < units.size(); ++i) {
    uint32_t c = units[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
    else if (c >= 0xD800 && c < 0xE000)
      c = 0xFFFD;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The value of a String entry of a version resource: the entry is
// {length, value length in characters, type, key in UTF-16 with its NUL,
// padding to 4 bytes, value}, aligned to 4 bytes from the resource's start.
std::optional<std::string> version_string(std::string_view resource, std::string_view ascii_key) {
  std::string key;
  for (char c : ascii_key) key += std::string{c, '\0'};
  key += std::string(2, '\0');
  const Reader data{resource};
  for (size_t at = resource.find(key); at != std::string_view::npos; at = resource.find(key, at + 2)) {
    if (at < 6 || at % 2 != 0) continue;
    auto value_length = data.u16(at - 4);
    if (!value_length) continue;
    const uint64_t value = (at + key.size() + 3) & ~uint64_t{3};
    std::vector<uint32_t> units;
    for (uint32_t i = 0; i < *value_length; ++i) {
      auto unit = data.u16(value + 2 * uint64_t{i});
      if (!unit || *unit == 0) break;
      units.push_back(*unit);
    }
    std::string text = utf16_to_utf8(units);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (!text.empty()) return text;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> product_name_of_windows_program(std::string_view pe_file) {
  auto resources = Resources::of(pe_file);
  if (!resources) return std::nullopt;
  auto version = resources->find(kVersionType, std::nullopt);
  if (!version) return std::nullopt;
  if (auto name = version_string(*version, "ProductName")) return name;
  return version_string(*version, "FileDescription");
}

}  // namespace vx::codec
