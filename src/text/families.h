// The script-function families of the text module (boot/families.cpp registers
// them at start-up).
#pragma once
#include "script/registry.h"

namespace vx::text {

script::ScriptFunctions bitmap_font_functions();   // bitmap-font text objects (5)
script::ScriptFunctions texture_text_functions();  // texture text (9)
script::ScriptFunctions input_box_functions();     // text input box (13)

}  // namespace vx::text
