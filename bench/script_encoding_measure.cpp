// How often the encoding call on script files goes wrong, measured on real
// text. Each file named is UTF-8 text (translations, scripts); every
// non-empty line of it is tried as a small script (`s = "LINE"`) both as it
// is and converted to GBK (lines holding characters GBK lacks are left out
// of the GBK side), and so is each whole file. Prints how many UTF-8 scripts
// were taken for GBK (then loaded unconverted) and how many GBK scripts were
// taken for UTF-8 (which would corrupt them).
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "textbase/encoding.h"
#include "script/script_source.h"

namespace {

struct Count {
  size_t utf8 = 0, utf8_missed = 0, gbk = 0, gbk_misread = 0;
  void add(const std::string& utf8_text) {
    if (!vx::script::looks_like_utf8_text(utf8_text) && vx::textbase::valid_utf8_prefix(utf8_text) == utf8_text.size()) {
      bool non_ascii = false;
      for (char c : utf8_text) non_ascii = non_ascii || static_cast<unsigned char>(c) >= 0x80;
      if (!non_ascii) return;
      ++utf8_missed;
    }
    ++utf8;
    if (std::optional<std::string> gbk_text = vx::textbase::utf8_to_gbk_exact(utf8_text)) {
      ++gbk;
      if (vx::script::looks_like_utf8_text(*gbk_text)) ++gbk_misread;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  Count lines, files;
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string text = whole.str();
    if (vx::textbase::valid_utf8_prefix(text) != text.size()) continue;
    files.add("-- " + text + "\n");
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
      if (!line.empty()) lines.add("s = \"" + line + "\"\n");
    }
  }
  std::printf("lines: %zu UTF-8 with non-ASCII, %zu taken for GBK; %zu as GBK, %zu taken for UTF-8\n", lines.utf8,
              lines.utf8_missed, lines.gbk, lines.gbk_misread);
  std::printf("files: %zu UTF-8 with non-ASCII, %zu taken for GBK; %zu as GBK, %zu taken for UTF-8\n", files.utf8,
              files.utf8_missed, files.gbk, files.gbk_misread);
}
