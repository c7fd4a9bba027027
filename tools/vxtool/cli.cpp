#include "cli.h"

#include <algorithm>
#include <cstdlib>

#include "platform/files.h"

namespace vxtool {

std::string Args::get(const std::string& name, const std::string& fallback) const {
  auto it = options.find(name);
  return it == options.end() ? fallback : it->second;
}

std::vector<std::string> Args::all(const std::string& name) const {
  std::vector<std::string> values;
  auto [first, last] = options.equal_range(name);
  for (auto it = first; it != last; ++it) values.push_back(it->second);
  return values;
}

std::string Args::need_positional(size_t index, const char* what) const {
  if (index >= positional.size()) throw ToolError(std::string("missing ") + what + " (see --help)");
  return positional[index];
}

std::string Args::need_option(const std::string& name, const char* what) const {
  if (!has(name)) throw ToolError("missing " + name + " " + what);
  return get(name);
}

Args parse_args(int argc, char** argv, const std::vector<std::string>& flags) {
  Args args;
  for (int i = 0; i < argc; ++i) {
    std::string a = argv[i];
    if (a.size() > 1 && a[0] == '-' && a != "-") {
      if (std::find(flags.begin(), flags.end(), a) != flags.end()) {
        args.options.emplace(a, "");
      } else {
        if (i + 1 >= argc) throw ToolError("option " + a + " needs a value");
        args.options.emplace(a, argv[++i]);
      }
    } else {
      args.positional.push_back(a);
    }
  }
  return args;
}

std::vector<fs::path> files_under(const fs::path& dir) {
  if (!fs::is_directory(dir)) throw ToolError("not a folder: " + dir.string());
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), dir));
  std::sort(files.begin(), files.end());
  return files;
}

std::string read_bytes(const fs::path& path) {
  auto data = vx::read_native_file(path.string());
  if (!data) throw ToolError("cannot read " + path.string());
  return *data;
}

void write_bytes(const fs::path& path, const std::string& bytes) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  if (!vx::write_native_file(path.string(), bytes)) throw ToolError("cannot write " + path.string());
}

fs::path find_engine(const Args& args) {
  if (args.has("--engine")) return args.get("--engine");
  if (const char* env = std::getenv("VXENGINE"); env && *env) return env;
  fs::path self = fs::path(vx::executable_path()).parent_path();
  for (fs::path candidate : {self / "vxengine", self / ".." / "src" / "vxengine"})
    if (fs::exists(candidate)) return fs::canonical(candidate);
  throw ToolError("cannot find the vxengine binary; pass --engine PATH");
}

}  // namespace vxtool
