-- 退出 (quit): asks to close the game window as its close button does, so
-- the game's 屏幕关闭 runs and may refuse; the frame loop then ends. The
-- engine takes SIGTERM as that request while its window is open, so the
-- library raises it; on Windows it posts WM_CLOSE to the window. Without a
-- window there is nothing to close and the script just ends the program.
local ffi = require("ffi")
local WM_CLOSE, SIGTERM = 0x10, 15
if ffi.os == "Windows" then
  pcall(ffi.cdef, "int PostMessageA(void *window, unsigned int message, uintptr_t wparam, intptr_t lparam);")
else
  pcall(ffi.cdef, "int raise(int sig);")
end

function 退出()
  if not C_引擎是否创建() then
    os.exit(0)
  elseif ffi.os == "Windows" then
    ffi.load("user32").PostMessageA(ffi.cast("void *", C_取窗口句柄()), WM_CLOSE, 0, 0)
  else
    ffi.C.raise(SIGTERM)
  end
end

-- Reports an error in a frame with its line feeds made CR LF, for engines
-- that need the game to supply it; a game's own definition wins.
if not 子文本替换 then
  function 子文本替换(文本, 旧, 新)
    local 结果, 起 = {}, 1
    while 旧 ~= "" do
      local i, j = string.find(文本, 旧, 起, true)
      if not i then break end
      结果[#结果 + 1] = string.sub(文本, 起, i - 1) .. 新
      起 = j + 1
    end
    return table.concat(结果) .. string.sub(文本, 起)
  end
end
