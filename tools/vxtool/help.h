// --help for one command: prints the text and tells the caller to stop.
#pragma once
#include <cstdio>
#include <cstring>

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
