#include "script/script_source.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "textbase/encoding.h"

namespace vx::script {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool has_non_ascii(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// LuaJIT loads bytecode when the chunk starts with ESC.
bool is_bytecode_chunk(std::string_view bytes) { return !bytes.empty() && bytes[0] == '\x1b'; }

std::string place(std::string_view gbk_name, std::string_view text, size_t offset) {
  size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + offset, '\n'));
  return std::string(gbk_name) + ":" + std::to_string(line) + ": ";
}

// Bytes of the UTF-8 sequence its first byte starts (the text is valid).
size_t utf8_sequence_length(std::string_view utf8) {
  unsigned char c = static_cast<unsigned char>(utf8[0]);
  size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  return std::min(n, utf8.size());
}

// Whether the bytes are GBK in shape: every byte from 0x81 to 0xFE leads a
// pair whose second byte is 0x40..0x7E or 0x80..0xFE.
bool is_gbk_shaped(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) continue;
    if (c == 0x80 || c == 0xFF || i + 1 >= bytes.size()) return false;
    unsigned char t = static_cast<unsigned char>(bytes[++i]);
    if (t < 0x40 || t == 0x7F || t == 0xFF) return false;
  }
  return true;
}

// The characters of ordinary Chinese text in GBK text: GB2312's hanzi
// (B0A1..F7FE), its punctuation (A1A1..A1FE) and its full-width forms
// (A3A1..A3FE); the numbered forms of row A2 are left out, as UTF-8 Chinese
// read as GBK often lands there.
size_t common_chinese_in_gbk_reading(std::string_view gbk) {
  size_t count = 0;
  for (size_t i = 0; i < gbk.size(); ++i) {
    unsigned char lead = static_cast<unsigned char>(gbk[i]);
    if (lead < 0x80 || i + 1 >= gbk.size()) continue;
    unsigned char trail = static_cast<unsigned char>(gbk[++i]);
    bool common = trail >= 0xA1 && trail <= 0xFE && (lead == 0xA1 || lead == 0xA3 || (lead >= 0xB0 && lead <= 0xF7));
    if (common) ++count;
  }
  return count;
}

// Chinese characters (any GBK holds) in the text's three-byte UTF-8
// sequences, the ones Chinese is written with in UTF-8. Every three GBK
// characters make at most two such sequences, so text of the characters
// counted above that happens to be valid UTF-8 always counts more read as
// GBK than read as UTF-8.
size_t chinese_in_utf8_reading(std::string_view utf8) {
  std::string three_byte;
  for (size_t i = 0; i < utf8.size();) {
    size_t n = utf8_sequence_length(utf8.substr(i));
    if (n == 3) three_byte.append(utf8.substr(i, 3));
    i += n;
  }
  std::string gbk = textbase::utf8_to_gbk(three_byte);  // "?" for what GBK lacks
  return static_cast<size_t>(std::count_if(gbk.begin(), gbk.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) / 2;
}

std::string lower_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

std::optional<SourceEncoding> parse_source_encoding(std::string_view text) {
  std::string name = lower_ascii(text);
  if (name == "gbk") return SourceEncoding::kGbk;
  if (name == "utf8" || name == "utf-8") return SourceEncoding::kUtf8;
  if (name == "auto") return SourceEncoding::kAuto;
  return std::nullopt;
}

SourceEncoding source_encoding_setting() {
  const char* setting = std::getenv("VX_SCRIPT_ENCODING");
  return setting ? parse_source_encoding(setting).value_or(SourceEncoding::kAuto) : SourceEncoding::kAuto;
}

bool looks_like_utf8_text(std::string_view bytes) {
  if (!has_non_ascii(bytes) || !textbase::is_valid_utf8(bytes)) return false;
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) return true;
  if (!is_gbk_shaped(bytes)) return true;
  return chinese_in_utf8_reading(bytes) > common_chinese_in_gbk_reading(bytes);
}

SourceText script_source_as_gbk(std::string_view bytes, std::string_view gbk_name, SourceEncoding encoding) {
  bool convert = encoding == SourceEncoding::kUtf8 || (encoding == SourceEncoding::kAuto && looks_like_utf8_text(bytes));
  if (!convert || is_bytecode_chunk(bytes)) return {std::string(bytes), "", ""};

  std::string_view utf8 = bytes;
  if (utf8.substr(0, kByteOrderMark.size()) == kByteOrderMark) utf8.remove_prefix(kByteOrderMark.size());
  size_t valid = textbase::valid_utf8_prefix(utf8);
  if (valid < utf8.size())
    return {"", place(gbk_name, utf8, valid) + textbase::gbk("脚本不是有效的 UTF-8 文本 (VX_SCRIPT_ENCODING=utf8)"), ""};
  // What GBK holds is converted; a character it lacks keeps its UTF-8
  // bytes, as the file would reach Lua on Windows, and the first one is
  // named in a warning.
  SourceText source;
  for (std::string_view rest = utf8;;) {
    size_t bad = 0;
    if (std::optional<std::string> text = textbase::utf8_to_gbk_exact(rest, &bad)) {
      source.text += *text;
      break;
    }
    source.text += textbase::utf8_to_gbk_exact(rest.substr(0, bad)).value_or("");
    size_t length = utf8_sequence_length(rest.substr(bad));
    if (source.warning.empty()) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(textbase::first_code_point(rest.substr(bad))));
      source.warning = place(gbk_name, utf8, static_cast<size_t>(rest.data() - utf8.data()) + bad) +
                       textbase::gbk("UTF-8 脚本中的字符 ") + code +
                       textbase::gbk(" 在 GBK 中没有, 按原样 (UTF-8 字节) 保留");
    }
    source.text.append(rest.substr(bad, length));
    rest.remove_prefix(bad + length);
  }
  return source;
}

std::string mis_decoded_name_hint(std::string_view message) {
  constexpr std::string_view kGlobal = "global '";
  size_t start = message.find(kGlobal);
  if (start == std::string_view::npos) return "";
  start += kGlobal.size();
  size_t end = message.find('\'', start);
  if (end == std::string_view::npos) return "";
  std::string_view name = message.substr(start, end - start);
  if (!looks_like_utf8_text(name)) return "";
  std::optional<std::string> meant = textbase::utf8_to_gbk_exact(name);
  if (!meant) return "";
  return textbase::gbk("提示: 名字 '") + *meant +
         textbase::gbk("' 像是 UTF-8 文本被当作 GBK 读入: 把脚本存为 GBK, 或设 VX_SCRIPT_ENCODING=utf8 按 UTF-8 读");
}

}  // namespace vx::script
