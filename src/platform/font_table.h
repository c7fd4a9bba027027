// The Windows font family names that games ask for, mapped to the families
// installed on this system. Games name fonts as Windows knows them ("黑体",
// "SimSun", "Arial"); each name maps to an ordered list of fontconfig family
// names, the Windows one first so that an installed original wins.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// Family names to try, in order, for a Windows family name given in UTF-8.
// ASCII letters compare without regard to case and surrounding blanks are
// ignored. An unknown name gives just itself.
std::vector<std::string> font_family_candidates(std::string_view utf8_name);

// Families that draw Chinese, in order of preference: the fallback for
// unknown names and for characters the chosen face lacks.
const std::vector<std::string>& cjk_fallback_families();

}  // namespace vx
