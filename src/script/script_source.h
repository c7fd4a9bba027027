// Script text read from files. Games' scripts are GBK, but editors today
// save UTF-8: a script that is valid UTF-8 and holds non-ASCII bytes is
// converted to GBK when it is loaded, so its names and texts are the GBK the
// engine and the game's other scripts use. GBK scripts and LuaJIT bytecode
// pass unchanged. VX_SCRIPT_ENCODING=gbk|utf8|auto forces one reading.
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

// Valid UTF-8 that holds at least one non-ASCII byte.
bool looks_like_utf8_text(std::string_view bytes);

struct SourceText {
  std::string text;   // the source as GBK, or the bytecode as given
  std::string error;  // on failure: "NAME:LINE: ..." in GBK, as Lua names places
  bool ok() const { return error.empty(); }
};

// The chunk to load for the bytes of the script file `gbk_name`. A UTF-8
// byte-order mark is dropped with the conversion. A character GBK lacks, or
// bytes that are not UTF-8 where UTF-8 is forced, give an error naming the
// file and line.
SourceText script_source_as_gbk(std::string_view bytes, std::string_view gbk_name, SourceEncoding encoding);

// For an error message about a global whose name is UTF-8 read as GBK (a
// UTF-8 script loaded as GBK): a line that says so and gives the name as it
// was meant; empty otherwise.
std::string mis_decoded_name_hint(std::string_view message);

}  // namespace vx::script
