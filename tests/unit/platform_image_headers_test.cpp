// Which path each BMP, TGA and ICO file takes through the texture loader
// (its pixel bytes copied as stored, a full decode, or no texture) and what
// the codecs read from it, for a table of generated headers: every bit depth
// and compression, bit-field masks, both row orders, every header size,
// TGA types, origins and depths, and files cut short at each header field.
// tests/fixtures/images/header_cases.txt holds the result of each file, one
// line each; a changed path, size, byte or failure shows as a changed line.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "engine/texture_image.h"
#include "image_test_util.h"
#include "codec/image_codec.h"

using namespace vx;
using namespace image_test;

namespace {

// A deterministic byte pattern for pixel data.
std::string pattern(size_t n, uint32_t seed) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) {
    seed = seed * 1103515245u + 12345u;
    s[i] = static_cast<char>(seed >> 23);
  }
  return s;
}

void append16(std::string& s, uint32_t v) { s += static_cast<char>(v), s += static_cast<char>(v >> 8); }
void append32(std::string& s, uint32_t v) { append16(s, v & 0xFFFF), append16(s, v >> 16); }

// A BMP written field by field. Masks go inside headers of 52 bytes and
// more, otherwise right after the header. Unset parts take the values a
// writer would give them.
struct Bmp {
  uint32_t header_size = 40;
  int32_t width = 3, height = 2;
  uint32_t bits = 24;
  uint32_t compression = 0;
  std::vector<uint32_t> masks;
  uint32_t colours_used = 0;
  std::optional<uint32_t> palette;       // entries; default 2^bits up to 8 bits
  std::optional<std::string> pixels;     // default: a pattern for whole rows
  std::optional<uint32_t> pixel_offset;  // default: right after the palette

  std::string bytes() const {
    const bool core = header_size == 12;
    std::string header;
    append32(header, header_size);
    if (core) {
      append16(header, static_cast<uint32_t>(width));
      append16(header, static_cast<uint32_t>(height));
      append16(header, 1);
      append16(header, bits);
    } else {
      append32(header, static_cast<uint32_t>(width));
      append32(header, static_cast<uint32_t>(height));
      append16(header, 1);
      append16(header, bits);
      append32(header, compression);
      append32(header, 0);
      append32(header, 2835), append32(header, 2835);
      append32(header, colours_used), append32(header, 0);
    }
    std::string after;
    if (header_size >= 52) {
      for (uint32_t m : masks) append32(header, m);
    } else {
      for (uint32_t m : masks) append32(after, m);
    }
    header.resize(header_size, '\0');
    const uint32_t entries = palette.value_or(bits <= 8 ? 1u << bits : 0u);
    std::string colours = pattern(entries * (core ? 3 : 4), 7 + bits);
    const uint32_t rows = static_cast<uint32_t>(height < 0 ? -static_cast<int64_t>(height) : height);
    const std::string data =
        pixels ? *pixels : pattern(codec::bmp_row_bytes(width, static_cast<int>(bits & 0xFF)) * rows, 99 + bits);
    const uint32_t offset =
        pixel_offset.value_or(static_cast<uint32_t>(14 + header.size() + after.size() + colours.size()));
    std::string s = "BM";
    append32(s, static_cast<uint32_t>(14 + header.size() + after.size() + colours.size() + data.size()));
    append32(s, 0);
    append32(s, offset);
    return s + header + after + colours + data;
  }
};

// RLE data for a width x height palette image: each row a repeated run and
// an absolute run, then the end-of-bitmap mark.
std::string rle(int width, int height, bool rle8) {
  std::string s;
  for (int y = 0; y < height; ++y) {
    const int run = width / 2, absolute = width - run;
    s += static_cast<char>(run), s += static_cast<char>(rle8 ? y + 1 : 0x12);
    if (absolute >= 3) {
      s += '\0', s += static_cast<char>(absolute);
      const int bytes = rle8 ? absolute : (absolute + 1) / 2;
      s += pattern(bytes, 5 + y);
      if (bytes & 1) s += '\0';
    } else {
      s += static_cast<char>(absolute), s += static_cast<char>(rle8 ? 3 : 0x34);
    }
    s += std::string("\0\0", 2);
  }
  return s + std::string("\0\1", 2);
}

// A TGA written field by field; the pixel data defaults to whole pixels for
// uncompressed types and to run-length packets (a repeated pixel, then raw
// pixels) for the RLE types.
struct Tga {
  uint32_t id_length = 0, map_type = 0, type = 2;
  uint32_t map_first = 0, map_length = 0, map_bits = 0;
  uint32_t x_origin = 0, y_origin = 0;
  uint32_t width = 3, height = 2, bits = 24, descriptor = 0;
  std::optional<std::string> data;

  std::string bytes() const {
    std::string s;
    s += static_cast<char>(id_length), s += static_cast<char>(map_type), s += static_cast<char>(type);
    append16(s, map_first), append16(s, map_length), s += static_cast<char>(map_bits);
    append16(s, x_origin), append16(s, y_origin), append16(s, width), append16(s, height);
    s += static_cast<char>(bits), s += static_cast<char>(descriptor);
    s += pattern(id_length, 3);
    if (map_type) s += pattern(static_cast<size_t>(map_length) * ((map_bits + 7) / 8), 4);
    if (data) return s + *data;
    const size_t pixel = (bits + 7) / 8, pixels = static_cast<size_t>(width) * height;
    if (type < 8) return s + pattern(pixel * pixels, 6 + bits);
    size_t done = 0;
    for (uint32_t i = 0; done < pixels; ++i) {
      const size_t n = std::min<size_t>(pixels - done, 1 + i % 4);
      if (i % 2 == 0) {
        s += static_cast<char>(0x80 | (n - 1)), s += pattern(pixel, 8 + i);
      } else {
        s += static_cast<char>(n - 1), s += pattern(pixel * n, 8 + i);
      }
      done += n;
    }
    return s;
  }
};

// An ICO of one DIB entry (colour rows, then the AND mask rows).
std::string ico(int width, int height, uint32_t bits, uint32_t header_size = 40) {
  Bmp dib;
  dib.header_size = header_size;
  dib.width = width, dib.height = height * 2, dib.bits = bits;
  const std::string rows = pattern(codec::bmp_row_bytes(width, static_cast<int>(bits)) * height, 21 + bits);
  const std::string mask = pattern(codec::bmp_row_bytes(width, 1) * height, 22);
  dib.pixels = rows + mask;
  const std::string entry = dib.bytes().substr(14);
  std::string s;
  append16(s, 0), append16(s, 1), append16(s, 1);
  s += static_cast<char>(width), s += static_cast<char>(height), s += '\0', s += '\0';
  append16(s, 1), append16(s, bits);
  append32(s, static_cast<uint32_t>(entry.size())), append32(s, 22);
  return s + entry;
}

std::string hash(const uint8_t* data, size_t n) {
  uint64_t h = 14695981039346656037ull;
  for (size_t i = 0; i < n; ++i) h = (h ^ data[i]) * 1099511628211ull;
  std::ostringstream out;
  out << std::hex << h;
  return out.str();
}

const char* format_name(uint32_t format) {
  return format == engine::kGlBgr ? "bgr" : format == engine::kGlBgra ? "bgra" : format == engine::kGlRgba ? "rgba" : "?";
}

// The texture loader's result: its path, shown by the layout it gives
// without a key (copies keep the file's B, G, R(, A) order; a decode gives
// R, G, B, A bytes), size, formats, alignment and pixel bytes.
std::string texture_result(std::string_view file, uint32_t key) {
  auto t = engine::texture_image(file, key);
  if (!t) return "none";
  std::ostringstream out;
  out << format_name(t->format) << '/' << t->internal_format << ' ' << t->width << 'x' << t->height << " a"
      << t->alignment << ' ' << hash(t->pixels.data(), t->pixels.size());
  return out.str();
}

// What the codecs read: the header's description and the decoded pixels.
std::string codec_result(std::string_view file) {
  auto info = codec::read_image_info(file);
  if (!info) return "none";
  std::ostringstream out;
  out << static_cast<int>(info->format) << ' ' << info->width << 'x' << info->height << ' ' << info->bits_per_pixel
      << (info->has_alpha ? " alpha " : " opaque ");
  auto image = codec::decode_argb(file);
  if (!image) return out.str() + "undecoded";
  return out.str() + hash(reinterpret_cast<const uint8_t*>(image->pixels.data()), image->pixels.size() * 4);
}

std::string result_line(const std::string& name, std::string_view file) {
  return name + " | " + texture_result(file, 0) + " | key " + texture_result(file, 0xFF0000FF) + " | " +
         codec_result(file);
}

// Every file of the table, by name.
std::vector<std::pair<std::string, std::string>> cases() {
  std::vector<std::pair<std::string, std::string>> files;
  auto add = [&](const std::string& name, const std::string& bytes) { files.emplace_back(name, bytes); };
  // Every cut through the first `head` bytes (all of them by default), and
  // the last few bytes.
  auto add_cuts = [&](const std::string& name, const std::string& bytes, size_t head = SIZE_MAX) {
    for (size_t n = 0; n < bytes.size(); ++n)
      if (n < head || n + 4 >= bytes.size()) add(name + "/cut" + std::to_string(n), bytes.substr(0, n));
  };

  for (const char* f : {"bmp16_565.bmp", "bmp24.bmp", "bmp24_core.bmp", "bmp32_bitfields.bmp", "bmp4.bmp",
                        "bmp8_rle.bmp", "tga24.tga", "tga24_rle.tga", "tga32.tga", "tga_mapped.tga", "ico32.ico"})
    add(std::string("fixture/") + f, fixture(f));

  // Bit depths, both row orders, odd and even widths.
  for (uint32_t bits : {1u, 4u, 8u, 16u, 24u, 32u})
    for (int32_t height : {2, -2})
      for (int32_t width : {3, 4}) {
        Bmp b;
        b.bits = bits, b.width = width, b.height = height;
        add("bmp/bits" + std::to_string(bits) + "/w" + std::to_string(width) + "/h" + std::to_string(height),
            b.bytes());
      }
  {
    Bmp opaque32;  // 32 bits whose fourth bytes are all 0
    opaque32.bits = 32;
    opaque32.pixels = std::string(24, '\0');
    for (size_t i = 0; i < 24; ++i)
      if (i % 4 != 3) (*opaque32.pixels)[i] = static_cast<char>(i * 9);
    add("bmp/bits32/alpha-zero", opaque32.bytes());
  }
  // Bit counts that are not depths, and ones whose low byte is.
  for (uint32_t bits : {0u, 2u, 15u, 48u, 64u, 256u + 24u, 256u + 32u, 256u + 8u, 0xFF18u}) {
    Bmp b;
    b.bits = bits;
    b.pixels = pattern(32, 1);
    add("bmp/bits-" + std::to_string(bits), b.bytes());
  }

  // Header sizes: core, info, V2-V5, odd ones, ones out of range.
  for (uint32_t size : {12u, 16u, 39u, 40u, 41u, 44u, 52u, 56u, 64u, 108u, 124u, 125u, 1024u, 1025u, 0u, 13u})
    for (uint32_t bits : {8u, 24u, 32u}) {
      Bmp b;
      b.header_size = size, b.bits = bits;
      add("bmp/header" + std::to_string(size) + "/bits" + std::to_string(bits), b.bytes());
    }
  // A core header whose pixel bytes read like an info header's bit count
  // (24 or 32 at offset 28) and compression (0 at offset 30).
  for (int third : {24, 32, 8}) {
    Bmp b;
    b.header_size = 12;
    b.width = 2, b.height = 2;
    std::string rows = pattern(16, 4);
    rows[2] = static_cast<char>(third);
    rows.replace(4, 4, std::string(4, '\0'));
    b.pixels = rows;
    add("bmp/core/byte28-" + std::to_string(third), b.bytes());
    add("bmp/core/byte28-" + std::to_string(third) + "/short", b.bytes().substr(0, 31));
  }
  {
    Bmp tiny;  // a whole 1 x 1 core BMP in 29 bytes
    tiny.header_size = 12, tiny.width = 1, tiny.height = 1;
    tiny.pixels = std::string("\x10\x20\x30", 3);
    add("bmp/core/29-bytes", tiny.bytes());
    tiny.pixels = std::string("\x10\x20\x30\x00", 4);
    add("bmp/core/30-bytes", tiny.bytes());
  }

  // Compression: RLE, bit fields, codes decoders do not know.
  {
    Bmp r8;
    r8.bits = 8, r8.compression = 1, r8.width = 7, r8.height = 3, r8.pixels = rle(7, 3, true);
    add("bmp/rle8", r8.bytes());
    Bmp r4 = r8;
    r4.bits = 4, r4.compression = 2, r4.pixels = rle(7, 3, false);
    add("bmp/rle4", r4.bytes());
    Bmp down = r8;
    down.height = -3;
    add("bmp/rle8/top-down", down.bytes());
    Bmp wrong = r8;
    wrong.bits = 4;
    add("bmp/rle8/bits4", wrong.bytes());
    Bmp wrong4 = r4;
    wrong4.bits = 8;
    add("bmp/rle4/bits8", wrong4.bytes());
    Bmp unended = r8;
    unended.pixels = rle(7, 3, true).substr(0, 12);
    add("bmp/rle8/unended", unended.bytes());
    for (uint32_t bits : {24u, 32u}) {
      Bmp r = r8;
      r.bits = bits;
      add("bmp/rle8/bits" + std::to_string(bits), r.bytes());
    }
  }
  const std::vector<uint32_t> bgr = {0xFF0000, 0xFF00, 0xFF}, rgb = {0xFF, 0xFF00, 0xFF0000};
  const std::vector<uint32_t> bgra = {0xFF0000, 0xFF00, 0xFF, 0xFF000000u};
  const std::vector<uint32_t> m565 = {0xF800, 0x07E0, 0x001F}, m555 = {0x7C00, 0x03E0, 0x001F};
  struct Fields {
    const char* name;
    uint32_t bits, compression;
    std::vector<uint32_t> masks;
  };
  const Fields fields[] = {
      {"32-bgr", 32, 3, bgr},   {"32-rgb", 32, 3, rgb},     {"32-bgra", 32, 6, bgra},
      {"32-bgra3", 32, 3, bgra}, {"16-565", 16, 3, m565},    {"16-555", 16, 3, m555},
      {"24-bgr", 24, 3, bgr},   {"8-bgr", 8, 3, bgr},       {"32-zero", 32, 3, {0, 0, 0}},
      {"32-bgr6", 32, 6, {0xFF0000, 0xFF00, 0xFF, 0}},      {"32-wide", 32, 3, {0xFFF00000u, 0xFFC00, 0x3FF}},
      {"24-bgr6", 24, 6, bgra},
  };
  for (const Fields& f : fields)
    for (uint32_t size : {40u, 44u, 52u, 56u, 108u, 124u}) {
      Bmp b;
      b.header_size = size, b.bits = f.bits, b.compression = f.compression, b.masks = f.masks;
      const std::string name = "bmp/fields/" + std::string(f.name) + "/header" + std::to_string(size);
      add(name, b.bytes());
      add(name + "/no-masks", [&] {
        Bmp m = b;
        m.masks.clear();
        return m.bytes();
      }());
    }
  for (uint32_t code : {4u, 5u, 7u, 11u, 0x80000000u}) {
    Bmp b;
    b.compression = code;
    add("bmp/compression" + std::to_string(code), b.bytes());
  }

  // Sizes, palettes, pixel offsets.
  for (auto [w, h] : std::vector<std::pair<int32_t, int32_t>>{
           {0, 2}, {3, 0}, {-3, 2}, {32768, 1}, {32769, 1}, {1, -32768}, {8192, 8193}, {3, INT32_MIN}}) {
    for (uint32_t bits : {8u, 24u}) {
      Bmp b;
      b.width = w, b.height = h, b.bits = bits;
      b.pixels = pattern(64, 2);
      add("bmp/size" + std::to_string(w) + "x" + std::to_string(h) + "/bits" + std::to_string(bits), b.bytes());
    }
  }
  for (uint32_t used : {0u, 1u, 2u, 255u, 256u, 300u}) {
    Bmp b;
    b.bits = 8, b.colours_used = used, b.palette = std::min(used ? used : 256u, 256u);
    add("bmp/colours-used" + std::to_string(used), b.bytes());
  }
  {
    Bmp b;
    b.bits = 8, b.palette = 3;  // fewer entries than the indices reach
    add("bmp/palette-short", b.bytes());
  }
  for (uint32_t offset : {0u, 10u, 54u, 56u, 60u, 200u, 0xFFFFFFF0u})
    for (uint32_t bits : {8u, 24u, 32u}) {
      Bmp b;
      b.bits = bits, b.pixel_offset = offset;
      add("bmp/offset" + std::to_string(offset) + "/bits" + std::to_string(bits), b.bytes());
    }
  for (uint32_t bits : {24u, 32u}) {
    Bmp b;  // more bytes than the rows need, and rows without padding
    b.bits = bits;
    b.pixels = pattern(codec::bmp_row_bytes(3, static_cast<int>(bits)) * 2 + 13, 8);
    add("bmp/extra-bytes/bits" + std::to_string(bits), b.bytes());
    b.pixels = pattern(3 * bits / 8 * 2, 8);
    add("bmp/unpadded/bits" + std::to_string(bits), b.bytes());
  }

  // Files cut at every byte: through each header field and into the data.
  {
    Bmp b24;
    add_cuts("cut/bmp24", b24.bytes());
    Bmp b32;
    b32.bits = 32, b32.compression = 3, b32.masks = bgr;
    add_cuts("cut/bmp32-fields", b32.bytes());
    Bmp v5 = b32;
    v5.header_size = 124, v5.compression = 6, v5.masks = bgra;
    add_cuts("cut/bmp32-v5", v5.bytes());
    Bmp p8;
    p8.bits = 8, p8.palette = 4, p8.colours_used = 4;
    add_cuts("cut/bmp8", p8.bytes());
    Bmp core;
    core.header_size = 12, core.bits = 24;
    add_cuts("cut/core24", core.bytes());
  }

  // TGA: types, depths, colour maps, origins, alpha bits, signature fields.
  // A plain TGA of one type and depth, named by both.
  auto add_tga = [&](uint32_t type, uint32_t bits) {
    Tga t;
    t.type = type, t.bits = bits;
    add("tga/type" + std::to_string(type) + "/bits" + std::to_string(bits), t.bytes());
  };
  for (uint32_t bits : {8u, 15u, 16u, 24u, 32u, 0u, 48u})
    for (uint32_t type : {2u, 10u}) add_tga(type, bits);
  for (uint32_t type : {3u, 11u})
    for (uint32_t bits : {8u, 16u, 24u}) add_tga(type, bits);
  for (uint32_t type : {1u, 9u})
    for (uint32_t map_bits : {15u, 16u, 24u, 32u, 8u}) {
      Tga t;
      t.type = type, t.bits = 8, t.map_type = 1, t.map_first = 2, t.map_length = 200, t.map_bits = map_bits;
      add("tga/type" + std::to_string(type) + "/map" + std::to_string(map_bits), t.bytes());
    }
  {
    Tga unmapped;
    unmapped.type = 1, unmapped.bits = 8;
    add("tga/type1/no-map", unmapped.bytes());
    Tga wide;
    wide.type = 1, wide.bits = 16, wide.map_type = 1, wide.map_length = 4, wide.map_bits = 24;
    add("tga/type1/bits16", wide.bytes());
  }
  for (uint32_t type : {0u, 4u, 8u, 12u, 32u, 33u, 34u})
    for (uint32_t bits : {24u, 32u}) add_tga(type, bits);
  for (uint32_t descriptor : {0x00u, 0x08u, 0x01u, 0x10u, 0x20u, 0x30u, 0x28u, 0x40u, 0x80u, 0xC0u})
    for (uint32_t bits : {16u, 24u, 32u})
      for (uint32_t type : {2u, 10u}) {
        Tga t;
        t.type = type, t.bits = bits, t.descriptor = descriptor;
        add("tga/descriptor" + std::to_string(descriptor) + "/bits" + std::to_string(bits) + "/type" +
                std::to_string(type),
            t.bytes());
      }
  for (uint32_t bits : {24u, 32u}) {
    const std::string b = "/bits" + std::to_string(bits);
    Tga t;
    t.bits = bits;
    Tga id = t;
    id.id_length = 5;
    add("tga/id5" + b, id.bytes());
    Tga map = t;
    map.map_type = 1, map.map_length = 3, map.map_bits = 24;
    add("tga/unused-map" + b, map.bytes());
    Tga map_spec = t;
    map_spec.map_bits = 24;
    add("tga/map-bits-only" + b, map_spec.bytes());
    Tga map_first = t;
    map_first.map_first = 1;
    add("tga/map-first-only" + b, map_first.bytes());
    Tga map_type2 = t;
    map_type2.map_type = 2;
    add("tga/map-type2" + b, map_type2.bytes());
    Tga origin = t;
    origin.x_origin = 5, origin.y_origin = 7;
    add("tga/origin" + b, origin.bytes());
    Tga y = t;
    y.y_origin = 1;
    add("tga/y-origin" + b, y.bytes());
    for (auto [w, h] : std::vector<std::pair<uint32_t, uint32_t>>{{0, 2}, {3, 0}, {32768, 1}, {32769, 1},
                                                                 {65535, 65535}, {8192, 8193}}) {
      Tga s = t;
      s.width = w, s.height = h, s.data = pattern(64, 9);
      add("tga/size" + std::to_string(w) + "x" + std::to_string(h) + b, s.bytes());
    }
    Tga extra = t;
    extra.data = pattern(3 * 2 * bits / 8 + 7, 10);
    add("tga/extra-bytes" + b, extra.bytes());
  }
  {
    Tga t24;
    add_cuts("cut/tga24", t24.bytes());
    Tga t32;
    t32.bits = 32, t32.descriptor = 0x28;
    add_cuts("cut/tga32", t32.bytes());
    Tga r24;
    r24.type = 10;
    add_cuts("cut/tga24-rle", r24.bytes());
    Tga mapped;
    mapped.type = 1, mapped.bits = 8, mapped.map_type = 1, mapped.map_length = 3, mapped.map_bits = 24;
    add_cuts("cut/tga-mapped", mapped.bytes());
    Tga grey;
    grey.type = 3, grey.bits = 8, grey.id_length = 2;
    add_cuts("cut/tga-grey", grey.bytes());
  }
  // Not a TGA and not a BMP: a 'B' without an 'M', an 18-byte run of zeros.
  add("other/B", "BX" + pattern(60, 1));
  add("other/zeros18", std::string(18, '\0'));
  add("other/zeros64", std::string(64, '\0'));

  // ICO entries hold DIBs with the same headers (twice the height).
  for (uint32_t bits : {1u, 4u, 8u, 24u, 32u}) add("ico/bits" + std::to_string(bits), ico(3, 2, bits));
  for (uint32_t size : {12u, 44u, 108u}) add("ico/header" + std::to_string(size), ico(3, 2, 32, size));
  add_cuts("cut/ico8", ico(2, 2, 8), 6 + 16 + 40 + 16);  // directory, header, a few palette entries
  return files;
}

std::map<std::string, std::string> recorded() {
  std::ifstream in(std::string(VX_FIXTURES) + "/images/header_cases.txt");
  std::map<std::string, std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') lines[line.substr(0, line.find(" | "))] = line;
  return lines;
}

}  // namespace

TEST(ImageHeaders, EveryFileTakesItsRecordedPath) {
  std::map<std::string, std::string> expected = recorded();
  ASSERT_FALSE(expected.empty()) << "tests/fixtures/images/header_cases.txt is missing";
  for (const auto& [name, bytes] : cases()) {
    const std::string actual = result_line(name, bytes);
    auto it = expected.find(name);
    if (it == expected.end()) {
      ADD_FAILURE() << "not in the table: " << actual;
      continue;
    }
    EXPECT_EQ(it->second, actual);
    expected.erase(it);
  }
  for (const auto& [name, line] : expected) ADD_FAILURE() << "no longer generated: " << line;
}
