// Script text read from files. Games' scripts are GBK, but editors today
// save UTF-8: a script that is plainly UTF-8 is converted to GBK when it is
// loaded, so its names and texts are the GBK the engine and the game's
// other scripts use. GBK scripts and LuaJIT bytecode pass unchanged.
// VX_SCRIPT_ENCODING=gbk|utf8|auto forces one reading.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vx::script {

enum class SourceEncoding { kAuto, kGbk, kUtf8 };

// "gbk", "utf8" (or "utf-8") and "auto", in any case; nothing for other text.
std::optional<SourceEncoding> parse_source_encoding(std::string_view text);

// The setting VX_SCRIPT_ENCODING; auto when it is unset or unknown.
SourceEncoding source_encoding_setting();

// Whether bytes are confidently UTF-8 text rather than GBK. Many GBK
// texts are valid UTF-8 as well (猫 in GBK is "è" in UTF-8), so valid UTF-8
// with non-ASCII bytes is UTF-8 only when it starts with a byte-order mark,
// is not GBK in shape, or its three-byte sequences read as more Chinese
// characters than the GBK reading holds common ones (GB2312's hanzi and
// punctuation). Measured on translation texts, no GBK line of simplified
// Chinese and 1 in 30,000 of traditional Chinese in GBK is taken for UTF-8.
bool looks_like_utf8_text(std::string_view bytes);

struct SourceText {
  std::string text;     // the source as GBK, or the bytecode as given
  std::string error;    // on failure: "NAME:LINE: ..." in GBK, as Lua names places
  std::string warning;  // "NAME:LINE: ..." for the first character GBK lacks
  bool ok() const { return error.empty(); }
};

// The chunk to load for the bytes of the script file `gbk_name`. A UTF-8
// byte-order mark is dropped with the conversion. A character GBK lacks
// keeps its UTF-8 bytes (as the file reaches Lua on Windows) and the first
// one is named in the warning; bytes that are not UTF-8 where UTF-8 is
// forced give an error naming the file and line.
SourceText script_source_as_gbk(std::string_view bytes, std::string_view gbk_name, SourceEncoding encoding);

// For an error message about a global whose name is UTF-8 read as GBK (a
// UTF-8 script loaded as GBK): a line that says so and gives the name as it
// was meant; empty otherwise.
std::string mis_decoded_name_hint(std::string_view message);

}  // namespace vx::script
