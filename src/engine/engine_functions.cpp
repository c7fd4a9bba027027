// Script functions of the engine core: window, frame loop, input, textures.
#include "engine/engine_functions.h"

#include <vector>

#include "engine/families.h"

namespace vx::engine {

script::ScriptFunctions engine_core_functions() {
  static const std::vector<script::ScriptFunction> family = [] {
    std::vector<script::ScriptFunction> all;
    for (script::ScriptFunctions area :
         {window_script_functions(), frame_script_functions(), input_script_functions(), texture_script_functions()})
      all.insert(all.end(), area.begin(), area.end());
    return all;
  }();
  return family;
}

}  // namespace vx::engine
