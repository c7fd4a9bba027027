// vxtool's commands. Each takes the arguments after its name.
#pragma once

namespace vxtool {

int bundle_command(int argc, char** argv);
int libfile_command(int argc, char** argv);
int run_command(int argc, char** argv);
int list_command(int argc, char** argv);
int extract_command(int argc, char** argv);
int vxpak_command(int argc, char** argv);
int pack_command(int argc, char** argv);
int map_command(int argc, char** argv);
int particle_command(int argc, char** argv);
int play_command(int argc, char** argv);
int convert_command(int argc, char** argv);

}  // namespace vxtool
