#include "compat/win32/wsprintf_format.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace vx::compat::win32 {

std::optional<std::string> wsprintf_format(std::string_view fmt, const NextArgument& next, const ReadText& read) {
  constexpr size_t kMaxOutput = 1023;
  constexpr size_t kMaxField = kMaxOutput + 1;
  std::string out;
  for (size_t i = 0; i < fmt.size() && out.size() < kMaxOutput; ++i) {
    const char c = fmt[i];
    if (c != '%') {
      out += c;
      continue;
    }
    std::string directive = "%";
    size_t j = i + 1;
    while (j < fmt.size() && fmt[j] != '\0' && std::strchr("-#0 +", fmt[j])) directive += fmt[j++];
    // Width and precision. Values beyond the output's size are cut to it: the
    // output ends there anyway, and a width of millions must not cost the
    // time of padding that far.
    auto field = [&] {
      size_t value = 0;
      for (; j < fmt.size() && std::isdigit(static_cast<unsigned char>(fmt[j])); ++j)
        value = std::min(value * 10 + static_cast<size_t>(fmt[j] - '0'), kMaxField);
      return std::to_string(value);
    };
    if (j < fmt.size() && std::isdigit(static_cast<unsigned char>(fmt[j]))) directive += field();
    if (j < fmt.size() && fmt[j] == '.') {
      ++j;
      directive += "." + field();
    }
    bool wide = false;
    if (fmt.substr(j, 3) == "I64") {
      wide = true;
      j += 3;
    } else {
      while (j < fmt.size() && (fmt[j] == 'l' || fmt[j] == 'h')) ++j;
    }
    if (j >= fmt.size()) break;
    const char type = fmt[j];
    char piece[1100];
    std::optional<uint64_t> value;
    switch (type) {
      case 'd': case 'i':
        if (!(value = next(wide ? ArgumentKind::int64 : ArgumentKind::int32))) return std::nullopt;
        if (wide) std::snprintf(piece, sizeof piece, (directive + "lld").c_str(), static_cast<long long>(*value));
        else std::snprintf(piece, sizeof piece, (directive + "d").c_str(), static_cast<int32_t>(*value));
        break;
      case 'u': case 'x': case 'X':
        if (!(value = next(wide ? ArgumentKind::int64 : ArgumentKind::int32))) return std::nullopt;
        if (wide) std::snprintf(piece, sizeof piece, (directive + "ll" + type).c_str(), static_cast<unsigned long long>(*value));
        else std::snprintf(piece, sizeof piece, (directive + type).c_str(), static_cast<uint32_t>(*value));
        break;
      case 'c':
        if (!(value = next(ArgumentKind::int32))) return std::nullopt;
        std::snprintf(piece, sizeof piece, (directive + "c").c_str(), static_cast<int>(static_cast<unsigned char>(*value)));
        break;
      case 's': {
        if (!(value = next(ArgumentKind::text))) return std::nullopt;
        std::string text = (*value ? read(*value, kMaxOutput) : std::nullopt).value_or("(null)");
        std::snprintf(piece, sizeof piece, (directive + "s").c_str(), text.c_str());
        break;
      }
      default:
        piece[0] = type, piece[1] = '\0';
    }
    out += piece;
    i = j;
  }
  if (out.size() > kMaxOutput) out.resize(kMaxOutput);
  return out;
}

}  // namespace vx::compat::win32
