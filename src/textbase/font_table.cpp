#include "textbase/font_table.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace vx::textbase {
namespace {

struct FamilyMapping {
  std::vector<std::string_view> windows_names;
  std::vector<std::string_view> families;
  std::optional<WindowsFontMetrics> metrics;  // the Windows font's own, where known
};

// Vertical metrics of the Windows fonts in design units (units per em,
// ascent, descent, line gap), as their font files give them: a line is
// ascent + descent + line gap high. The legacy GB2312 faces (SimSun,
// NSimSun, SimHei, KaiTi, FangSong, LiSu, YouYuan) fill exactly one em.
constexpr WindowsFontMetrics kOneEmChinese{256, 220, 36, 0};
constexpr WindowsFontMetrics kMicrosoftYaHei{2048, 2167, 536, 0};   // 1.3198 em
constexpr WindowsFontMetrics kArial{2048, 1854, 434, 67};           // 1.1499 em
constexpr WindowsFontMetrics kTimesNewRoman{2048, 1825, 443, 87};   // 1.1499 em
constexpr WindowsFontMetrics kCourierNew{2048, 1705, 615, 0};       // 1.1328 em
constexpr WindowsFontMetrics kTahoma{2048, 2049, 423, 0};           // 1.2070 em
constexpr WindowsFontMetrics kVerdana{2048, 2059, 430, 0};          // 1.2153 em
constexpr WindowsFontMetrics kSegoeUi{2048, 2210, 514, 0};          // 1.3301 em
constexpr WindowsFontMetrics kGeorgia{2048, 1878, 449, 0};          // 1.1362 em

// Free families that stand in for each Windows family: metric-compatible
// Liberation faces for the core Latin fonts, WenQuanYi for the sans-serif
// Chinese faces, AR PL Mingti (a Song face) and Kaiti for the serif ones.
// Where the Windows face draws Latin letters half an em wide (SimSun,
// NSimSun, SimHei) the stand-ins are monospaced faces, so Latin text keeps
// the width the byte-counted layout of games gives it.
const std::vector<FamilyMapping>& mappings() {
  static const std::vector<FamilyMapping> table = {
      {{"黑体", "SimHei"},
       {"SimHei", "WenQuanYi Zen Hei Mono", "WenQuanYi Micro Hei Mono", "WenQuanYi Zen Hei", "Noto Sans CJK SC"},
       kOneEmChinese},
      {{"微软雅黑", "Microsoft YaHei", "Microsoft YaHei UI"},
       {"Microsoft YaHei", "WenQuanYi Micro Hei", "Noto Sans CJK SC", "WenQuanYi Zen Hei"},
       kMicrosoftYaHei},
      {{"宋体", "SimSun"},
       {"SimSun", "AR PL UMing CN", "Noto Serif CJK SC", "WenQuanYi Zen Hei Mono", "WenQuanYi Zen Hei"},
       kOneEmChinese},
      {{"新宋体", "NSimSun"},
       {"NSimSun", "SimSun", "AR PL UMing CN", "Noto Serif CJK SC", "WenQuanYi Zen Hei Mono", "WenQuanYi Zen Hei"},
       kOneEmChinese},
      {{"楷体", "KaiTi", "楷体_GB2312", "KaiTi_GB2312"},
       {"KaiTi", "AR PL UKai CN", "AR PL UMing CN", "WenQuanYi Zen Hei"},
       kOneEmChinese},
      {{"华文楷体", "STKaiti"}, {"STKaiti", "AR PL UKai CN", "AR PL UMing CN", "WenQuanYi Zen Hei"}, {}},
      {{"仿宋", "FangSong", "仿宋_GB2312", "FangSong_GB2312"},
       {"FangSong", "AR PL UMing CN", "Noto Serif CJK SC", "WenQuanYi Zen Hei"},
       kOneEmChinese},
      {{"华文仿宋", "STFangsong"}, {"STFangsong", "AR PL UMing CN", "Noto Serif CJK SC", "WenQuanYi Zen Hei"}, {}},
      {{"隶书", "LiSu"}, {"LiSu", "AR PL UKai CN", "AR PL UMing CN", "WenQuanYi Zen Hei"}, kOneEmChinese},
      {{"华文隶书", "STLiti"}, {"STLiti", "AR PL UKai CN", "AR PL UMing CN", "WenQuanYi Zen Hei"}, {}},
      {{"幼圆", "YouYuan"}, {"YouYuan", "WenQuanYi Micro Hei", "WenQuanYi Zen Hei"}, kOneEmChinese},
      {{"华文细黑", "STXihei"}, {"STXihei", "WenQuanYi Micro Hei", "WenQuanYi Zen Hei"}, {}},
      {{"华文宋体", "STSong", "华文中宋", "STZhongsong"}, {"STSong", "AR PL UMing CN", "WenQuanYi Zen Hei"}, {}},
      {{"Arial"}, {"Arial", "Liberation Sans", "DejaVu Sans"}, kArial},
      {{"Arial Narrow"}, {"Arial Narrow", "Liberation Sans Narrow", "Liberation Sans"}, {}},
      {{"Tahoma"}, {"Tahoma", "DejaVu Sans", "Liberation Sans"}, kTahoma},
      {{"Verdana"}, {"Verdana", "DejaVu Sans", "Liberation Sans"}, kVerdana},
      {{"Segoe UI"}, {"Segoe UI", "DejaVu Sans", "Liberation Sans"}, kSegoeUi},
      {{"Microsoft Sans Serif", "MS Sans Serif"}, {"Microsoft Sans Serif", "Liberation Sans", "DejaVu Sans"}, {}},
      {{"Comic Sans MS"}, {"Comic Sans MS", "DejaVu Sans", "Liberation Sans"}, {}},
      {{"Impact"}, {"Impact", "DejaVu Sans Condensed", "Liberation Sans Narrow"}, {}},
      {{"Times New Roman"}, {"Times New Roman", "Liberation Serif", "DejaVu Serif"}, kTimesNewRoman},
      {{"Georgia"}, {"Georgia", "DejaVu Serif", "Liberation Serif"}, kGeorgia},
      {{"Courier New"}, {"Courier New", "Liberation Mono", "DejaVu Sans Mono"}, kCourierNew},
      {{"Consolas", "Lucida Console"}, {"Consolas", "DejaVu Sans Mono", "Liberation Mono"}, {}},
  };
  return table;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool same_name(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

const FamilyMapping* find_mapping(std::string_view utf8_name) {
  std::string_view name = trim(utf8_name);
  for (const FamilyMapping& m : mappings()) {
    for (std::string_view windows_name : m.windows_names) {
      if (same_name(name, windows_name)) return &m;
    }
  }
  return nullptr;
}

}  // namespace

std::vector<std::string> font_family_candidates(std::string_view utf8_name) {
  if (const FamilyMapping* m = find_mapping(utf8_name)) return {m->families.begin(), m->families.end()};
  return {std::string(trim(utf8_name))};
}

std::optional<WindowsFontMetrics> windows_font_metrics(std::string_view utf8_name) {
  const FamilyMapping* m = find_mapping(utf8_name);
  return m ? m->metrics : std::nullopt;
}

bool is_windows_family(std::string_view family) {
  for (const FamilyMapping& m : mappings()) {
    for (std::string_view windows_name : m.windows_names) {
      if (same_name(family, windows_name)) return true;
    }
  }
  return false;
}

const std::vector<std::string>& cjk_fallback_families() {
  static const std::vector<std::string> families = {
      "WenQuanYi Zen Hei", "WenQuanYi Micro Hei", "Noto Sans CJK SC", "Source Han Sans SC",
      "AR PL UMing CN", "Droid Sans Fallback"};
  return families;
}

}  // namespace vx::textbase
