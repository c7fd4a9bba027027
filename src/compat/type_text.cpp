#include "compat/type_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace vx::compat {
namespace {

// Games declare hundreds of functions in one text, so this is a single pass
// that copies everything it does not rewrite.

// Character classes for the scan.
enum : uint8_t { kOther = 0, kWord = 1, kSpace = 2, kSpecial = 3 };
constexpr std::array<uint8_t, 256> make_classes() {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') t[c] = kWord;
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') t[c] = kSpace;
    if (c == '/' || c == '"' || c == '\'' || c == '#') t[c] = kSpecial;
  }
  return t;
}
constexpr std::array<uint8_t, 256> kClass = make_classes();

uint8_t class_of(char c) { return kClass[static_cast<unsigned char>(c)]; }
bool is_space(char c) { return class_of(c) == kSpace; }

// Length of the piece at `i` that is copied untouched: blanks, a comment, a
// literal or (at the start of a line) a preprocessor line. 0 when none.
size_t untouched_length(std::string_view s, size_t i, bool line_start) {
  const size_t n = s.size();
  auto until = [&](std::string_view end, size_t from) {
    size_t found = s.find(end, from);
    return (found == std::string_view::npos ? n : found + end.size()) - i;
  };
  const char c = s[i];
  if (c == '/' && i + 1 < n && s[i + 1] == '*') return until("*/", i + 2);
  if ((c == '/' && i + 1 < n && s[i + 1] == '/') || (line_start && c == '#')) return until("\n", i);
  if (c == '"' || c == '\'') {
    size_t j = i + 1;
    while (j < n && s[j] != c) j += s[j] == '\\' ? 2 : 1;
    return std::min(j + 1, n) - i;
  }
  size_t j = i;
  while (j < n && is_space(s[j])) ++j;
  return j - i;
}

// Blanks and block comments between the words of one type.
size_t blank_length(std::string_view s, size_t i) {
  size_t j = i;
  while (j < s.size()) {
    if (is_space(s[j])) {
      ++j;
    } else if (s.compare(j, 2, "/*") == 0) {
      size_t end = s.find("*/", j + 2);
      j = end == std::string_view::npos ? s.size() : end + 2;
    } else {
      break;
    }
  }
  return j - i;
}

size_t word_length(std::string_view s, size_t i) {
  size_t j = i;
  while (j < s.size() && class_of(s[j]) == kWord) ++j;
  return j - i;
}

// Words that make up a basic type together with `long`.
bool is_specifier(std::string_view w) {
  switch (w.size()) {
    case 3: return w == "int";
    case 4: return w == "long" || w == "char";
    case 5: return w == "short" || w == "float" || w == "const";
    case 6: return w == "signed" || w == "double";
    case 8: return w == "unsigned" || w == "volatile";
    default: return false;
  }
}

// Calling conventions and import markers: meaningless on this platform.
bool is_dropped_word(std::string_view w) {
  static constexpr std::array<std::string_view, 23> kWords = {
      "__stdcall", "_stdcall", "__cdecl",   "_cdecl",     "__fastcall", "_fastcall",  "__thiscall",
      "__clrcall", "__vectorcall", "WINAPI", "WINAPIV",   "APIENTRY",   "CALLBACK",   "PASCAL",
      "NTAPI",     "STDMETHODCALLTYPE", "WINGDIAPI", "WINUSERAPI", "WINBASEAPI", "WINADVAPI",
      "WINMMAPI",  "DECLSPEC_IMPORT", "__w64"};
  // Their first two letters rule out nearly every other word (DWORD, WORD,
  // HANDLE, ...) before any comparison.
  if (w.size() < 5) return false;
  switch (w[0]) {
    case '_': break;
    case 'W': if (w[1] != 'I') return false; break;
    case 'A': if (w[1] != 'P') return false; break;
    case 'C': if (w[1] != 'A') return false; break;
    case 'P': if (w[1] != 'A') return false; break;
    case 'N': if (w[1] != 'T') return false; break;
    case 'S': if (w[1] != 'T') return false; break;
    case 'D': if (w[1] != 'E') return false; break;
    default: return false;
  }
  for (std::string_view k : kWords) {
    if (w == k) return true;
  }
  return false;
}

// Copies the run of specifier words from `i` to `end` (blanks between them):
// with exactly one `long` and no `double` it is a Windows `long`, so the
// `long` becomes `int` and any other `int` of the run goes.
void copy_specifier_run(std::string_view s, size_t i, size_t end, std::string& out) {
  int longs = 0;
  bool has_double = false;
  for (size_t j = i; j < end;) {
    size_t len = word_length(s, j);
    if (len == 0) {
      j += std::max<size_t>(blank_length(s, j), 1);
      continue;
    }
    std::string_view w = s.substr(j, len);
    longs += w == "long";
    has_double |= w == "double";
    j += len;
  }
  if (longs != 1 || has_double) {
    out.append(s.substr(i, end - i));
    return;
  }
  for (size_t j = i; j < end;) {
    size_t len = word_length(s, j);
    if (len == 0) {
      size_t blank = std::max<size_t>(blank_length(s, j), 1);
      out.append(s.substr(j, blank));
      j += blank;
      continue;
    }
    std::string_view w = s.substr(j, len);
    if (w == "long") {
      out.append("int");
    } else if (w != "int") {
      out.append(w);
    }
    j += len;
  }
}

// Skips `( ... )` after `__declspec` (from `i`); returns where it ends.
size_t skip_declspec_arguments(std::string_view s, size_t i) {
  size_t j = i + blank_length(s, i);
  if (j >= s.size() || s[j] != '(') return i;
  int depth = 0;
  for (; j < s.size(); ++j) {
    if (s[j] == '(') ++depth;
    if (s[j] == ')' && --depth == 0) return j + 1;
  }
  return s.size();
}

// First letters of the words the rewrite looks at.
bool may_be_keyword(char c) {
  switch (c) {
    case 's': case 'u': case 'l': case 'i': case 'c': case 'd': case 'f': case 'v': case 'w':
    case '_': case 'W': case 'A': case 'C': case 'P': case 'N': case 'S': case 'D':
      return true;
    default:
      return false;
  }
}

}  // namespace

// One pass over the text, word by word. Text between rewrites is copied in
// one piece: `copied` marks how far the output has caught up with the input.
std::string windows_type_text(std::string_view s, std::vector<std::string_view>* call_names) {
  // The output is written into a buffer sized for the worst case (every
  // 7-letter `wchar_t` becoming the 8-letter `uint16_t`) and cut at the end:
  // pieces are copied without the checks of appending.
  std::string out(s.size() + s.size() / 7 + 16, '\0');
  char* write = out.data();
  size_t copied = 0;
  auto put = [&](std::string_view piece) {
    std::memcpy(write, piece.data(), piece.size());
    write += piece.size();
  };
  auto replace = [&](size_t from, size_t to, std::string_view with) {
    put(s.substr(copied, from - copied));
    put(with);
    copied = to;
  };
  bool line_start = true;
  const size_t n = s.size();
  // The last word when it was a plain one and only blanks followed it: a
  // '(' after it makes it the name of a function being declared.
  constexpr size_t kNoWord = std::string_view::npos;
  size_t plain_word = kNoWord, plain_length = 0;
  for (size_t i = 0; i < n;) {
    const char c = s[i];
    const uint8_t cls = class_of(c);
    if (cls == kSpace) {
      line_start |= c == '\n';
      ++i;
      continue;
    }
    if (cls == kSpecial) {
      plain_word = kNoWord;
      size_t len = untouched_length(s, i, line_start);
      if (len == 0) len = 1;
      if (s.substr(i, len).find('\n') != std::string_view::npos) {
        line_start = true;
      } else if (s[i + len - 1] != '/') {  // a block comment keeps the line's state
        line_start = false;
      }
      i += len;
      continue;
    }
    line_start = false;
    if (cls != kWord) {
      if (c == '(' && plain_word != kNoWord && call_names) call_names->push_back(s.substr(plain_word, plain_length));
      plain_word = kNoWord;
      ++i;
      continue;
    }
    const size_t len = word_length(s, i);
    if (!may_be_keyword(c)) {
      plain_word = i, plain_length = len;
      i += len;
      continue;
    }
    plain_word = kNoWord;
    const std::string_view w = s.substr(i, len);
    if (is_specifier(w)) {
      // The run ends after its last specifier word; blanks after it stay.
      size_t end = i + len;
      bool has_long = w == "long";
      for (size_t j = end;;) {
        size_t after_blank = j + blank_length(s, j);
        size_t next = word_length(s, after_blank);
        if (next == 0) break;
        std::string_view word = s.substr(after_blank, next);
        if (!is_specifier(word)) break;
        has_long |= word == "long";
        j = end = after_blank + next;
      }
      if (has_long) {
        std::string run;
        copy_specifier_run(s, i, end, run);
        replace(i, end, run);
      }
      i = end;
      continue;
    }
    if (w == "wchar_t") {
      replace(i, i + len, "uint16_t");
    } else if (is_dropped_word(w)) {
      replace(i, i + len, " ");
    } else if (w == "__declspec") {
      size_t end = skip_declspec_arguments(s, i + len);
      replace(i, end, "");
      i = end;
      continue;
    } else {
      plain_word = i, plain_length = len;
    }
    i += len;
  }
  put(s.substr(copied));
  out.resize(static_cast<size_t>(write - out.data()));
  return out;
}


}  // namespace vx::compat
