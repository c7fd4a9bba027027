#include "engine_copy.h"

#include "boot/bundle.h"
#include "platform/executable_image.h"

namespace vxtool {

std::string engine_for_packaging(const Args& args) {
  std::string executable = read_bytes(find_engine(args));
  if (executable.find(vx::boot::encrypted_start_marker()) != std::string::npos)
    throw ToolError("the engine binary already carries a game; give a plain vxengine with --engine");
  return vx::platform::strip_executable(executable);
}

}  // namespace vxtool
