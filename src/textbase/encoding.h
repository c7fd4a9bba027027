// Text encoding at the platform boundary. Inside the engine every text is a
// GBK (code page 936) byte string; the system speaks UTF-8 and fonts want
// UTF-32. All conversions go through these functions.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vx::textbase {

// GBK bytes to UTF-8. A byte sequence that is not valid GBK becomes "?".
std::string gbk_to_utf8(std::string_view gbk);

// UTF-8 to GBK. A character that GBK cannot represent (or invalid UTF-8)
// becomes "?".
std::string utf8_to_gbk(std::string_view utf8);

// How many leading bytes of `bytes` are well-formed UTF-8 (no overlong
// forms, surrogates or code points above U+10FFFF), and whether all are.
size_t valid_utf8_prefix(std::string_view bytes);
inline bool is_valid_utf8(std::string_view bytes) { return valid_utf8_prefix(bytes) == bytes.size(); }

// UTF-8 to GBK without replacement: the converted text, or nothing when a
// character has no GBK form or the input is not UTF-8; then `bad_offset`
// (when given) receives the byte offset of the first such character.
std::optional<std::string> utf8_to_gbk_exact(std::string_view utf8, size_t* bad_offset = nullptr);

// The code point of the UTF-8 sequence at the start of `utf8` (U+FFFD when
// it is not one).
char32_t first_code_point(std::string_view utf8);

// GBK text to the character set `charset` names (an iconv name such as
// "UTF-8"); characters it lacks become "?".
std::string gbk_to_charset(std::string_view gbk, const std::string& charset);

// File names, reversibly. Unlike text, a name must name the same file after
// any round trip, so bytes that do not convert are never replaced:
// - GBK to native: valid GBK characters become UTF-8; every other byte
//   passes unchanged (so "\x81.lua" and "\xFF.lua" stay two names).
// - native to GBK: characters that GBK holds (and that convert back to the
//   same bytes) become GBK; every other byte of the name (invalid UTF-8 such
//   as a Latin-1 name, or a character GBK lacks) becomes a two-byte escape
//   from GBK's user-defined area (F8A1..F9E0), which the first direction
//   turns back into that byte.
std::string gbk_to_native_name(std::string_view gbk);
std::string native_name_to_gbk(std::string_view native);

// How many leading bytes of `gbk` form whole characters: a lead byte at the
// end (whose second byte is still to come) is left out.
size_t whole_gbk_characters(std::string_view gbk);

// GBK bytes to UTF-32 code points, invalid sequences as U+003F.
std::u32string gbk_to_utf32(std::string_view gbk);

// Convenience for literals written in UTF-8 in our sources that must reach
// scripts, files or the editor in GBK.
inline std::string gbk(std::string_view utf8) { return utf8_to_gbk(utf8); }

}  // namespace vx::textbase
