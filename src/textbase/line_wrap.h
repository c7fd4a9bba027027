// Breaking a GBK text into lines that fit a width, for the screens the
// engine draws itself (the error screen, message boxes). Lines end at CR LF,
// LF or CR; a line wider than the width breaks after its last space, or
// between two characters when it has none. Every line keeps at least one
// character, so a character wider than the width stands on a line alone.
// A tab becomes four spaces.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::textbase {

// `char_width` gives the width of one GBK character (one or two bytes).
std::vector<std::string> wrap_gbk_lines(std::string_view gbk_text, int max_width,
                                        const std::function<int(std::string_view)>& char_width);

// Byte length of the GBK character that starts at `at` (1 or 2).
size_t gbk_char_length(std::string_view gbk_text, size_t at);

}  // namespace vx::textbase
