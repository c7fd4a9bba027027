// msvcrt: the C library is the system's; these are the Microsoft-only names
// scripts call besides it.
#include <cstdio>
#include <cstdlib>

#include "compat/win32/common.h"

using namespace vx::compat::win32;

VXWIN_API int32_t _stricmp(const char* a, const char* b) {
  // A null or unreadable pointer compares as empty text.
  return compare_ignoring_case(read_text(a).value_or(""), read_text(b).value_or(""));
}

VXWIN_API int32_t _strnicmp(const char* a, const char* b, size_t count) {
  std::string ta = read_text(a).value_or(""), tb = read_text(b).value_or("");
  // Both texts are cut to count bytes before comparing: "abcX" and "ABCy" with count 3 compare
  // equal.
  return compare_ignoring_case(std::string_view(ta).substr(0, count), std::string_view(tb).substr(0, count));
}

VXWIN_API char* _itoa(int32_t value, char* buffer, int32_t radix) {
  if (radix < 2 || radix > 36) return nullptr;
  std::string digits;
  // Only radix 10 shows a sign. Other radices print the unsigned 32-bit pattern, so -1 in radix 16
  // gives "ffffffff". Negating through int64 keeps INT32_MIN valid as 2147483648.
  uint32_t v = radix == 10 && value < 0 ? static_cast<uint32_t>(-static_cast<int64_t>(value)) : static_cast<uint32_t>(value);
  do {
    digits.insert(digits.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[v % radix]);
    v /= radix;
  } while (v);
  if (radix == 10 && value < 0) digits.insert(digits.begin(), '-');
  // Writes the digits together with their NUL; the result is nullptr if the buffer cannot take
  // them.
  return write_bytes(buffer, digits.c_str(), digits.size() + 1) ? buffer : nullptr;
}
