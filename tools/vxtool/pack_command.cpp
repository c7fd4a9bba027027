// pack: a pack file from a folder or a NAME=VALUE list.
#include <set>

#include "format/rc4.h"
#include "cli.h"
#include "commands.h"
#include "pack/pack_file.h"
#include "pack_tool_files.h"
#include "textbase/encoding.h"

namespace vxtool {
namespace {

// Entries (GBK name, bytes) in order: files of a folder, or lines of a list.
std::vector<std::pair<std::string, std::string>> entries_of(const fs::path& source) {
  std::vector<std::pair<std::string, std::string>> entries;
  // A folder gives one entry per file, named by its relative path with "/" separators; any other
  // source is read as a NAME=VALUE list.
  if (fs::is_directory(source)) {
    for (const fs::path& rel : files_under(source))
      entries.emplace_back(vx::textbase::utf8_to_gbk(rel.generic_string()), read_bytes(source / rel));
    return entries;
  }
  const std::vector<std::string> lines = text_lines(read_bytes(source));
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // Blank lines and lines starting with # are skipped; the label lets split_assignment name the
    // file and the 1-based line in its error.
    if (line.empty() || line[0] == '#') continue;
    auto [name, value] = split_assignment(line, (source.string() + " line " + std::to_string(i + 1)).c_str());
    // Both name and value are converted to GBK, so a list's values are stored as text in the
    // engine's encoding.
    entries.emplace_back(vx::textbase::utf8_to_gbk(name), vx::textbase::utf8_to_gbk(value));
  }
  return entries;
}

}  // namespace

int pack_command(const Args& args) {
  fs::path source = args.need_positional(0, "SOURCE");
  const fs::path output = args.need_option("-o", "OUTPUT");
  auto entries = entries_of(source);

  // Every --password and --packed name is checked against the entries before the pack is created,
  // so a wrong name stops the command before any output is written.
  const std::map<std::string, std::string> passwords = entry_passwords(args);
  std::set<std::string> packed;
  for (const std::string& name : args.all("--packed")) packed.insert(vx::textbase::utf8_to_gbk(name));
  std::set<std::string> known;
  for (const auto& e : entries) known.insert(e.first);
  for (const auto& [name, _] : passwords)
    if (!known.count(name)) throw ToolError("--password names no entry: " + vx::textbase::gbk_to_utf8(name));
  for (const std::string& name : packed) {
    if (!known.count(name)) throw ToolError("--packed names no entry: " + vx::textbase::gbk_to_utf8(name));
    if (passwords.count(name)) throw ToolError("entry " + vx::textbase::gbk_to_utf8(name) + " cannot be both packed and password-protected");
  }

  vx::pack::PackFile pack;
  if (!pack.create(vx::textbase::native_name_to_gbk(output.string()))) throw ToolError("cannot write " + output.string());
  for (const auto& [name, bytes] : entries) {
    bool added;
    // A password takes precedence: such an entry is RC4-encrypted and stored without packing, even
    // under --packed-all; only naming it in --packed as well is refused.
    if (auto pw = passwords.find(name); pw != passwords.end())
      added = pack.add_bytes(name, vx::format::rc4(bytes, pw->second));
    else if (args.has("--packed-all") || packed.count(name))
      added = pack.add_packed_bytes(name, bytes);
    else
      added = pack.add_bytes(name, bytes);
    if (!added) throw ToolError("cannot store entry '" + vx::textbase::gbk_to_utf8(name) + "': listed twice, or its name holds | or *");
  }
  pack.save();
  pack.close();
  return 0;
}

}  // namespace vxtool
