#include "game_pieces.h"

#include <algorithm>

#include "boot/archive.h"
#include "boot/bundle.h"
#include "boot/keys.h"
#include "boot/rc4.h"
#include "platform/encoding.h"

namespace vxtool {
namespace {

std::string encode_chunk(const std::string& bytes, std::string_view key) {
  return vx::is_bytecode(bytes) ? bytes : vx::rc4(bytes, key);
}

bool is_lua(const fs::path& p) { return p.extension() == ".lua"; }

void add_entry(vx::Archive& archive, const std::string& name, const std::string& bytes, const fs::path& from) {
  if (name.find_first_of(std::string("|*\0", 3)) != std::string::npos)
    throw ToolError("entry name may not contain '|', '*' or a zero byte: " + from.string());
  if (!archive.add(vx::utf8_to_gbk(name), bytes)) throw ToolError("two scripts are named " + name);
}

}  // namespace

std::string library_piece(const fs::path& folder) {
  vx::Archive piece;
  std::string display = fs::absolute(folder).lexically_normal().filename().string();
  if (display.empty()) display = fs::absolute(folder).lexically_normal().parent_path().filename().string();
  piece.add_text("Libname_", vx::utf8_to_gbk(display));
  std::string main_chunk;
  bool has_main = false;
  for (const fs::path& rel : files_under(folder)) {
    if (!is_lua(rel) || rel.has_parent_path()) continue;
    std::string bytes = read_bytes(folder / rel);
    if (rel.stem() == "Lib_Main_") {
      main_chunk = bytes;
      has_main = true;
    } else {
      add_entry(piece, rel.stem().string(), encode_chunk(bytes, vx::keys::kLibrary), folder / rel);
    }
  }
  if (has_main) piece.add("Lib_Main_", encode_chunk(main_chunk, vx::keys::kLibrary));
  std::string bytes = piece.save();
  check_piece(bytes, "library " + folder.string());
  return bytes;
}

std::string game_archive(const fs::path& folder) {
  vx::Archive archive;
  for (const fs::path& rel : files_under(folder)) {
    if (!is_lua(rel)) continue;
    std::string name = rel.parent_path().empty() ? rel.stem().string()
                                                 : (rel.parent_path() / rel.stem()).generic_string();
    std::replace(name.begin(), name.end(), '/', '.');
    add_entry(archive, name, encode_chunk(read_bytes(folder / rel), vx::keys::kGame), folder / rel);
  }
  if (!archive.exists("main")) throw ToolError("the game folder has no main.lua: " + folder.string());
  std::string bytes = archive.save();
  check_piece(bytes, "game " + folder.string());
  return bytes;
}

std::vector<fs::path> library_folders(const Args& args) {
  std::vector<fs::path> folders;
  for (const std::string& lib : args.all("--lib")) folders.emplace_back(lib);
  for (const std::string& libs : args.all("--libs")) {
    std::vector<fs::path> sub;
    for (const auto& e : fs::directory_iterator(libs))
      if (e.is_directory()) sub.push_back(e.path());
    std::sort(sub.begin(), sub.end());
    folders.insert(folders.end(), sub.begin(), sub.end());
  }
  return folders;
}

void check_piece(const std::string& piece, const std::string& what) {
  if (piece.find(vx::kPieceSeparator) != std::string::npos)
    throw ToolError(what + " would contain the piece separator \"|_|\" (in a name, a script or its "
                    "encryption); rename or change a script so that it does not");
}

}  // namespace vxtool
