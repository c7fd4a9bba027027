/*
 * Builds the encrypted script archives the engine loads. game_archive turns every .lua file under
 * a game folder into a named chunk. library_piece does the same for a library folder's top-level
 * scripts, and library_file joins several such pieces and compresses them. Each script passes
 * through script_chunk, which converts its text to GBK and, depending on the ScriptOptions from
 * script_options, compiles it to bytecode. assemble encrypts the chunks, saves the archive and,
 * until the archive bytes hold no piece separator, retries with one more leading blank on a source
 * chunk.
 */
#include "game_pieces.h"

#include <algorithm>
#include <cstdio>

#include "format/archive.h"
#include "boot/bundle.h"
#include "format/compressed_block.h"
#include "format/keys.h"
#include "format/rc4.h"
#include "textbase/encoding.h"
#include "script/bytecode.h"

namespace vxtool {
namespace {

// One entry of a piece before encryption. Source chunks may be given leading
// blanks: that changes nothing for Lua (line numbers included) but shifts
// the text against the keystream, which is how a piece is kept free of the
// separator "|_|" that its encryption would otherwise contain by chance.
struct Chunk {
  std::string name;  // GBK
  std::string bytes;
  bool encrypted = true;  // false for plain-text entries such as Libname_
  int padding = 0;

  // Bytecode is stored as it is and plain entries are not encrypted, so only encrypted source text
  // can take padding.
  bool can_pad() const { return encrypted && !vx::boot::is_bytecode(bytes); }
  std::string stored(std::string_view key) const {
    if (!encrypted || vx::boot::is_bytecode(bytes)) return bytes;
    // Each blank moves the text one byte along the RC4 keystream, so every encrypted byte of the
    // chunk changes.
    return vx::format::rc4(std::string(static_cast<size_t>(padding), ' ') + bytes, key);
  }
};

bool is_lua(const fs::path& p) { return p.extension() == ".lua"; }

void check_name(const std::string& name, const fs::path& from) {
  // The length 3 is given because the literal would otherwise end at its zero byte, leaving only
  // '|' and '*'.
  if (name.find_first_of(std::string("|*\0", 3)) != std::string::npos)
    throw ToolError("entry name may not contain '|', '*' or a zero byte: " + from.string());
}

// Builds the archive of `chunks`, padding source chunks until no "|_|" is left.
std::string assemble(std::vector<Chunk>& chunks, std::string_view key, const std::string& what) {
  // No chunk gets more than 256 blanks; after that it is no longer a candidate for padding.
  constexpr int kMaxPadding = 256;
  for (;;) {
    vx::format::Archive archive;
    std::vector<size_t> ends;
    // ends[i] is the total of the stored sizes of chunks 0 to i, which maps a byte position to a
    // chunk below.
    size_t end = 0;
    for (const Chunk& c : chunks) {
      std::string stored = c.stored(key);
      end += stored.size();
      ends.push_back(end);
      if (!archive.add(c.name, stored)) throw ToolError(what + ": two entries are named " + vx::textbase::gbk_to_utf8(c.name));
    }
    std::string bytes = archive.save();
    size_t at = bytes.find(vx::boot::kPieceSeparator);
    if (at == std::string::npos) return bytes;

    // Pad the chunk holding the occurrence's last byte, else the one holding its first.
    Chunk* fix = nullptr;
    // The separator's last byte is at at+2. upper_bound finds the first chunk whose end lies
    // beyond the position: with ends {10, 25} and at 9, chunk 1 is tried first, for position 11,
    // then chunk 0, for position 9.
    for (size_t pos : {at + 2, at}) {
      auto it = std::upper_bound(ends.begin(), ends.end(), pos);
      if (it == ends.end()) continue;
      Chunk& c = chunks[static_cast<size_t>(it - ends.begin())];
      if (c.can_pad() && c.padding < kMaxPadding) {
        fix = &c;
        break;
      }
    }
    // This fails when neither chunk can be padded: it is bytecode or a plain entry, or it already
    // has 256 blanks.
    if (!fix)
      throw ToolError(what + " would contain the piece separator \"|_|\" (in a name, a text entry or bytecode); "
                      "rename the entry or change the script so that it does not");
    // The whole archive is rebuilt and searched again after each added blank.
    ++fix->padding;
  }
}

}  // namespace

ScriptOptions script_options(const Args& args) {
  ScriptOptions options;
  // The default comes from source_encoding_setting; --encoding overrides it and must parse.
  options.encoding = vx::script::source_encoding_setting();
  if (args.has("--encoding")) {
    std::optional<vx::script::SourceEncoding> encoding = vx::script::parse_source_encoding(args.get("--encoding"));
    if (!encoding) throw ToolError("--encoding takes gbk, utf8 or auto, not '" + args.get("--encoding") + "'");
    options.encoding = *encoding;
  }
  options.compile = args.has("--bytecode");
  options.keep_lines = args.has("-g");
  return options;
}

std::string script_chunk(const fs::path& file, const ScriptOptions& options, const std::string& chunk_name) {
  vx::script::SourceText source =
      vx::script::script_source_as_gbk(read_bytes(file), vx::textbase::utf8_to_gbk(file.string()), options.encoding);
  if (!source.ok()) throw ToolError(vx::textbase::gbk_to_utf8(source.error));
  // A warning is printed and the chunk is still used.
  if (!source.warning.empty()) std::fprintf(stderr, "vxtool: %s\n", vx::textbase::gbk_to_utf8(source.warning).c_str());
  if (!options.compile) return source.text;
  // Without -g, line information is stripped.
  vx::script::CompiledChunk compiled = vx::script::compile_chunk(source.text, chunk_name, !options.keep_lines);
  if (!compiled.ok()) throw ToolError(file.string() + ": " + vx::textbase::gbk_to_utf8(compiled.error));
  return compiled.bytes;
}

std::string library_piece(const fs::path& folder, const ScriptOptions& options) {
  // For "libs/ui/" the normal path has an empty filename, so the parent's name, "ui", is used.
  std::string display = fs::absolute(folder).lexically_normal().filename().string();
  if (display.empty()) display = fs::absolute(folder).lexically_normal().parent_path().filename().string();
  const std::string library_name = vx::textbase::utf8_to_gbk(display);
  const std::string prefix = vx::boot::library_chunk_prefix(library_name);
  // Libname_ comes first and is stored unencrypted; it holds the library's GBK name.
  std::vector<Chunk> chunks{{"Libname_", library_name, false}};
  std::string main_chunk;
  bool has_main = false;
  for (const fs::path& rel : files_under(folder)) {
    // Only .lua files directly in the library folder are used; scripts in subfolders are ignored.
    if (!is_lua(rel) || rel.has_parent_path()) continue;
    const std::string name = vx::textbase::utf8_to_gbk(rel.stem().string());
    std::string bytes = script_chunk(folder / rel, options, prefix + name);
    // Lib_Main_ skips the name check and is held back so it can be added last.
    if (rel.stem() == "Lib_Main_") {
      main_chunk = bytes;
      has_main = true;
    } else {
      check_name(rel.stem().string(), folder / rel);
      chunks.push_back({name, bytes});
    }
  }
  // The main chunk comes last so that it can use every class file of the library.
  if (has_main) chunks.push_back({"Lib_Main_", main_chunk});
  return assemble(chunks, vx::format::keys::kLibrary, "library " + folder.string());
}

std::string library_file(const std::vector<fs::path>& folders, const ScriptOptions& options) {
  std::vector<std::string> pieces;
  for (const fs::path& folder : folders) pieces.push_back(library_piece(folder, options));
  // The pieces are joined first and then compressed as one block.
  return vx::format::compress(vx::boot::join_pieces(pieces));
}

std::string game_archive(const fs::path& folder, const ScriptOptions& options) {
  std::vector<Chunk> chunks;
  bool has_main = false;
  for (const fs::path& rel : files_under(folder)) {
    if (!is_lua(rel)) continue;
    // "ui/button.lua" becomes "ui.button" and "main.lua" becomes "main"; only a top-level main.lua
    // satisfies the check below.
    std::string name = rel.parent_path().empty() ? rel.stem().string()
                                                 : (rel.parent_path() / rel.stem()).generic_string();
    std::replace(name.begin(), name.end(), '/', '.');
    check_name(name, folder / rel);
    has_main = has_main || name == "main";
    const std::string gbk_name = vx::textbase::utf8_to_gbk(name);
    chunks.push_back({gbk_name, script_chunk(folder / rel, options, gbk_name)});
  }
  if (!has_main) throw ToolError("the game folder has no main.lua: " + folder.string());
  return assemble(chunks, vx::format::keys::kGame, "game " + folder.string());
}

std::vector<fs::path> asset_files(const fs::path& folder) {
  std::vector<fs::path> assets;
  for (const fs::path& rel : files_under(folder))
    if (!is_lua(rel)) assets.push_back(rel);
  return assets;
}

std::vector<fs::path> library_folders(const Args& args) {
  std::vector<fs::path> folders;
  // The --lib folders come first, in the order given and unchecked here, followed by each --libs
  // folder's subfolders sorted by path.
  for (const std::string& lib : args.all("--lib")) folders.emplace_back(lib);
  for (const std::string& libs : args.all("--libs")) {
    if (!fs::is_directory(libs)) throw ToolError("not a folder: " + libs);
    std::vector<fs::path> sub;
    for (const auto& e : fs::directory_iterator(libs))
      if (e.is_directory()) sub.push_back(e.path());
    std::sort(sub.begin(), sub.end());
    folders.insert(folders.end(), sub.begin(), sub.end());
  }
  return folders;
}

}  // namespace vxtool
