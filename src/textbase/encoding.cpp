#include "textbase/encoding.h"

#include <cerrno>
#include <iconv.h>

#include <map>
#include <memory>

namespace vx::textbase {
namespace {

// One converter per direction, opened on first use and kept for the process.
// Conversion only happens on the main thread.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }

  // Converts `in` completely, or returns nothing with `bad_offset` at the
  // first input sequence iconv rejects.
  std::optional<std::string> run_exact(std::string_view in, size_t* bad_offset) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    out.reserve(in.size() + 8);
    const bool whole = convert(in, out, [&](char*& src, size_t&) {
      if (bad_offset) *bad_offset = static_cast<size_t>(src - in.data());
      return false;
    });
    if (!whole) return std::nullopt;
    return out;
  }

  // Converts `in`; each input sequence iconv rejects is skipped by
  // `skip(remaining)` bytes and replaced by `bad` in the output.
  template <typename Skip>
  std::string run(std::string_view in, std::string_view bad, Skip skip) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return std::string(in);
    std::string out;
    out.reserve(in.size() * 2 + 8);
    convert(in, out, [&](char*& src, size_t& src_left) {
      size_t n = skip(std::string_view(src, src_left));
      src += n;
      src_left -= n;
      out.append(bad);
      return true;
    });
    return out;
  }

 private:
  // Feeds `in` through iconv, appending to `out`. At each input sequence
  // iconv rejects (EILSEQ: not representable or invalid; EINVAL: cut short)
  // `reject(src, src_left)` either moves past it and returns true to go on,
  // or returns false to stop; the result says whether all of `in` went in.
  template <typename Reject>
  bool convert(std::string_view in, std::string& out, Reject reject) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    size_t src_left = in.size();
    char buffer[4096];
    while (src_left > 0) {
      char* dst = buffer;
      size_t dst_left = sizeof buffer;
      size_t r = iconv(cd_, &src, &src_left, &dst, &dst_left);
      out.append(buffer, dst - buffer);
      if (r != static_cast<size_t>(-1) || errno == E2BIG) continue;
      if (!reject(src, src_left)) return false;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    return true;
  }

  iconv_t cd_;
};

// Length of the UTF-8 sequence that starts `s` (at least 1, never past the end).
size_t utf8_sequence_length(std::string_view s) {
  unsigned char c = static_cast<unsigned char>(s[0]);
  size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  if (n > s.size()) n = s.size();
  for (size_t i = 1; i < n; ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return i;
  return n;
}

Converter& gbk_utf8() { static Converter c("UTF-8", "CP936"); return c; }
Converter& utf8_gbk() { static Converter c("CP936", "UTF-8"); return c; }

size_t skip_one_byte(std::string_view) { return 1; }

}  // namespace

std::string gbk_to_utf8(std::string_view gbk) {
  return gbk_utf8().run(gbk, "?", skip_one_byte);
}

std::string utf8_to_gbk(std::string_view utf8) {
  return utf8_gbk().run(utf8, "?", utf8_sequence_length);
}

size_t valid_utf8_prefix(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t n = bytes.size();
  for (size_t i = 0; i < n;) {
    unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t len;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      if (c == 0xE0) lo = 0xA0;       // overlong
      else if (c == 0xED) hi = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;       // overlong
      else if (c == 0xF4) hi = 0x8F;  // above U+10FFFF
    } else {
      return i;
    }
    if (i + len > n || p[i + 1] < lo || p[i + 1] > hi) return i;
    for (size_t k = 2; k < len; ++k)
      if ((p[i + k] & 0xC0) != 0x80) return i;
    i += len;
  }
  return n;
}

std::optional<std::string> utf8_to_gbk_exact(std::string_view utf8, size_t* bad_offset) {
  return utf8_gbk().run_exact(utf8, bad_offset);
}

char32_t first_code_point(std::string_view utf8) {
  if (utf8.empty()) return U'\uFFFD';
  size_t n = utf8_sequence_length(utf8);
  std::string_view seq = utf8.substr(0, n);
  if (!is_valid_utf8(seq)) return U'\uFFFD';
  unsigned char c = static_cast<unsigned char>(seq[0]);
  char32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
  for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(seq[k]) & 0x3F);
  return cp;
}

std::string gbk_to_charset(std::string_view gbk, const std::string& charset) {
  // Kept until the process ends: converting streams still write while
  // stdio flushes them at exit, after static objects are destroyed.
  static auto* const converters = new std::map<std::string, std::unique_ptr<Converter>>();
  std::unique_ptr<Converter>& c = (*converters)[charset];
  if (!c) c = std::make_unique<Converter>(charset.c_str(), "CP936");
  return c->run(gbk, "?", skip_one_byte);
}

namespace {

// The escape of a byte 0x80..0xFF that has no GBK form in a name: lead F8 or
// F9, trail A1..E0 (64 bytes each), a part of GBK that no font draws.
constexpr unsigned char kEscapeLead = 0xF8;
constexpr unsigned char kEscapeTrail = 0xA1;

bool is_escape(unsigned char lead, unsigned char trail) {
  return (lead == kEscapeLead || lead == kEscapeLead + 1) && trail >= kEscapeTrail && trail < kEscapeTrail + 64;
}

void append_escape(std::string& out, unsigned char byte) {
  const unsigned v = byte - 0x80u;
  out += static_cast<char>(kEscapeLead + (v >> 6));
  out += static_cast<char>(kEscapeTrail + (v & 63));
}

bool is_gbk_pair(unsigned char lead, unsigned char trail) {
  return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
}

// One character through a converter; empty when it does not convert whole.
std::string convert_exactly(Converter& converter, std::string_view in) {
  std::string out = converter.run(in, std::string_view("\0", 1), skip_one_byte);
  return out.find('\0') == std::string::npos ? out : std::string();
}

}  // namespace

std::string gbk_to_native_name(std::string_view gbk) {
  std::string out;
  out.reserve(gbk.size() * 3 / 2);
  for (size_t i = 0; i < gbk.size();) {
    const unsigned char c = static_cast<unsigned char>(gbk[i]);
    const unsigned char t = i + 1 < gbk.size() ? static_cast<unsigned char>(gbk[i + 1]) : 0;
    if (c >= 0x80 && is_escape(c, t)) {
      out += static_cast<char>(0x80 + (c - kEscapeLead) * 64 + (t - kEscapeTrail));
      i += 2;
      continue;
    }
    if (is_gbk_pair(c, t)) {
      std::string utf8 = convert_exactly(gbk_utf8(), gbk.substr(i, 2));
      if (!utf8.empty()) {
        out += utf8;
        i += 2;
        continue;
      }
    }
    out += static_cast<char>(c);  // ASCII, or a byte that is no GBK character
    ++i;
  }
  return out;
}

std::string native_name_to_gbk(std::string_view native) {
  std::string out;
  out.reserve(native.size());
  for (size_t i = 0; i < native.size();) {
    const unsigned char c = static_cast<unsigned char>(native[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    const size_t n = utf8_sequence_length(native.substr(i));
    const std::string_view sequence = native.substr(i, n);
    std::string gbk = n > 1 ? convert_exactly(utf8_gbk(), sequence) : std::string();
    const bool round_trips = gbk.size() == 2 && !is_escape(static_cast<unsigned char>(gbk[0]), static_cast<unsigned char>(gbk[1])) &&
                             convert_exactly(gbk_utf8(), gbk) == sequence;
    if (round_trips) {
      out += gbk;
    } else {
      for (char byte : sequence) append_escape(out, static_cast<unsigned char>(byte));
    }
    i += n;
  }
  return out;
}

size_t whole_gbk_characters(std::string_view gbk) {
  size_t i = 0;
  while (i < gbk.size()) {
    const size_t n = static_cast<unsigned char>(gbk[i]) >= 0x81 ? 2 : 1;
    if (i + n > gbk.size()) break;
    i += n;
  }
  return i;
}

std::u32string gbk_to_utf32(std::string_view gbk) {
  std::string utf8 = gbk_to_utf8(gbk);
  std::u32string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    size_t n = utf8_sequence_length(std::string_view(utf8).substr(i));
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    char32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out.push_back(n == 1 && c >= 0x80 ? U'?' : cp);
    i += n;
  }
  return out;
}

}  // namespace vx::textbase
