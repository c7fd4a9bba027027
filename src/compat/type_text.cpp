#include "compat/type_text.h"

#include <array>
#include <cctype>
#include <vector>

namespace vx::compat {
namespace {

// A piece of the text; rewriting points it at a replacement literal.
struct Token {
  std::string_view text;
  bool identifier = false;
};

bool identifier_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool identifier_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Length of the piece that starts at `i` and is copied untouched: a comment,
// a literal, a preprocessor line or a run of blanks. 0 when none starts there.
size_t untouched_length(std::string_view s, size_t i, bool line_start) {
  const size_t n = s.size();
  auto until = [&](std::string_view end, size_t from) {
    size_t found = s.find(end, from);
    return (found == std::string_view::npos ? n : found + end.size()) - i;
  };
  if (s.compare(i, 2, "/*") == 0) return until("*/", i + 2);
  if (s.compare(i, 2, "//") == 0 || (line_start && s[i] == '#')) return until("\n", i);
  if (s[i] == '"' || s[i] == '\'') {
    size_t j = i + 1;
    while (j < n && s[j] != s[i]) j += s[j] == '\\' ? 2 : 1;
    return std::min(j + 1, n) - i;
  }
  size_t j = i;
  while (j < n && std::isspace(static_cast<unsigned char>(s[j]))) ++j;
  return j - i;
}

std::vector<Token> tokenize(std::string_view s) {
  std::vector<Token> tokens;
  bool line_start = true;
  for (size_t i = 0; i < s.size();) {
    size_t len = untouched_length(s, i, line_start);
    bool identifier = false;
    if (len == 0 && identifier_start(s[i])) {
      while (i + len < s.size() && identifier_char(s[i + len])) ++len;
      identifier = true;
    } else if (len == 0) {
      len = 1;
    }
    std::string_view piece = s.substr(i, len);
    if (piece.find('\n') != std::string_view::npos) {
      line_start = true;
    } else if (!std::isspace(static_cast<unsigned char>(piece[0]))) {
      line_start = false;
    }
    tokens.push_back({piece, identifier});
    i += len;
  }
  return tokens;
}

bool is_blank(const Token& t) {
  return !t.identifier && !t.text.empty() &&
         (std::isspace(static_cast<unsigned char>(t.text[0])) || t.text.starts_with("/*"));
}

// Words that make up a basic type together with `long`.
bool is_specifier(const Token& t) {
  static constexpr std::array<std::string_view, 10> kWords = {
      "signed", "unsigned", "short", "long", "int", "char", "double", "float", "const", "volatile"};
  if (!t.identifier) return false;
  for (std::string_view w : kWords) {
    if (t.text == w) return true;
  }
  return false;
}

// Calling conventions and import markers: meaningless on this platform.
bool is_dropped_word(const Token& t) {
  static constexpr std::array<std::string_view, 23> kWords = {
      "__stdcall", "_stdcall", "__cdecl",   "_cdecl",     "__fastcall", "_fastcall",  "__thiscall",
      "__clrcall", "__vectorcall", "WINAPI", "WINAPIV",   "APIENTRY",   "CALLBACK",   "PASCAL",
      "NTAPI",     "STDMETHODCALLTYPE", "WINGDIAPI", "WINUSERAPI", "WINBASEAPI", "WINADVAPI",
      "WINMMAPI",  "DECLSPEC_IMPORT", "__w64"};
  if (!t.identifier) return false;
  for (std::string_view w : kWords) {
    if (t.text == w) return true;
  }
  return false;
}

// A run of specifier words (blanks between them) with exactly one `long`
// and no `double` is a Windows `long`: the `long` becomes `int` and any
// other `int` of the run goes.
void rewrite_long_run(std::vector<Token>& tokens, size_t first, size_t end) {
  int longs = 0;
  bool has_double = false;
  for (size_t i = first; i < end; ++i) {
    if (!tokens[i].identifier) continue;
    longs += tokens[i].text == "long";
    has_double |= tokens[i].text == "double";
  }
  if (longs != 1 || has_double) return;
  for (size_t i = first; i < end; ++i) {
    if (tokens[i].text == "int") tokens[i].text = {};
  }
  for (size_t i = first; i < end; ++i) {
    if (tokens[i].text == "long") tokens[i].text = "int";
  }
}

// Removes `__declspec ( ... )` starting at token i (the `__declspec` word).
void drop_declspec(std::vector<Token>& tokens, size_t i) {
  size_t j = i + 1;
  while (j < tokens.size() && is_blank(tokens[j])) ++j;
  if (j >= tokens.size() || tokens[j].text != "(") return;
  int depth = 0;
  for (size_t k = j; k < tokens.size(); ++k) {
    if (tokens[k].text == "(") ++depth;
    if (tokens[k].text == ")") --depth;
    tokens[k].text = {};
    if (depth == 0) break;
  }
  tokens[i].text = {};
}

}  // namespace

std::string windows_type_text(std::string_view text) {
  std::vector<Token> tokens = tokenize(text);
  for (size_t i = 0; i < tokens.size(); ++i) {
    Token& t = tokens[i];
    if (!t.identifier) continue;
    if (t.text == "wchar_t") {
      t.text = "uint16_t";
    } else if (is_dropped_word(t)) {
      t.text = " ";
    } else if (t.text == "__declspec") {
      drop_declspec(tokens, i);
    } else if (is_specifier(t)) {
      size_t end = i, last = i;
      while (end < tokens.size() && (is_specifier(tokens[end]) || is_blank(tokens[end]))) {
        if (is_specifier(tokens[end])) last = end;
        ++end;
      }
      rewrite_long_run(tokens, i, last + 1);
      i = last;
    }
  }
  std::string out;
  out.reserve(text.size() + 16);
  for (const Token& t : tokens) out += t.text;
  return out;
}

}  // namespace vx::compat
