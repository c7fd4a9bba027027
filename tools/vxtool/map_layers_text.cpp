/*
 * Converts between a map's layers and the line-based text described in map_layers_text.h. Parsing
 * strips # comments, splits each line on whitespace and decides by word count: "layers N", a lone
 * "layer" that opens a new layer, or three or four words forming a sprite of the latest layer.
 * Formatting writes the same forms back, leaving out the count line when the count is negative and
 * the flags when neither is set.
 */
#include "map_layers_text.h"

#include <sstream>

#include "format/number_text.h"
#include "cli.h"

namespace vxtool {
namespace {

// A word counts only when stod consumes all of it, so "3x" fails with the line number; stod's own
// exceptions are turned into the same error.
double parse_number(const std::string& word, int line) {
  size_t used = 0;
  double value = 0;
  try {
    value = std::stod(word, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != word.size()) throw ToolError("layers line " + std::to_string(line) + ": '" + word + "' is not a number");
  return value;
}

}  // namespace

MapLayers parse_map_layers(const std::string& text) {
  MapLayers result;
  const std::vector<std::string> lines = text_lines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    const int line = static_cast<int>(i + 1);
    std::string raw = lines[i];
    if (size_t hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
    std::istringstream words(raw);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    if (w[0] == "layers" && w.size() == 2) {
      // The count is truncated toward zero, e.g. "layers 2.7" gives 2.
      result.layer_count = static_cast<int64_t>(parse_number(w[1], line));
    } else if (w[0] == "layer" && w.size() == 1) {
      result.layers.emplace_back();
    } else if (w.size() == 3 || w.size() == 4) {
      if (result.layers.empty()) throw ToolError("layers line " + std::to_string(line) + ": a sprite before the first 'layer'");
      // Both flags start false, and only a fourth word can set them.
      vx::pack::MapSprite s{parse_number(w[0], line), parse_number(w[1], line), false, false, parse_number(w[2], line)};
      if (w.size() == 4) {
        // The flag word may hold only w and h, in any order or repetition, e.g. "hw" or "ww".
        if (w[3].find_first_not_of("wh") != std::string::npos)
          throw ToolError("layers line " + std::to_string(line) + ": flags are w and h, got '" + w[3] + "'");
        s.w = w[3].find('w') != std::string::npos;
        s.h = w[3].find('h') != std::string::npos;
      }
      result.layers.back().push_back(s);
    } else {
      throw ToolError("layers line " + std::to_string(line) + ": expected 'layers N', 'layer' or 'X Y UI [wh]'");
    }
  }
  return result;
}

std::string format_map_layers(const MapLayers& layers) {
  std::string out;
  // A negative count writes no layers line, so parsing gets the default -1 back.
  if (layers.layer_count >= 0) out += "layers " + std::to_string(layers.layer_count) + "\n";
  for (const auto& layer : layers.layers) {
    out += "layer\n";
    for (const vx::pack::MapSprite& s : layer) {
      out += vx::format::number_to_text(s.x) + " " + vx::format::number_to_text(s.y) + " " + vx::format::number_to_text(s.ui);
      if (s.w || s.h) out += std::string(" ") + (s.w ? "w" : "") + (s.h ? "h" : "");
      out += "\n";
    }
  }
  return out;
}

}  // namespace vxtool
