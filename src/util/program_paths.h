// The directory and file name that scripts get for the running program.
#pragma once
#include <string>
#include <string_view>

namespace vx::util {

// In debug mode the project directory as given, with "\" turned into "/";
// otherwise the executable's directory with "/" at its end. GBK.
std::string program_directory(bool debug, std::string_view gbk_project_directory,
                              std::string_view native_executable);

// The executable's file name without its directory, GBK.
std::string program_file_name(std::string_view native_executable);

}  // namespace vx::util
