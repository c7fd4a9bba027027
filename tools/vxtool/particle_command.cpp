// particle: encrypts a text into a particle file and decrypts one back.
#include <cstdio>

#include "cli.h"
#include "commands.h"
#include "util/particle_file.h"

namespace vxtool {

int particle_command(const Args& args) {
  std::string action = args.need_positional(0, "encrypt or decrypt");
  std::string input = read_bytes(args.need_positional(1, "input file"));
  if (action == "encrypt") {
    if (!args.has("-o")) throw ToolError("missing -o PARTICLEFILE");
    write_bytes(args.get("-o"), vx::util::encode_particle(input));
  } else if (action == "decrypt") {
    // The same cipher both ways: decrypting gives every byte back.
    std::string text = vx::util::encode_particle(input);
    if (args.has("-o"))
      write_bytes(args.get("-o"), text);
    else
      std::fwrite(text.data(), 1, text.size(), stdout);
  } else {
    throw ToolError("unknown action '" + action + "' (encrypt or decrypt)");
  }
  return 0;
}

}  // namespace vxtool
