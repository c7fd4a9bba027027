#include "script/script_globals.h"

#include "textbase/encoding.h"
#include "script/lua_state.h"

namespace vx::script {
namespace {

// class(super): a class table with the raw fields 初始化 (initializer, false
// until set), super and 创建 (constructor). Other keys assigned to the class
// land in its method table; instances look methods up there and, through
// the superclass's method table, up the chain. Constructing runs the
// initializers from the root class down, each with all arguments.
const char kClassHelper[] = R"(local registry = {}
function class(super)
  local C = {}
  local M = {}
  rawset(C, "初始化", false)
  rawset(C, "super", super)
  registry[C] = M
  local function initialize(K, O, ...)
    if K.super then initialize(K.super, O, ...) end
    local init = rawget(K, "初始化")
    if init then init(O, ...) end
  end
  rawset(C, "创建", function(...)
    local O = setmetatable({}, {__index = registry[C]})
    initialize(C, O, ...)
    return O
  end)
  setmetatable(C, {__newindex = M, __call = function(t, ...) return t["创建"](...) end})
  if super ~= nil then setmetatable(M, {__index = registry[super]}) end
  return C
end)";

const char kEmptyEventFunctions[] =
    "function 屏幕获得焦点() end\r\nfunction 屏幕失去焦点() end\r\nfunction 窗口大小被改变() end";

}  // namespace

bool define_class_helper(lua_State* L, std::string_view chunk_name) {
  return run_chunk(L, textbase::gbk(kClassHelper), chunk_name);
}

bool define_empty_event_functions(lua_State* L) { return run_chunk(L, textbase::gbk(kEmptyEventFunctions), ""); }

}  // namespace vx::script
