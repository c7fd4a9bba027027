#include "script/script_source.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/encoding.h"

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

bool looks_like_utf8_text(std::string_view bytes) { return has_non_ascii(bytes) && platform::is_valid_utf8(bytes); }

SourceText script_source_as_gbk(std::string_view bytes, std::string_view gbk_name, SourceEncoding encoding) {
  bool convert = encoding == SourceEncoding::kUtf8 || (encoding == SourceEncoding::kAuto && looks_like_utf8_text(bytes));
  if (!convert || is_bytecode_chunk(bytes)) return {std::string(bytes), ""};

  std::string_view utf8 = bytes;
  if (utf8.substr(0, kByteOrderMark.size()) == kByteOrderMark) utf8.remove_prefix(kByteOrderMark.size());
  size_t valid = platform::valid_utf8_prefix(utf8);
  if (valid < utf8.size())
    return {"", place(gbk_name, utf8, valid) + platform::gbk("脚本不是有效的 UTF-8 文本 (VX_SCRIPT_ENCODING=utf8)")};
  size_t bad = 0;
  if (std::optional<std::string> text = platform::utf8_to_gbk_exact(utf8, &bad)) return {std::move(*text), ""};
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(platform::first_code_point(utf8.substr(bad))));
  return {"", place(gbk_name, utf8, bad) + platform::gbk("UTF-8 脚本中的字符 ") + code + platform::gbk(" 在 GBK 中没有, 无法转为 GBK")};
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
  std::optional<std::string> meant = platform::utf8_to_gbk_exact(name);
  if (!meant) return "";
  return platform::gbk("提示: 名字 '") + *meant +
         platform::gbk("' 像是 UTF-8 文本被当作 GBK 读入: 把脚本存为 GBK, 或设 VX_SCRIPT_ENCODING=utf8 按 UTF-8 读");
}

}  // namespace vx::script
