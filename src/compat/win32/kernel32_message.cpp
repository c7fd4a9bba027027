// kernel32: message texts (FormatMessageA/W) and the console's standard
// handles, whose output goes to the engine's own standard output and error.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "compat/win32/common.h"
#include "compat/win32/handles.h"
#include "compat/win32/wsprintf_format.h"

using namespace vx::compat::win32;

namespace {

constexpr DWORD kAllocateBuffer = 0x100, kIgnoreInserts = 0x200, kFromString = 0x400, kFromModule = 0x800,
                kFromSystem = 0x1000, kMaxWidthMask = 0xFF;
constexpr DWORD kMessageNotFound = 317;  // ERROR_MR_MID_NOT_FOUND
constexpr DWORD kNoWorkDone = 235;       // ERROR_NO_WORK_DONE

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
      {145, "The directory is not empty."},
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

// The longest message FormatMessageA builds: a longer one fails with
// ERROR_INVALID_PARAMETER, as on Windows. FormatMessageW has no such bound
// of its own; a message it allocates stops at kMaxWideMessage characters
// (ERROR_NOT_ENOUGH_MEMORY), so a width of millions cannot make it huge.
constexpr size_t kMaxNarrowMessage = 32766, kMaxWideMessage = size_t{1} << 20;

// Expanding a message's inserts. The arguments are an array of
// pointer-sized values, read as Windows reads FORMAT_MESSAGE_ARGUMENT_ARRAY:
// insert %n is argument n; in an insert with '*', the width is argument n
// and the precision and value that follow are the arguments after the
// highest one taken so far.
struct Expansion {
  const uint64_t* arguments = nullptr;
  bool wide_call = false;  // FormatMessageW: "s" and "c" are UTF-16, "S" and "C" narrow
  size_t limit = 0;        // the output's room; expanding stops beyond it
  size_t last = 0;         // the highest argument taken so far

  std::optional<uint64_t> take(size_t number) {
    if (!arguments) return std::nullopt;
    last = std::max(last, number);
    return read_value(arguments + number - 1);
  }
};

// The text of a string or character insert, GBK. A narrow text is read as
// written, a UTF-16 one converted; NULL reads "(null)".
std::optional<std::string> insert_text(uint64_t value, bool wide) {
  const auto* p = reinterpret_cast<const void*>(static_cast<uintptr_t>(value));
  if (!p) return std::string("(null)");
  if (!wide) return read_text(static_cast<const char*>(p));
  std::optional<std::u16string> text = read_wide_text(static_cast<const WCHAR*>(p), -1);
  return text ? std::optional<std::string>(windows_host()->utf8_to_gbk(utf16_to_utf8(*text))) : std::nullopt;
}

// One insert %n!format! with its conversion read; nullopt when an argument
// is missing or unreadable or the conversion is not one FormatMessage has:
// printf's integer, character, text and pointer conversions, without the
// floating-point ones (e E f g G a A), which Windows does not support here.
std::optional<std::string> format_insert(Conversion c, size_t number, Expansion& x, size_t room) {
  if (c.width_argument) {
    std::optional<uint64_t> width = x.take(number);
    if (!width) return std::nullopt;
    int64_t w = static_cast<int32_t>(*width);
    if (w < 0) c.flags += '-', w = -w;
    c.width = std::min<size_t>(static_cast<size_t>(w), room);
    number = x.last + 1;
  }
  if (c.precision_argument) {
    std::optional<uint64_t> precision = x.take(number);
    if (!precision) return std::nullopt;
    const int32_t p = static_cast<int32_t>(*precision);
    if (p >= 0) c.precision = std::min<size_t>(static_cast<size_t>(p), room);
    number = x.last + 1;
  }
  std::optional<uint64_t> value = x.take(number);
  if (!value) return std::nullopt;
  // "h" makes a text or character narrow, "l" and "w" UTF-16; otherwise
  // the lower-case letter is the call's own width and the capital the other.
  const bool wide = c.size.find('h') == std::string::npos &&
                    (c.size.find_first_of("lw") != std::string::npos || (c.type == 's' || c.type == 'c') == x.wide_call);
  switch (c.type) {
    case 'd': case 'i': case 'u': case 'o': case 'x': case 'X':
      return print_integer(c, *value);
    case 'p':
      return print_pointer(*value);
    case 'c': case 'C': {
      if (!wide) return print_character(c, static_cast<char>(*value));
      const char16_t unit = static_cast<char16_t>(*value);
      return print_text(c, windows_host()->utf8_to_gbk(utf16_to_utf8(std::u16string_view(&unit, 1))));
    }
    case 's': case 'S': {
      std::optional<std::string> text = insert_text(*value, wide);
      return text ? std::optional<std::string>(print_text(c, *text)) : std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

// Expands a message: %1 .. %99 inserts (with an optional !printf format!,
// !s! by default), %0 ends the text, %n is a line break that stays, %r and
// %t a carriage return and a tab, any other %x is x. A line break in the
// text (CR, LF or CR LF) is written CR LF, or a blank when `join_lines`.
// With `ignore` the inserts and %x stay as written (%0 %n %r %t still act).
// nullopt for a '%' ending the text, an unterminated format, a missing
// argument or a bad conversion; the text may exceed x.limit, and then the
// caller fails.
std::optional<std::string> expand(std::string_view text, Expansion& x, bool ignore, bool join_lines) {
  std::string out;
  for (size_t i = 0; i < text.size() && out.size() <= x.limit; ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += join_lines ? " " : "\r\n";
      continue;
    }
    if (c != '%') {
      out += c;
      continue;
    }
    if (i + 1 >= text.size()) return std::nullopt;
    const char next = text[i + 1];
    if (next >= '1' && next <= '9') {
      size_t end = i + 2;
      if (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
      const size_t number = static_cast<size_t>(std::stoi(std::string(text.substr(i + 1, end - i - 1))));
      size_t after = end;
      std::optional<size_t> close;
      if (after < text.size() && text[after] == '!') {
        close = text.find('!', after + 1);
        if (*close == std::string_view::npos) return std::nullopt;
        after = *close + 1;
      }
      if (ignore) {
        out.append(text.substr(i, after - i));
      } else {
        const size_t room = x.limit + 1 - out.size();
        Conversion conversion;
        conversion.type = 's';
        size_t at = end;
        if (close) {
          at = end + 1;
          conversion = read_conversion(text.substr(0, *close), at, room, true);
        }
        std::optional<std::string> inserted = format_insert(conversion, number, x, room);
        if (!inserted) return std::nullopt;
        out += *inserted;
        if (close) out.append(text.substr(at + 1, *close - at - 1));  // what follows the letter, as printf writes it
      }
      i = after - 1;
      continue;
    }
    ++i;
    switch (next) {
      case '0': return out;
      case 'n': out += "\r\n"; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      default:  // %% %. %! %space and the rest: the character alone
        if (ignore) out += '%';
        out += next;
        break;
    }
  }
  return out;
}

// The message as GBK text, before it is copied out; nullopt (with the last
// error set) when it cannot be built.
std::optional<std::string> format_message(DWORD flags, std::optional<std::string> source, DWORD id,
                                          Expansion& expansion) {
  std::string text;
  if (flags & kFromString) {
    if (!source) return fail(error::kInvalidParameter, std::optional<std::string>{});
    text = *source;
  } else if (flags & kFromSystem) {
    auto found = system_messages().find(id);
    if (found == system_messages().end()) return fail(kMessageNotFound, std::optional<std::string>{});
    text = std::string(found->second) + "\r\n";
  } else {
    return fail((flags & kFromModule) ? kMessageNotFound : error::kInvalidParameter, std::optional<std::string>{});
  }
  // FORMAT_MESSAGE_MAX_WIDTH_MASK: the text's own line breaks become blanks, %n stays.
  const bool join_lines = (flags & kMaxWidthMask) == kMaxWidthMask;
  std::optional<std::string> out = expand(text, expansion, (flags & kIgnoreInserts) != 0, join_lines);
  if (!out) return fail(error::kInvalidParameter, std::optional<std::string>{});
  return out;
}

// Hands the text over as Windows does: into the caller's buffer of `size`
// characters, or with ALLOCATE_BUFFER into a new LocalAlloc block whose
// address goes where `buffer` points. The answer is the length without the
// NUL. An empty message fails with ERROR_NO_WORK_DONE; a buffer too small
// fails with ERROR_INSUFFICIENT_BUFFER, and FormatMessageW then writes what
// fits (FormatMessageA nothing).
template <class Char>
DWORD hand_over(DWORD flags, Char* buffer, DWORD size, const std::basic_string<Char>& text) {
  constexpr bool wide = sizeof(Char) == 2;
  const size_t bytes = (text.size() + 1) * sizeof(Char);
  if (flags & kAllocateBuffer) {
    if (!buffer) return fail(wide ? error::kInvalidParameter : error::kNotEnoughMemory, DWORD{0});
    if (text.empty()) {
      write_value(reinterpret_cast<void**>(buffer), static_cast<void*>(nullptr));
      return fail(kNoWorkDone, DWORD{0});
    }
    if (text.size() > (wide ? kMaxWideMessage : kMaxNarrowMessage))
      return fail(wide ? error::kNotEnoughMemory : error::kInvalidParameter, DWORD{0});
    void* block = new_fixed_block(std::max<size_t>(bytes, size_t{size} * sizeof(Char)), true);
    if (!block) return fail(error::kNotEnoughMemory, DWORD{0});
    std::memcpy(block, text.data(), text.size() * sizeof(Char));
    if (!write_value(reinterpret_cast<void**>(buffer), block)) {
      free_global_block(block);
      return fail(error::kNoAccess, DWORD{0});
    }
    return static_cast<DWORD>(text.size());
  }
  if (wide && !buffer) return fail(error::kInvalidParameter, DWORD{0});
  if (!wide && text.size() > kMaxNarrowMessage) return fail(error::kInvalidParameter, DWORD{0});
  if (text.empty()) {
    if (wide && size > 0) write_value(buffer, Char{0});
    return fail(kNoWorkDone, DWORD{0});
  }
  if (text.size() + 1 > size) {
    if (wide && size > 0) {
      std::basic_string<Char> part = text.substr(0, size - 1) + Char{0};
      write_bytes(buffer, part.data(), part.size() * sizeof(Char));
    }
    return fail(error::kInsufficientBuffer, DWORD{0});
  }
  std::basic_string<Char> with_nul = text + Char{0};
  return write_bytes(buffer, with_nul.data(), bytes) ? static_cast<DWORD>(text.size()) : fail(error::kNoAccess, DWORD{0});
}

// The room a message has: what the caller's buffer holds, or the most a
// message may be.
size_t message_room(DWORD flags, DWORD size, size_t most) {
  return (flags & kAllocateBuffer) ? most : std::min<size_t>(size, most + 1);
}

HANDLE const kStdInput = reinterpret_cast<HANDLE>(uintptr_t{0x10}), kStdOutput = reinterpret_cast<HANDLE>(uintptr_t{0x14}),
             kStdError = reinterpret_cast<HANDLE>(uintptr_t{0x18});

}  // namespace

VXWIN_API DWORD FormatMessageA(DWORD flags, const void* source, DWORD id, DWORD language, char* buffer, DWORD size,
                               const uint64_t* arguments) {
  std::optional<std::string> from = (flags & kFromString) ? read_text(static_cast<const char*>(source)) : std::nullopt;
  Expansion expansion{arguments, false, message_room(flags, size, kMaxNarrowMessage)};
  std::optional<std::string> text = format_message(flags, from, id, expansion);
  return text ? hand_over(flags, buffer, size, *text) : 0;
}

VXWIN_API DWORD FormatMessageW(DWORD flags, const void* source, DWORD id, DWORD language, WCHAR* buffer, DWORD size,
                               const uint64_t* arguments) {
  std::optional<std::string> from;
  if (flags & kFromString) {
    if (std::optional<std::u16string> w = read_wide_text(static_cast<const WCHAR*>(source), -1))
      from = windows_host()->utf8_to_gbk(utf16_to_utf8(*w));
  }
  // The message is built as GBK, at most two bytes to a UTF-16 character.
  Expansion expansion{arguments, true, 2 * message_room(flags, size, kMaxWideMessage)};
  std::optional<std::string> text = format_message(flags, from, id, expansion);
  if (!text) return 0;
  const std::u16string wide = utf8_to_utf16(windows_host()->gbk_to_utf8(*text));
  return hand_over(flags, buffer, size, std::basic_string<WCHAR>(wide.begin(), wide.end()));
}

VXWIN_API HANDLE LocalAlloc(UINT flags, size_t size) {
  void* block = new_fixed_block(size, (flags & 0x40) != 0);  // LMEM_ZEROINIT
  return block ? block : fail(error::kNotEnoughMemory, HANDLE{nullptr});
}

VXWIN_API HANDLE LocalFree(HANDLE handle) {
  if (!handle) return nullptr;
  return free_global_block(handle) ? nullptr : fail(error::kInvalidHandle, handle);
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
