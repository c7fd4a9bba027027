// Text encoding at the platform boundary. Inside the engine every text is a
// GBK (code page 936) byte string; the system speaks UTF-8 and fonts want
// UTF-32. All conversions go through these functions.
#pragma once
#include <string>
#include <string_view>

namespace vx {

// GBK bytes to UTF-8. A byte sequence that is not valid GBK becomes "?".
std::string gbk_to_utf8(std::string_view gbk);

// UTF-8 to GBK. A character that GBK cannot represent (or invalid UTF-8)
// becomes "?".
std::string utf8_to_gbk(std::string_view utf8);

// GBK bytes to UTF-32 code points, invalid sequences as U+003F.
std::u32string gbk_to_utf32(std::string_view gbk);

// Convenience for literals written in UTF-8 in our sources that must reach
// scripts, files or the editor in GBK.
inline std::string gbk(std::string_view utf8) { return utf8_to_gbk(utf8); }

}  // namespace vx
