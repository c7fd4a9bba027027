/*
 * Loads the engine binary, refuses anything that is not an executable or that already carries the
 * encrypted-game marker, and returns a stripped copy of its bytes for packaging.
 */
#include "engine_copy.h"

#include "boot/bundle.h"
#include "platform/executable_image.h"

namespace vxtool {

std::string engine_for_packaging(const Args& args) {
  const std::string path = find_engine(args).string();
  std::string executable = read_bytes(path);
  if (!vx::platform::is_executable(executable))
    throw ToolError(path + " is not an engine: not a 64-bit ELF program; give vxengine with --engine");
  if (executable.find(vx::boot::encrypted_start_marker()) != std::string::npos)
    throw ToolError("the engine binary already carries a game; give a plain vxengine with --engine");
  return vx::platform::strip_executable(executable);
}

}  // namespace vxtool
