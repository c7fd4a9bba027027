/*
 * Particle files are RC4 with one build key in both directions; decoding also drops everything
 * from the first zero byte.
 */
#include "util/particle_file.h"

#include "format/keys.h"
#include "format/rc4.h"

namespace vx::util {

std::string decode_particle(std::string_view file_bytes) {
  std::string text = format::rc4(file_bytes, format::keys::kParticle);
  size_t zero = text.find('\0');
  if (zero != std::string::npos) text.resize(zero);
  return text;
}

std::string encode_particle(std::string_view text) { return format::rc4(text, format::keys::kParticle); }

}  // namespace vx::util
