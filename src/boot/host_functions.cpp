// The script host's own functions: debug output in debug mode, the loaders
// of the two script stores.
#include "boot/families.h"
#include "boot/store_functions.h"
#include "script/debug_output.h"

namespace vx::boot {
namespace {

const script::ScriptFunction kDebugModeFunctions[] = {
    /// args: any values
    /// results: none
    /// zh: 把参数写成一行调试输出（编辑器或终端）。
    /// en: Writes the arguments as one line of debug output (editor or terminal).
    {"print", script::debug_output, 0},
    /// args: any values
    /// results: none
    /// zh: 与 print 相同。
    /// en: The same as print.
    {"调试输出", script::debug_output, 0},
    /// args: name: text
    /// results: none
    /// zh: 执行支持库中名为 name 的类文件。
    /// en: Runs the support library's class file of that name.
    {"Libdofile", libdofile, 0},
};
const script::ScriptFunction kPackagedModeFunctions[] = {
    /// args: name: text
    /// results: none
    /// zh: 执行打包游戏中名为 name 的脚本（如 "ui.menu"）。
    /// en: Runs the packaged game's script of that name (for example "ui.menu").
    {"requireL", require_l, 0},
    {"Libdofile", libdofile, 0},
};

}  // namespace

script::ScriptFunctions debug_mode_functions() { return kDebugModeFunctions; }
script::ScriptFunctions packaged_mode_functions() { return kPackagedModeFunctions; }

}  // namespace vx::boot
