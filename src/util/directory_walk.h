// Listing files by a find-first pattern, as games list their folders: the
// argument followed directly by "*.*". Everything up to the argument's last
// separator ("/" or "\") is the directory; the rest, with "*.*", is matched
// against the names in it. So "saves/" lists the folder "saves", while
// "saves" lists the files of the current directory whose names start with
// "saves".
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vx::util {

// Find-first name matching: "*" takes any run of characters, "?" one
// character, letters match either case, and a "." followed only by "*" to the
// end of the pattern also matches the end of a name (so "*.*" takes names
// without a dot too). Pattern and name are GBK.
bool pattern_matches(std::string_view pattern, std::string_view name);

// The GBK names of the files (not directories) that `gbk_argument` + "*.*"
// finds, sorted by name the way Windows' own file system orders them
// (letters without regard to case). Empty when the directory is missing.
std::vector<std::string> walk_directory(std::string_view gbk_argument);

}  // namespace vx::util
