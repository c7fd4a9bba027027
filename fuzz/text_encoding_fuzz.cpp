// libFuzzer target: GBK and UTF-8 both ways, and the reading of script text
// (UTF-8 detection and conversion to GBK). Valid UTF-8 that converts exactly
// to GBK must come back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "textbase/encoding.h"
#include "script/script_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string utf8 = vx::textbase::gbk_to_utf8(bytes);
  if (!vx::textbase::is_valid_utf8(utf8)) __builtin_trap();
  vx::textbase::utf8_to_gbk(bytes);
  if (vx::textbase::is_valid_utf8(bytes)) {
    if (std::optional<std::string> gbk = vx::textbase::utf8_to_gbk_exact(bytes)) {
      if (vx::textbase::gbk_to_utf8(*gbk) != bytes) __builtin_trap();
    }
  }
  vx::textbase::gbk_to_utf32(bytes);
  vx::textbase::whole_gbk_characters(bytes);
  vx::script::looks_like_utf8_text(bytes);
  for (auto encoding : {vx::script::SourceEncoding::kAuto, vx::script::SourceEncoding::kGbk, vx::script::SourceEncoding::kUtf8})
    vx::script::script_source_as_gbk(bytes, "fuzz.lua", encoding);
  vx::script::mis_decoded_name_hint(bytes);
  return 0;
}
