// The Windows font family names that games ask for, mapped to the families
// installed on this system. Games name fonts as Windows knows them ("黑体",
// "SimSun", "Arial"); each name maps to an ordered list of fontconfig family
// names, the Windows one first so that an installed original wins.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::textbase {

// A Windows font's vertical metrics in design units. Its line spacing, the
// font height GDI+ reports, is (ascent + descent + line gap) / units per em
// of the em size; its baseline lies one ascent below the top of a line.
struct WindowsFontMetrics {
  int32_t units_per_em = 0;
  int32_t ascent = 0;
  int32_t descent = 0;
  int32_t line_gap = 0;

  float line_spacing(float em_pixels) const {
    return em_pixels * static_cast<float>(ascent + descent + line_gap) / static_cast<float>(units_per_em);
  }
  float ascent_pixels(float em_pixels) const {
    return em_pixels * static_cast<float>(ascent) / static_cast<float>(units_per_em);
  }
};

// Family names to try, in order, for a Windows family name given in UTF-8.
// ASCII letters compare without regard to case and surrounding blanks are
// ignored. An unknown name gives just itself.
std::vector<std::string> font_family_candidates(std::string_view utf8_name);

// The metrics of the Windows font behind a Windows family name (UTF-8), so a
// stand-in face lays text out in the lines the Windows font gives it;
// nullopt for names whose Windows metrics are not known.
std::optional<WindowsFontMetrics> windows_font_metrics(std::string_view utf8_name);

// Whether a family name is one of the Windows families of the table (an
// installed original, which keeps its own metrics).
bool is_windows_family(std::string_view family);

// Families that draw Chinese, in order of preference: the fallback for
// unknown names and for characters the chosen face lacks.
const std::vector<std::string>& cjk_fallback_families();

}  // namespace vx::textbase
