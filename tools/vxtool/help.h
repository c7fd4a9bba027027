// --help for one command: prints the text and tells the caller to stop.
#pragma once
#include <cstdio>
#include <cstring>

// The --encoding paragraph of the commands that read scripts.
#define VXTOOL_ENCODING_HELP                                                                   \
  "Scripts saved as UTF-8 (valid UTF-8 with non-ASCII characters) are converted to GBK,\n"     \
  "as the engine runs them; GBK scripts and bytecode stay as they are. --encoding\n"           \
  "gbk|utf8|auto (default: $VX_SCRIPT_ENCODING, else auto) forces one reading.\n"

namespace vxtool {

inline bool wants_help(int argc, char** argv, const char* text) {
  for (int i = 0; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      std::fputs(text, stdout);
      return true;
    }
  }
  return false;
}

}  // namespace vxtool
