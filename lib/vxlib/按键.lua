-- 键 (KEY): Windows virtual-key codes by name, for C_取按键按下,
-- C_取按键弹起 and C_取按键事件. Chinese and English names give the same
-- codes: 键.空格 == 键.SPACE == 0x20. Letters and digits go by their
-- character (键.A, 键["1"]); mouse buttons are 键.左键/MOUSE_LEFT,
-- 键.右键/MOUSE_RIGHT, 键.中键/MOUSE_MIDDLE; the arrows are 键.上/下/左/右.
键 = {
  左键 = 0x01, 右键 = 0x02, 中键 = 0x04,
  退格 = 0x08, 制表 = 0x09, 回车 = 0x0D, 上档 = 0x10, 控制 = 0x11,
  暂停 = 0x13, 大写锁定 = 0x14, 退出 = 0x1B, 空格 = 0x20,
  上翻页 = 0x21, 下翻页 = 0x22, 行尾 = 0x23, 行首 = 0x24,
  左 = 0x25, 上 = 0x26, 右 = 0x27, 下 = 0x28,
  插入 = 0x2D, 删除 = 0x2E,

  MOUSE_LEFT = 0x01, MOUSE_RIGHT = 0x02, MOUSE_MIDDLE = 0x04,
  BACKSPACE = 0x08, TAB = 0x09, ENTER = 0x0D, RETURN = 0x0D, SHIFT = 0x10, CTRL = 0x11, ALT = 0x12,
  PAUSE = 0x13, CAPSLOCK = 0x14, ESC = 0x1B, ESCAPE = 0x1B, SPACE = 0x20,
  PAGEUP = 0x21, PAGEDOWN = 0x22, END = 0x23, HOME = 0x24,
  LEFT = 0x25, UP = 0x26, RIGHT = 0x27, DOWN = 0x28,
  INSERT = 0x2D, DELETE = 0x2E,
}
for i = 0, 25 do
  local 字母 = string.char(65 + i)
  键[字母] = 65 + i
end
for i = 0, 9 do
  键[tostring(i)] = 48 + i
end
for i = 1, 12 do
  键["F" .. i] = 0x6F + i
end
KEY = 键
