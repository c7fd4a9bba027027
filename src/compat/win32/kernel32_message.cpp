// kernel32: message texts (FormatMessageA/W) and the console's standard
// handles, whose output goes to the engine's own standard output and error.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "compat/win32/common.h"
#include "compat/win32/handles.h"

using namespace vx::compat::win32;

namespace {

constexpr DWORD kAllocateBuffer = 0x100, kIgnoreInserts = 0x200, kFromString = 0x400, kFromModule = 0x800,
                kFromSystem = 0x1000, kMaxWidthMask = 0xFF;
constexpr DWORD kMessageNotFound = 317;  // ERROR_MR_MID_NOT_FOUND

// The system's texts for the error codes this library sets (English).
const std::map<DWORD, const char*>& system_messages() {
  static const std::map<DWORD, const char*> texts = {
      {0, "The operation completed successfully."},
      {2, "The system cannot find the file specified."},
      {3, "The system cannot find the path specified."},
      {5, "Access is denied."},
      {6, "The handle is invalid."},
      {8, "Not enough memory resources are available to process this command."},
      {18, "There are no more files."},
      {50, "The request is not supported."},
      {80, "The file exists."},
      {87, "The parameter is incorrect."},
      {112, "There is not enough space on the disk."},
      {122, "The data area passed to a system call is too small."},
      {126, "The specified module could not be found."},
      {127, "The specified procedure could not be found."},
      {131, "An attempt was made to move the file pointer before the beginning of the file."},
      {183, "Cannot create a file when that file already exists."},
      {203, "The system could not find the environment option that was entered."},
      {206, "The filename or extension is too long."},
      {234, "More data is available."},
      {288, "Attempt to release mutex not owned by caller."},
      {317, "The system cannot find message text for message number 0x%1 in the message file for %2."},
      {998, "Invalid access to memory location."},
      {1004, "Invalid flags."},
      {1113, "No mapping for the Unicode character exists in the target multi-byte code page."},
      {1400, "Invalid window handle."},
      {1413, "Invalid index."},
      {1418, "Thread does not have a clipboard open."},
      {1921, "The name of the file cannot be resolved by the system."},
  };
  return texts;
}

// Expands the inserts of a message: %1 .. %99 (with an optional !printf
// format!, !s! by default) from an array of pointer-sized arguments, %0
// ends the text, %n a line break, %% %. %r %t %space %. %! as themselves.
// Without `arguments` (or with IGNORE_INSERTS) inserts stay as written.
std::optional<std::string> expand(std::string_view text, const uint64_t* arguments, bool ignore, bool& ended) {
  std::string out;
  ended = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '%' || i + 1 >= text.size()) {
      out += c;
      continue;
    }
    const char next = text[i + 1];
    if (next >= '1' && next <= '9') {
      size_t end = i + 2;
      if (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
      std::string format = "s";
      size_t after = end;
      if (after < text.size() && text[after] == '!') {
        const size_t close = text.find('!', after + 1);
        if (close == std::string_view::npos) return std::nullopt;
        format = std::string(text.substr(after + 1, close - after - 1));
        after = close + 1;
      }
      if (ignore) {
        out.append(text.substr(i, after - i));
      } else {
        if (!arguments) return std::nullopt;
        const int n = std::stoi(std::string(text.substr(i + 1, end - i - 1)));
        std::optional<uint64_t> value = read_value(arguments + n - 1);
        if (!value) return std::nullopt;
        if (format.find('s') != std::string::npos) {
          std::optional<std::string> s = read_text(reinterpret_cast<const char*>(static_cast<uintptr_t>(*value)));
          if (!s) return std::nullopt;
          out += *s;
        } else {
          if (format.find_first_of("*$n") != std::string::npos) return std::nullopt;
          char buffer[64];
          const bool wide = format.find("ll") != std::string::npos || format.find("I64") != std::string::npos;
          if (format.find("I64") != std::string::npos) format.replace(format.find("I64"), 3, "ll");
          if (format.find('l') != std::string::npos && !wide) format.erase(format.find('l'), 1);
          const std::string conversion = "%" + format;
          if (wide) std::snprintf(buffer, sizeof buffer, conversion.c_str(), static_cast<unsigned long long>(*value));
          else std::snprintf(buffer, sizeof buffer, conversion.c_str(), static_cast<uint32_t>(*value));
          out += buffer;
        }
      }
      i = after - 1;
      continue;
    }
    ++i;
    switch (next) {
      case '0': ended = true; return out;
      case 'n': out += "\r\n"; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      default: out += next; break;  // %% %. %! %space and the rest
    }
  }
  return out;
}

// The message as GBK text, before it is copied out.
std::optional<std::string> format_message(DWORD flags, std::optional<std::string> source, DWORD id,
                                          const uint64_t* arguments) {
  std::string text;
  if (flags & kFromString) {
    if (!source) return fail(error::kInvalidParameter, std::optional<std::string>{});
    text = *source;
  } else if (flags & kFromSystem) {
    auto found = system_messages().find(id);
    if (found == system_messages().end()) return fail(kMessageNotFound, std::optional<std::string>{});
    text = std::string(found->second) + "%n";
  } else {
    return fail((flags & kFromModule) ? kMessageNotFound : error::kInvalidParameter, std::optional<std::string>{});
  }
  bool ended = false;
  std::optional<std::string> out = expand(text, arguments, (flags & kIgnoreInserts) != 0, ended);
  if (!out) return fail(error::kInvalidParameter, std::optional<std::string>{});
  // A maximum width joins the lines: line breaks become blanks (FORMAT_MESSAGE_MAX_WIDTH_MASK).
  if ((flags & kMaxWidthMask) == kMaxWidthMask) {
    std::string joined;
    for (size_t i = 0; i < out->size(); ++i) {
      if ((*out)[i] == '\r' && i + 1 < out->size() && (*out)[i + 1] == '\n') {
        joined += ' ';
        ++i;
      } else {
        joined += (*out)[i];
      }
    }
    while (!joined.empty() && joined.back() == ' ') joined.pop_back();
    out = joined;
  }
  return out;
}

// Hands the text over as Windows does: into the caller's buffer of `size`
// characters, or with ALLOCATE_BUFFER into a new LocalAlloc block whose
// address goes where `buffer` points. The answer is the length without the NUL.
template <class Char>
DWORD hand_over(DWORD flags, Char* buffer, DWORD size, const std::basic_string<Char>& text) {
  const size_t bytes = (text.size() + 1) * sizeof(Char);
  if (flags & kAllocateBuffer) {
    HANDLE block = new_global_block(std::max<size_t>(bytes, size_t{size} * sizeof(Char)), true);
    if (!block) return fail(error::kNotEnoughMemory, DWORD{0});
    std::memcpy(block, text.data(), text.size() * sizeof(Char));
    if (!write_value(reinterpret_cast<void**>(buffer), static_cast<void*>(block))) {
      close_handle(block);
      return fail(error::kNoAccess, DWORD{0});
    }
    return static_cast<DWORD>(text.size());
  }
  if (text.size() + 1 > size) return fail(error::kInsufficientBuffer, DWORD{0});
  std::basic_string<Char> with_nul = text + Char{0};
  return write_bytes(buffer, with_nul.data(), bytes) ? static_cast<DWORD>(text.size()) : fail(error::kNoAccess, DWORD{0});
}

HANDLE const kStdInput = reinterpret_cast<HANDLE>(uintptr_t{0x10}), kStdOutput = reinterpret_cast<HANDLE>(uintptr_t{0x14}),
             kStdError = reinterpret_cast<HANDLE>(uintptr_t{0x18});

}  // namespace

VXWIN_API DWORD FormatMessageA(DWORD flags, const void* source, DWORD id, DWORD language, char* buffer, DWORD size,
                               const uint64_t* arguments) {
  std::optional<std::string> from = (flags & kFromString) ? read_text(static_cast<const char*>(source)) : std::nullopt;
  std::optional<std::string> text = format_message(flags, from, id, arguments);
  return text ? hand_over(flags, buffer, size, *text) : 0;
}

VXWIN_API DWORD FormatMessageW(DWORD flags, const void* source, DWORD id, DWORD language, WCHAR* buffer, DWORD size,
                               const uint64_t* arguments) {
  std::optional<std::string> from;
  if (flags & kFromString) {
    if (std::optional<std::u16string> w = read_wide_text(static_cast<const WCHAR*>(source), -1))
      from = host()->utf8_to_gbk(utf16_to_utf8(*w));
  }
  std::optional<std::string> text = format_message(flags, from, id, arguments);
  if (!text) return 0;
  const std::u16string wide = utf8_to_utf16(host()->gbk_to_utf8(*text));
  return hand_over(flags, buffer, size, std::basic_string<WCHAR>(wide.begin(), wide.end()));
}

VXWIN_API HANDLE LocalAlloc(UINT flags, size_t size) {
  HANDLE block = new_global_block(size, (flags & 0x40) != 0);  // LMEM_ZEROINIT
  return block ? block : fail(error::kNotEnoughMemory, HANDLE{nullptr});
}

VXWIN_API HANDLE LocalFree(HANDLE handle) {
  if (!handle) return nullptr;
  if (!find_global_block(handle)) return fail(error::kInvalidHandle, handle);
  close_handle(handle);
  return nullptr;
}

// STD_INPUT_HANDLE (-10), STD_OUTPUT_HANDLE (-11), STD_ERROR_HANDLE (-12).
VXWIN_API HANDLE GetStdHandle(DWORD which) {
  switch (static_cast<int32_t>(which)) {
    case -10: return kStdInput;
    case -11: return kStdOutput;
    case -12: return kStdError;
    default: return fail(error::kInvalidHandle, reinterpret_cast<HANDLE>(intptr_t{-1}));
  }
}

// GBK text to the engine's standard output or error, which carry script
// output (converted to the console's character set where the engine set
// that up, as print's is).
VXWIN_API BOOL WriteConsoleA(HANDLE console, const void* text, DWORD count, DWORD* written, void* reserved) {
  if (console != kStdOutput && console != kStdError) return fail(error::kInvalidHandle, kFalse);
  std::optional<std::string> bytes = read_bytes(text, count);
  if (!bytes) return fail(error::kNoAccess, kFalse);
  std::FILE* stream = console == kStdOutput ? stdout : stderr;
  std::fwrite(bytes->data(), 1, bytes->size(), stream);
  std::fflush(stream);
  if (written && !write_value(written, count)) return fail(error::kNoAccess, kFalse);
  return kTrue;
}
