/*
 * Warns when a game's scripts use vxlib globals that nothing defines. It reads every .lua file
 * under the game and library folders and searches each name from vxlib_globals in both its UTF-8
 * and GBK byte forms. A name counts as missing when the game uses it but neither the game nor any
 * library defines it at the start of a line. The search is plain text matching, not Lua parsing,
 * so names inside comments or strings count too.
 */
#include "vxlib_check.h"

#include <cctype>
#include <cstdio>
#include <set>
#include <string>

#include "textbase/encoding.h"
#include "script/vxlib_names.h"

namespace vxtool {
namespace {

// Bytes from 0x80 up count as name bytes, so a multibyte name directly after another multibyte
// character is treated as part of a longer name.
bool name_byte(unsigned char c) { return c >= 0x80 || c == '_' || std::isalnum(c); }

// Every .lua file under `folder` as text (UTF-8 and GBK files alike: the
// names are searched in both forms).
std::vector<std::string> scripts_in(const fs::path& folder) {
  std::vector<std::string> texts;
  std::error_code ec;
  // With an error_code, the walk stops quietly at the first error, so a missing or unreadable
  // folder yields fewer or no texts instead of throwing.
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file() && it->path().extension() == ".lua") texts.push_back(read_bytes(it->path()));
  }
  return texts;
}

// Whether `text` uses `name` as a global: the whole name, then ".", ":",
// "(" or "[".
bool uses(const std::string& text, const std::string& name) {
  for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    const size_t end = at + name.size();
    // A name byte just before the match means it is the tail of a longer name, as when NAME
    // appears inside "myNAME", so that match is skipped.
    if (at > 0 && name_byte(static_cast<unsigned char>(text[at - 1]))) continue;
    // Only the byte right after the name decides; "NAME " followed by a space, or the name at the
    // very end of the text, is not a use.
    if (end < text.size() && std::string_view(".:([").find(text[end]) != std::string_view::npos) return true;
  }
  return false;
}

// Whether `text` defines `name` at the start of a line ("function NAME",
// "NAME =", "NAME = {}").
bool defines(const std::string& text, const std::string& name) {
  // "local NAME =" does not put NAME at the start of a line, so it never counts as a definition.
  for (const std::string& start : {"function " + name, name + " =", name + "="}) {
    for (size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + 1))
      if (at == 0 || text[at - 1] == '\n') return true;
  }
  return false;
}

bool any(const std::vector<std::string>& texts, bool (*test)(const std::string&, const std::string&),
         std::string_view utf8_name) {
  const std::string forms[] = {std::string(utf8_name), vx::textbase::utf8_to_gbk(utf8_name)};
  for (const std::string& text : texts)
    for (const std::string& form : forms)
      if (test(text, form)) return true;
  return false;
}

}  // namespace

void warn_if_vxlib_missing(const fs::path& game, const std::vector<fs::path>& libraries, const fs::path& engine) {
  const std::vector<std::string> game_texts = scripts_in(game);
  // Definitions are searched in both the game's and the libraries' scripts, but uses only in the
  // game's own.
  std::vector<std::string> defining = game_texts;
  for (const fs::path& library : libraries)
    for (std::string& text : scripts_in(library)) defining.push_back(std::move(text));
  std::string missing;
  for (std::string_view name : vx::script::vxlib_globals()) {
    if (!any(game_texts, uses, name) || any(defining, defines, name)) continue;
    missing += (missing.empty() ? "" : ", ") + std::string(name);
  }
  if (missing.empty()) return;
  const fs::path vxlib = engine.parent_path() / "vxlib";
  std::fprintf(stderr,
               "vxtool: warning: the game uses %s of the standard library vxlib, which is not given; "
               "add --lib %s\n",
               missing.c_str(), fs::exists(vxlib) ? vxlib.c_str() : "build/src/vxlib");
}

}  // namespace vxtool
