// vxtool's commands. Each takes the arguments after its name, parsed by its
// row of the command table.
#pragma once
#include <span>

#include "cli.h"

namespace vxtool {

int bundle_command(const Args& args);
int libfile_command(const Args& args);
int run_command(const Args& args);
int list_command(const Args& args);
int extract_command(const Args& args);
int vxpak_command(const Args& args);
int pack_command(const Args& args);
int map_command(const Args& args);
int particle_command(const Args& args);
int play_command(const Args& args);
int convert_command(const Args& args);
int compile_command(const Args& args);

// Every command, in the order `vxtool --help` lists them.
std::span<const Command> commands();

}  // namespace vxtool
