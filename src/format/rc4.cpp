/*
 * Applies RC4 to a copy of the input: the key schedule permutes s by cycling through the key
 * bytes, then each byte is XORed with the next keystream byte.
 */
#include "format/rc4.h"

#include <cstdint>
#include <utility>

namespace vx::format {

std::string rc4(std::string_view bytes, std::string_view key) {
  std::string out(bytes);
  uint8_t s[256];
  for (int i = 0; i < 256; ++i) s[i] = static_cast<uint8_t>(i);
  // An empty key mixes nothing: the keystream runs on the identity permutation.
  uint8_t j = 0;
  // The key repeats through i % key.size(); j carries over from step to step.
  for (int i = 0; i < 256 && !key.empty(); ++i) {
    j = static_cast<uint8_t>(j + s[i] + static_cast<uint8_t>(key[i % key.size()]));
    std::swap(s[i], s[j]);
  }
  uint8_t a = 0, b = 0;
  for (char& c : out) {
    a = static_cast<uint8_t>(a + 1);
    b = static_cast<uint8_t>(b + s[a]);
    std::swap(s[a], s[b]);
    c = static_cast<char>(static_cast<uint8_t>(c) ^ s[static_cast<uint8_t>(s[a] + s[b])]);
  }
  return out;
}

}  // namespace vx::format
