#include "format/luajit_bytecode.h"

#include <cstdint>
#include <optional>

namespace vx::format {
namespace {

constexpr unsigned kFlagStrip = 0x02, kFlagFfi = 0x04, kFlagTwoSlotFrames = 0x08;
constexpr unsigned kKnownFlags = 0x0f;

// Constant kinds of a prototype and of a table template.
enum : uint32_t { kKgcChild, kKgcTable, kKgcI64, kKgcU64, kKgcComplex, kKgcString };
enum : uint32_t { kKtabNil, kKtabFalse, kKtabTrue, kKtabInt, kKtabNum, kKtabString };
// Variable-name kinds below this are fixed names without text; 0 ends the list.
constexpr uint8_t kVarNameEnd = 0, kVarNameFixedCount = 7;

// LuaJIT reads sizes as 32-bit values and adds them up as such; chunks are
// kept well below where those sums could wrap.
constexpr size_t kMaxDump = 64u << 20;

// A bounded reader: every read fails instead of passing `end`.
class Reader {
 public:
  Reader(const uint8_t* p, const uint8_t* end) : p_(p), end_(end) {}

  size_t left() const { return static_cast<size_t>(end_ - p_); }
  const uint8_t* at() const { return p_; }

  std::optional<uint8_t> byte() {
    if (p_ == end_) return std::nullopt;
    return *p_++;
  }
  bool skip(uint64_t n) {
    if (n > left()) return false;
    p_ += n;
    return true;
  }
  // ULEB128 as LuaJIT reads it: at most 5 bytes for a 32-bit value.
  std::optional<uint32_t> uleb() {
    std::optional<uint64_t> value = uleb_of_bits(32);
    return value ? std::optional<uint32_t>(static_cast<uint32_t>(*value)) : std::nullopt;
  }
  // The 33-bit ULEB128 of a number constant: a flag bit below 32 bits.
  bool uleb33() { return uleb_of_bits(33).has_value(); }
  // A NUL-terminated name.
  bool name() {
    for (;;) {
      std::optional<uint8_t> b = byte();
      if (!b) return false;
      if (*b == 0) return true;
    }
  }

 private:
  std::optional<uint64_t> uleb_of_bits(int bits) {
    uint64_t value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      std::optional<uint8_t> b = byte();
      if (!b) return std::nullopt;
      value |= static_cast<uint64_t>(*b & 0x7f) << shift;
      if (*b < 0x80) return value >> bits == 0 ? std::optional<uint64_t>(value) : std::nullopt;
    }
    return std::nullopt;
  }

  const uint8_t* p_;
  const uint8_t* end_;
};

bool ulebs(Reader& r, int count) {
  for (int i = 0; i < count; ++i)
    if (!r.uleb()) return false;
  return true;
}

// One key or value of a table template; keys may not be nil.
bool table_item(Reader& r, bool is_key) {
  std::optional<uint32_t> kind = r.uleb();
  if (!kind) return false;
  if (*kind >= kKtabString) return r.skip(*kind - kKtabString);
  if (*kind == kKtabInt) return ulebs(r, 1);
  if (*kind == kKtabNum) return ulebs(r, 2);
  return !(is_key && *kind == kKtabNil);
}

bool table_template(Reader& r) {
  std::optional<uint32_t> array = r.uleb(), hash = r.uleb();
  if (!array || !hash || *array > r.left() || *hash > r.left()) return false;  // each item takes a byte at least
  for (uint32_t i = 0; i < *array; ++i)
    if (!table_item(r, false)) return false;
  for (uint32_t i = 0; i < *hash; ++i)
    if (!table_item(r, true) || !table_item(r, false)) return false;
  return true;
}

// The constants a prototype refers to by pointer. Children are prototypes
// read earlier in the dump; `unclaimed` counts those no parent took yet.
bool gc_constants(Reader& r, uint32_t count, bool ffi, uint32_t& unclaimed) {
  for (uint32_t i = 0; i < count; ++i) {
    std::optional<uint32_t> kind = r.uleb();
    if (!kind) return false;
    if (*kind >= kKgcString) {
      if (!r.skip(*kind - kKgcString)) return false;
    } else if (*kind == kKgcTable) {
      if (!table_template(r)) return false;
    } else if (*kind == kKgcChild) {
      if (unclaimed == 0) return false;
      --unclaimed;
    } else {
      // 64-bit integer and complex constants are ffi cdata: only in dumps that say they use ffi.
      if (!ffi || !ulebs(r, *kind == kKgcComplex ? 4 : 2)) return false;
    }
  }
  return true;
}

// Numbers: an integer (33-bit ULEB, low bit clear) or the two halves of a double (low bit set).
bool number_constants(Reader& r, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    if (r.left() == 0) return false;
    const bool is_double = *r.at() & 1;
    if (!r.uleb33() || (is_double && !r.uleb())) return false;
  }
  return true;
}

// Line numbers (one per instruction, 1, 2 or 4 bytes wide), upvalue names,
// then variable names with their ULEB pc ranges up to a 0 — all inside `size`.
bool debug_info(Reader& r, uint32_t size, uint64_t instructions, uint32_t line_count, uint32_t upvalues) {
  if (size > r.left()) return false;
  Reader d(r.at(), r.at() + size);
  r.skip(size);
  const int width = line_count < 256 ? 1 : line_count < 65536 ? 2 : 4;
  if (!d.skip(instructions * width)) return false;
  for (uint32_t i = 0; i < upvalues; ++i)
    if (!d.name()) return false;
  for (;;) {
    std::optional<uint8_t> kind = d.byte();
    if (!kind) return false;
    if (*kind == kVarNameEnd) return true;
    if (*kind >= kVarNameFixedCount && !d.name()) return false;
    if (!ulebs(d, 2)) return false;
  }
}

bool prototype(Reader& r, bool strip, bool ffi, uint32_t& unclaimed) {
  std::optional<uint8_t> flags = r.byte(), params = r.byte(), frame = r.byte(), upvalues = r.byte();
  std::optional<uint32_t> gc_count = r.uleb(), number_count = r.uleb(), instruction_count = r.uleb();
  if (!flags || !params || !frame || !upvalues || !gc_count || !number_count || !instruction_count) return false;
  uint32_t debug_size = 0, line_count = 0;
  if (!strip) {
    std::optional<uint32_t> size = r.uleb();
    if (!size) return false;
    debug_size = *size;
    if (debug_size) {
      std::optional<uint32_t> first_line = r.uleb(), lines = r.uleb();
      if (!first_line || !lines) return false;
      line_count = *lines;
    }
  }
  // Each constant takes at least a byte of the dump.
  if (*gc_count > r.left() || *number_count > r.left()) return false;
  const uint64_t instructions = *instruction_count;  // after the function header LuaJIT makes itself
  return r.skip(instructions * 4) && r.skip(uint64_t{*upvalues} * 2) && gc_constants(r, *gc_count, ffi, unclaimed) &&
         number_constants(r, *number_count) &&
         (debug_size == 0 || debug_info(r, debug_size, instructions, line_count, *upvalues));
}

}  // namespace

bool luajit_dump_is_well_formed(std::string_view bytes) {
  const auto* begin = reinterpret_cast<const uint8_t*>(bytes.data());
  Reader r(begin, begin + bytes.size());
  // LuaJIT takes a chunk for a dump by its first byte and reads the next
  // three without checking that they are there.
  if (bytes.empty() || bytes[0] != '\x1b') return true;  // source text
  if (bytes.size() < 4) return false;
  if (bytes.substr(0, 4) != std::string_view("\x1bLJ\x02", 4)) return true;  // LuaJIT refuses its header
  r.skip(4);
  std::optional<uint32_t> flags = r.uleb();
  if (!flags) return false;  // LuaJIT would read flags of any length and go on
  if ((*flags & ~kKnownFlags) || (*flags & kFlagTwoSlotFrames))
    return true;  // another LuaJIT's dump: LuaJIT refuses its header
  // A big-endian dump has the same layout; LuaJIT swaps its fixed-width fields.
  if (bytes.size() > kMaxDump) return false;
  if (!(*flags & kFlagStrip)) {
    std::optional<uint32_t> name_size = r.uleb();
    if (!name_size || !r.skip(*name_size)) return false;
  }
  uint32_t unclaimed = 0;
  for (;;) {
    std::optional<uint32_t> size = r.uleb();
    if (!size) return false;
    if (*size == 0) break;
    if (*size > r.left()) return false;
    Reader proto(r.at(), r.at() + *size);
    r.skip(*size);
    if (!prototype(proto, *flags & kFlagStrip, *flags & kFlagFfi, unclaimed) || proto.left() != 0) return false;
    ++unclaimed;
  }
  return r.left() == 0 && unclaimed == 1;
}

}  // namespace vx::format
