#include "util/program_paths.h"

#include "textbase/encoding.h"
#include "util/gbk_chars.h"

namespace vx::util {

std::string program_directory(bool debug, std::string_view gbk_project_directory,
                              std::string_view native_executable) {
  if (debug) {
    // Only separators change: a "\" byte that is the second byte of a GBK
    // character belongs to that character.
    std::string directory(gbk_project_directory);
    for (size_t i = 0; i < directory.size(); i += gbk_chars::char_length(directory, i))
      if (directory[i] == '\\') directory[i] = '/';
    return directory;
  }
  size_t slash = native_executable.rfind('/');
  std::string_view directory = slash == std::string_view::npos ? "" : native_executable.substr(0, slash);
  return textbase::native_name_to_gbk(directory) + "/";
}

std::string program_file_name(std::string_view native_executable) {
  size_t slash = native_executable.rfind('/');
  return textbase::native_name_to_gbk(slash == std::string_view::npos ? native_executable : native_executable.substr(slash + 1));
}

}  // namespace vx::util
