// particle: encrypts a text into a particle file and decrypts one back.
#include <cstdio>

#include "cli.h"
#include "commands.h"
#include "help.h"
#include "util/particle_file.h"

namespace vxtool {

int particle_command(int argc, char** argv) {
  if (wants_help(argc, argv,
                 "usage: vxtool particle encrypt TEXTFILE -o PARTICLEFILE\n"
                 "       vxtool particle decrypt PARTICLEFILE [-o TEXTFILE]\n"
                 "\n"
                 "A particle file is the RC4 encryption of a text that the game's scripts parse;\n"
                 "the engine's 读入粒子文件 returns the text. Bytes are kept as they are, so write\n"
                 "the text in GBK, as the scripts expect it. decrypt without -o writes the text to\n"
                 "standard output. The key is this build's particle key (VX_PARTICLE_KEY).\n"))
    return 0;
  Args args = parse_args(argc, argv);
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
