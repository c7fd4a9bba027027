/*
 * Decodes and encodes Base64 with the standard alphabet, padding encoded output with '=' to whole
 * groups of four.
 */
#include "format/base64.h"

namespace vx::format {
namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string base64_decode(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ') continue;
    // Only a CR followed by LF is dropped; a lone CR or LF stays and later ends its group's
    // decoding.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      continue;
    }
    clean += text[i];
  }

  std::string out;
  out.reserve(clean.size() / 4 * 3 + 3);
  for (size_t g = 0; g < clean.size(); g += 4) {
    unsigned value = 0;
    int valid = 0;
    for (size_t k = g; k < g + 4 && k < clean.size(); ++k) {
      int s = sextet(clean[k]);
      if (s < 0) break;
      value |= static_cast<unsigned>(s) << (18 - 6 * valid);
      ++valid;
    }
    // Six bits per valid character, whole bytes only: 4 characters give 3 bytes, 3 give 2, 2 give
    // 1, and 1 gives none.
    int bytes = valid * 6 / 8;
    for (int b = 0; b < bytes; ++b) out += static_cast<char>((value >> (16 - 8 * b)) & 0xFF);
  }
  return out;
}

std::string base64_encode(std::string_view bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    unsigned value = 0;
    size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
    for (size_t k = 0; k < n; ++k) value |= static_cast<unsigned char>(bytes[i + k]) << (16 - 8 * k);
    for (size_t k = 0; k < 4; ++k)
      out += k <= n ? kAlphabet[(value >> (18 - 6 * k)) & 0x3F] : '=';
  }
  return out;
}

}  // namespace vx::format
