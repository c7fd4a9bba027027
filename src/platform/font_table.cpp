/*
 * Maps a font family name, as a game gives it, to an ordered list of family names to try, and
 * holds a fixed list of families that draw Chinese. A static table pairs groups of Windows
 * spellings with one candidate list each. A lookup trims the name, compares it with every spelling
 * in table order without regard to ASCII case, and returns the candidates of the first group that
 * matches. A name found in no group comes back alone, trimmed.
 */
#include "platform/font_table.h"

#include <algorithm>
#include <cctype>

namespace vx {
namespace {

struct FamilyMapping {
  std::vector<std::string_view> windows_names;
  std::vector<std::string_view> families;
};

// Free families that stand in for each Windows family: metric-compatible
// Liberation faces for the core Latin fonts, WenQuanYi for the sans-serif
// Chinese faces, AR PL Mingti (a Song face) and Kaiti for the serif ones.
const std::vector<FamilyMapping>& mappings() {
  // Built on the first call only; C++ makes that first initialisation thread-safe, and later calls
  // share the same table.
  static const std::vector<FamilyMapping> table = {
      {{"黑体", "SimHei"}, {"SimHei", "WenQuanYi Zen Hei", "WenQuanYi Micro Hei", "Noto Sans CJK SC"}},
      {{"微软雅黑", "Microsoft YaHei", "Microsoft YaHei UI"},
       {"Microsoft YaHei", "WenQuanYi Micro Hei", "Noto Sans CJK SC", "WenQuanYi Zen Hei"}},
      {{"宋体", "SimSun"}, {"SimSun", "AR PL UMing CN", "Noto Serif CJK SC", "WenQuanYi Zen Hei"}},
      {{"新宋体", "NSimSun"}, {"NSimSun", "SimSun", "AR PL UMing CN", "Noto Serif CJK SC", "WenQuanYi Zen Hei"}},
      {{"楷体", "KaiTi", "楷体_GB2312", "KaiTi_GB2312", "华文楷体", "STKaiti"},
       {"KaiTi", "AR PL UKai CN", "AR PL UMing CN", "WenQuanYi Zen Hei"}},
      {{"仿宋", "FangSong", "仿宋_GB2312", "FangSong_GB2312", "华文仿宋", "STFangsong"},
       {"FangSong", "AR PL UMing CN", "Noto Serif CJK SC", "WenQuanYi Zen Hei"}},
      {{"隶书", "LiSu", "华文隶书", "STLiti"}, {"LiSu", "AR PL UKai CN", "AR PL UMing CN", "WenQuanYi Zen Hei"}},
      {{"幼圆", "YouYuan", "华文细黑", "STXihei"}, {"YouYuan", "WenQuanYi Micro Hei", "WenQuanYi Zen Hei"}},
      {{"华文宋体", "STSong", "华文中宋", "STZhongsong"}, {"STSong", "AR PL UMing CN", "WenQuanYi Zen Hei"}},
      {{"Arial"}, {"Arial", "Liberation Sans", "DejaVu Sans"}},
      {{"Arial Narrow"}, {"Arial Narrow", "Liberation Sans Narrow", "Liberation Sans"}},
      {{"Tahoma"}, {"Tahoma", "DejaVu Sans", "Liberation Sans"}},
      {{"Verdana"}, {"Verdana", "DejaVu Sans", "Liberation Sans"}},
      {{"Segoe UI"}, {"Segoe UI", "DejaVu Sans", "Liberation Sans"}},
      {{"Microsoft Sans Serif", "MS Sans Serif"}, {"Microsoft Sans Serif", "Liberation Sans", "DejaVu Sans"}},
      {{"Comic Sans MS"}, {"Comic Sans MS", "DejaVu Sans", "Liberation Sans"}},
      {{"Impact"}, {"Impact", "DejaVu Sans Condensed", "Liberation Sans Narrow"}},
      {{"Times New Roman"}, {"Times New Roman", "Liberation Serif", "DejaVu Serif"}},
      {{"Georgia"}, {"Georgia", "DejaVu Serif", "Liberation Serif"}},
      {{"Courier New"}, {"Courier New", "Liberation Mono", "DejaVu Sans Mono"}},
      {{"Consolas", "Lucida Console"}, {"Consolas", "DejaVu Sans Mono", "Liberation Mono"}},
  };
  return table;
}

// Only spaces and tabs are stripped, so a name ending in a newline or another blank matches no
// row.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Unequal lengths compare false. Bytes of UTF-8 Chinese names are not ASCII letters, so in the C
// locale they must match exactly.
bool same_name(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

// For example, "  arial " trims to "arial", matches "Arial" and gives {"Arial", "Liberation Sans",
// "DejaVu Sans"}.
std::vector<std::string> font_family_candidates(std::string_view utf8_name) {
  std::string_view name = trim(utf8_name);
  for (const FamilyMapping& m : mappings()) {
    for (std::string_view windows_name : m.windows_names) {
      if (same_name(name, windows_name)) return {m.families.begin(), m.families.end()};
    }
  }
  // For example, " Foo " gives {"Foo"}.
  return {std::string(name)};
}

const std::vector<std::string>& cjk_fallback_families() {
  static const std::vector<std::string> families = {
      "WenQuanYi Zen Hei", "WenQuanYi Micro Hei", "Noto Sans CJK SC", "Source Han Sans SC",
      "AR PL UMing CN", "Droid Sans Fallback"};
  return families;
}

}  // namespace vx
