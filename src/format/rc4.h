// RC4 with a text key: the standard cipher, nothing dropped or added.
// The same call encrypts and decrypts. An empty key skips the key schedule
// (the identity permutation); the keystream is still applied.
#pragma once
#include <string>
#include <string_view>

namespace vx::format {

std::string rc4(std::string_view bytes, std::string_view key);

}  // namespace vx::format
