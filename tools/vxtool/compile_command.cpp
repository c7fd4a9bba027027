// vxtool compile: scripts into the engine's LuaJIT bytecode, the format the
// Windows tools write, so a game made here can ship bytecode that runs on
// either engine.
#include <algorithm>
#include <cstdio>

#include "commands.h"
#include "game_pieces.h"
#include "textbase/encoding.h"

namespace vxtool {
namespace {

bool is_lua(const fs::path& file) { return file.extension() == ".lua"; }

struct Counts {
  size_t compiled = 0;
  size_t copied = 0;
  size_t failed = 0;
};

// Compiles one script; its chunk is named "@" + `name` (a path relative to
// the folder compiled, as `luajit -b` run there names it). A script that
// does not compile is reported and counted, and the others go on.
void compile_file(const fs::path& source, const fs::path& output, const std::string& name,
                  const ScriptOptions& options, Counts& counts) {
  try {
    std::string bytes = script_chunk(source, options, "@" + vx::textbase::utf8_to_gbk(name));
    if (!output.parent_path().empty()) fs::create_directories(output.parent_path());
    write_bytes(output, bytes);
    ++counts.compiled;
  } catch (const ToolError& error) {
    std::fprintf(stderr, "vxtool: %s\n", error.what());
    ++counts.failed;
  }
}

// A folder file by file: scripts compiled, every other file copied, so the
// output is the same game with bytecode for its scripts.
void compile_folder(const fs::path& source, const fs::path& output, const ScriptOptions& options, Counts& counts) {
  for (const fs::path& rel : files_under(source)) {
    if (is_lua(rel)) {
      compile_file(source / rel, output / rel, rel.generic_string(), options, counts);
    } else {
      fs::create_directories((output / rel).parent_path());
      fs::copy_file(source / rel, output / rel, fs::copy_options::overwrite_existing);
      ++counts.copied;
    }
  }
}

// The last name of a path, also for "game/".
fs::path last_name(const fs::path& path) {
  fs::path normal = fs::absolute(path).lexically_normal();
  return normal.has_filename() ? normal.filename() : normal.parent_path().filename();
}

// The output must not be, or lie inside, a source: it would be overwritten
// while it is read.
void check_output(const fs::path& source, const fs::path& output) {
  const fs::path from = fs::weakly_canonical(source);
  const fs::path to = fs::weakly_canonical(output);
  if (to == from) throw ToolError("the output is the source: " + output.string());
  if (fs::is_directory(from)) {
    auto [end, at] = std::mismatch(from.begin(), from.end(), to.begin(), to.end());
    if (end == from.end()) throw ToolError("the output lies inside the source folder: " + output.string());
  }
}

}  // namespace

int compile_command(const Args& args) {
  if (args.positional.empty()) throw ToolError("name the scripts or folders to compile (see vxtool compile --help)");
  const fs::path output = args.need_option("-o", "OUTPUT");
  ScriptOptions options = script_options(args);
  options.compile = true;

  // One source: OUTPUT is its compiled counterpart. Several: OUTPUT is a
  // folder that holds each under its own name.
  const bool one_source = args.positional.size() == 1;
  Counts counts;
  for (const std::string& name : args.positional) {
    const fs::path source(name);
    if (!fs::exists(source)) throw ToolError("no such file or folder: " + name);
    const fs::path target = one_source ? output : output / last_name(source);
    check_output(source, target);
    if (fs::is_directory(source))
      compile_folder(source, target, options, counts);
    else
      compile_file(source, target, source.filename().string(), options, counts);
  }
  std::printf("compiled %zu script%s%s into %s", counts.compiled, counts.compiled == 1 ? "" : "s",
              options.keep_lines ? " with line information" : " (stripped)", output.string().c_str());
  if (counts.copied) std::printf(", copied %zu other file%s", counts.copied, counts.copied == 1 ? "" : "s");
  std::printf("\n");
  if (counts.failed) {
    std::fprintf(stderr, "vxtool: %zu script%s did not compile\n", counts.failed, counts.failed == 1 ? "" : "s");
    return 1;
  }
  return 0;
}

}  // namespace vxtool
