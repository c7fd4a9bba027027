/*
 * Reads and writes animation packs: a 100-byte header that may hold an RC4-encrypted password
 * between two markers, the frame images one after another, a block of value lines, two
 * '|'-separated offset lists, and a 100-byte trailer giving where those lists lie.
 * open_animation_pack checks that the file exists, opens it through the file pool, and hands it to
 * check_animation_pack, which tests the password before it parses the index. The file is kept only
 * when both steps succeed. write_animation_pack builds the same layout in memory.
 */
#include "pack/animation_pack.h"

#include <limits>

#include "format/archive.h"
#include "format/keys.h"
#include "format/rc4.h"
#include "pack/pooled_file_store.h"
#include "format/text_pieces.h"
#include "platform/directory.h"
#include "platform/bundled_file_table.h"
#include "platform/files.h"

namespace vx::pack {
namespace {

constexpr int64_t kHeaderSize = 100;
constexpr int64_t kTrailerSize = 100;
constexpr std::string_view kPasswordStart = "c%^Mw:";
constexpr std::string_view kPasswordEnd = ")m?W%";
constexpr std::string_view kMagic = "VXPAK";

// The pieces of the text area [from, to), or nullopt when it is not inside the file.
std::optional<std::vector<std::string>> area_pieces(const ByteStore& pack, int64_t from, int64_t to,
                                                    std::string_view separator) {
  // An area that is reversed or runs past the end of the pack gives nullopt rather than a short
  // read.
  if (from < 0 || to < from || to > pack.size()) return std::nullopt;
  const std::string bytes = pack.read(from, to - from);
  std::vector<std::string> pieces;
  for (std::string_view p : format::split_text(format::text_of(bytes), separator)) pieces.emplace_back(p);
  return pieces;
}

}  // namespace

bool animation_pack_password_accepted(std::string_view header, std::string_view password) {
  // Only the first 100 bytes count, so markers further on are ignored.
  header = header.substr(0, kHeaderSize);
  const size_t start = header.find(kPasswordStart);
  // A header without the start marker has no password, and any password is accepted.
  if (start == std::string_view::npos) return true;
  const size_t end = header.find(kPasswordEnd, start);
  const size_t field = start + kPasswordStart.size();
  std::string stored;
  // A missing end marker or an empty field leaves stored empty, and that empty text is compared
  // with the password.
  if (end != std::string_view::npos && end > field)
    stored = format::rc4(header.substr(field, end - field), format::keys::kAnimationPack);
  return format::text_of(stored) == format::text_of(password);
}

std::optional<AnimationPackIndex> read_animation_pack_index(const ByteStore& pack) {
  const int64_t length = pack.size();
  if (length < kTrailerSize) return std::nullopt;
  auto trailer = area_pieces(pack, length - kTrailerSize, length, "|");
  if (!trailer || trailer->size() < 4) return std::nullopt;
  const int32_t t1 = format::piece_to_int32((*trailer)[0]), t2 = format::piece_to_int32((*trailer)[1]);
  const int32_t t3 = format::piece_to_int32((*trailer)[2]), t4 = format::piece_to_int32((*trailer)[3]);

  auto section_a = area_pieces(pack, t1, t2, "|");
  if (!section_a || section_a->empty()) return std::nullopt;
  // The start list holds one entry more than there are frames; its last entry is where the value
  // lines begin, so n is the frame count.
  const size_t n = section_a->size() - 1;
  auto section_b = area_pieces(pack, t3, t4, "|");
  if (!section_b || section_b->size() < n + 1) return std::nullopt;
  // The value lines run from that last start to the nth end, which the writer sets to the end of
  // the lines.
  auto section_c = area_pieces(pack, format::piece_to_int32(section_a->back()), format::piece_to_int32((*section_b)[n]), "\r\n");
  if (!section_c || section_c->size() < n) return std::nullopt;

  AnimationPackIndex index;
  // Frame i pairs start i, end i and the two numbers of value line i; a line with fewer than two
  // numbers rejects the whole pack.
  for (size_t i = 0; i < n; ++i) {
    std::vector<std::string_view> values = format::split_text((*section_c)[i], " ");
    if (values.size() < 2) return std::nullopt;
    index.starts.push_back(format::piece_to_int32((*section_a)[i]));
    index.ends.push_back(format::piece_to_int32((*section_b)[i]));
    index.first_values.push_back(format::piece_to_int32(values[0]));
    index.second_values.push_back(format::piece_to_int32(values[1]));
  }
  return index;
}

OpenedAnimationPack check_animation_pack(const ByteStore& pack, std::string_view password) {
  OpenedAnimationPack result;
  // A wrong password returns before any of the index is read.
  if (!animation_pack_password_accepted(pack.read(0, kHeaderSize), password)) {
    result.status = AnimationPackStatus::wrong_password;
    return result;
  }
  // An unreadable index leaves the result with its default status and no index.
  if (auto index = read_animation_pack_index(pack)) {
    result.status = AnimationPackStatus::opened;
    result.index = std::move(*index);
  }
  return result;
}

OpenedAnimationPack open_animation_pack(std::string_view gbk_path, std::string_view password) {
  OpenedAnimationPack result;
  // A file that is neither bundled nor on disk reports missing, which keeps it apart from one that
  // exists but fails to open.
  if (!platform::find_bundled_file(gbk_path) && !platform::path_exists(platform::native_path(gbk_path))) {
    result.status = AnimationPackStatus::missing;
    return result;
  }
  std::shared_ptr<platform::PooledFile> file = platform::PooledFile::open(gbk_path);
  if (!file) {
    result.status = AnimationPackStatus::cannot_open;
    return result;
  }
  auto store = std::make_unique<PooledFileStore>(std::move(file));
  result = check_animation_pack(*store, password);
  // On any other status the store, and with it the pooled file, is released when this function
  // returns.
  if (result.status == AnimationPackStatus::opened) result.file = std::move(store);
  return result;
}

std::string read_animation_frame(const ByteStore& pack, int64_t start, int64_t end) {
  // A negative start or an empty or reversed range gives empty bytes.
  if (start < 0 || end <= start) return {};
  return pack.read(start, end - start);
}

std::optional<std::string> write_animation_pack(const std::vector<AnimationFrame>& frames, std::string_view password) {
  std::string header(kMagic);
  header.resize(8, '\0');
  if (!password.empty()) {
    const std::string stored = format::rc4(password, format::keys::kAnimationPack);
    // An encrypted password holding the end marker would be cut short by the reader, so it is
    // refused.
    if (stored.find(kPasswordEnd) != std::string::npos) return std::nullopt;
    header += std::string(kPasswordStart) + stored + std::string(kPasswordEnd);
  }
  // The magic takes 8 bytes and the markers 11, so at most 81 bytes of stored password fit in the
  // 100-byte header.
  if (static_cast<int64_t>(header.size()) > kHeaderSize) return std::nullopt;
  header.resize(kHeaderSize, '\0');

  std::string pack = header;
  std::string starts, ends, lines;
  for (const AnimationFrame& f : frames) {
    // Two 10-byte frames give starts 100, 110, 120 and ends 110, 120 and the end of the lines,
    // with the final entries added after the loop.
    starts += std::to_string(pack.size()) + '|';
    pack += f.image;
    ends += std::to_string(pack.size()) + '|';
    lines += std::to_string(f.first_value) + ' ' + std::to_string(f.second_value) + "\r\n";
  }
  starts += std::to_string(pack.size()) + '|';
  pack += lines;
  ends += std::to_string(pack.size()) + '|';
  const size_t t1 = pack.size();
  pack += starts;
  const size_t t2 = pack.size();
  pack += ends;
  // The end list follows the start list directly, so the end of the starts is also the start of
  // the ends.
  const size_t t3 = t2, t4 = pack.size();
  std::string trailer = std::to_string(t1) + '|' + std::to_string(t2) + '|' + std::to_string(t3) + '|' + std::to_string(t4);
  trailer.resize(kTrailerSize, '\0');
  pack += trailer;
  // The reader parses offsets as 32-bit integers, so a larger pack is refused.
  if (pack.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
  return pack;
}

}  // namespace vx::pack
