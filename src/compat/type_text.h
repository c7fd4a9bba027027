// C type text as Windows-made scripts write it for LuaJIT's ffi, read with
// the Windows data model: `long` and `unsigned long` (with or without `int`)
// are 32 bits, `long long` stays 64 bits, `long double` is left alone,
// `wchar_t` is 16 bits, and calling-convention and import words (`__stdcall`,
// `WINAPI`, `CALLBACK`, `__declspec(dllimport)`, ...) mean nothing on this
// platform and are dropped. The rewrite works on tokens: identifiers that
// merely contain "long" are untouched, and so are comments, string and
// character literals and preprocessor lines (`#pragma pack`).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vx::compat {

// With `call_names`, also gathers the words the text follows with '(' (the
// names of the functions it declares, and the odd other word such as an
// attribute's), as views into `text`.
std::string windows_type_text(std::string_view text, std::vector<std::string_view>* call_names = nullptr);

}  // namespace vx::compat
