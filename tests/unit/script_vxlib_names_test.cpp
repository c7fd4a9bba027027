// The names of vxlib's globals: the list stays in step with the library's
// files, and an error about one of them gets the line that names the library.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "textbase/encoding.h"
#include "script/vxlib_names.h"

using vx::textbase::gbk;

namespace {

// Globals a library file defines at its top level: "function NAME" and
// "NAME =" at the start of a line.
std::set<std::string> globals_defined_in(const std::filesystem::path& folder) {
  std::set<std::string> names;
  const std::regex definition(R"(^(?:function\s+([^\s.:(]+)|([^\s.:(=\-]+)\s*=))");
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream file(entry.path());
    for (std::string line; std::getline(file, line);) {
      std::smatch m;
      if (std::regex_search(line, m, definition)) names.insert(m[1].matched ? m[1].str() : m[2].str());
    }
  }
  return names;
}

TEST(VxlibNames, ListMatchesTheLibrary) {
  std::set<std::string> listed;
  for (std::string_view name : vx::script::vxlib_globals()) listed.emplace(name);
  EXPECT_EQ(listed, globals_defined_in(VX_VXLIB_SOURCES));
}

TEST(VxlibNames, HintOnlyForTheLibrarysGlobals) {
  struct Case {
    const char* message;
    bool hinted;
  } cases[] = {
      {"main.lua:3: attempt to index global '键' (a nil value)", true},
      {"main.lua:3: 尝试调用全局 '画图' (为空值)", true},
      {"main.lua:3: attempt to call global '画图区域' (a nil value)", true},
      {"main.lua:3: attempt to index global '键盘' (a nil value)", false},
      {"main.lua:3: attempt to index local '键' (a nil value)", false},
      {"main.lua:3: attempt to index global '键", false},
  };
  for (const Case& c : cases) {
    const std::string hint = vx::script::vxlib_name_hint(gbk(c.message));
    EXPECT_EQ(!hint.empty(), c.hinted) << c.message;
    if (c.hinted) EXPECT_NE(hint.find(gbk("--lib build/src/vxlib")), std::string::npos);
  }
}

}  // namespace
