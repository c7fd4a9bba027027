// Particle files: the RC4 encryption of a text that the game's scripts
// parse. The key is a build setting (keys::kParticle).
#pragma once
#include <string>
#include <string_view>

namespace vx::util {

// The text of a particle file: decrypted and cut at its first zero byte.
std::string decode_particle(std::string_view file_bytes);

// The particle file of a text.
std::string encode_particle(std::string_view text);

}  // namespace vx::util
