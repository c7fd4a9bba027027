-- demolib: the demo game's support library, written as on Windows. Drawing
-- through opengl32 (LuaJIT's ffi), animations from VXPAK packs, maps, a
-- spectrum bar, INI settings, and the Win32 calls the game makes (tick
-- count, a confirmation box, sounds), as classes made with the engine's
-- `class` helper.
--
-- `vxtool run GAME --lib demolib` and `vxtool bundle GAME --lib demolib`
-- carry it; it runs before the game's main script. Lib_Main_ comes last in
-- the library, so every class file below is in the library store by now.

-- One line of output that shows at once: the editor's text box in debug
-- mode, standard output in a packaged game.
function 日志(...)
  print(...)
  io.stdout:flush()
end

-- Replaces every occurrence of 旧 in 文本 by 新 (plain text, no patterns).
-- The engine calls it to report an error in a frame, so every game needs it.
function 子文本替换(文本, 旧, 新)
  local 结果, 起 = {}, 1
  while true do
    local i, j = string.find(文本, 旧, 起, true)
    if not i or 旧 == "" then break end
    结果[#结果 + 1] = string.sub(文本, 起, i - 1) .. 新
    起 = j + 1
  end
  return table.concat(结果) .. string.sub(文本, 起)
end

Libdofile("画笔")
Libdofile("动画")
Libdofile("地图")
Libdofile("频谱条")
Libdofile("设置")
Libdofile("系统")
