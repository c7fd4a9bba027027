-- 界面 (the HUD): top bar with the name box, score and FPS; a message line;
-- the spectrum of the music; the help line. Texts are texture text (one
-- object per line, so each is rendered again only when it changes).
界面 = {}

local 白 = ARGB(255, 255, 255, 255)
local 金 = ARGB(255, 255, 214, 64)
local 浅灰 = ARGB(255, 210, 214, 220)
local 名字框区域 = { x = 92, y = 9, 宽 = 196, 高 = 26 }
local 帮助文字 = "方向键/WASD 移动 · 点击地面走过去 · 点名字框或按 F2 改名，回车确认 · M 音乐开关"
  .. C_换行符() .. "F12 截图 · F9 触发脚本错误（显示错误画面）· Move with the arrows, click to walk"

function 界面.创建()
  界面.标签 = C_纹理字创建("黑体", 18, true, 0)
  界面.得分 = C_纹理字创建("黑体", 18, true, 1)
  界面.帧率 = C_纹理字创建("Arial", 16, true, 1)
  界面.消息 = C_纹理字创建("黑体", 22, true, 1)
  界面.帮助 = C_纹理字创建("黑体", 14, true, 0)
  -- name box: 16 bytes at most (8 Chinese characters), takes the mouse
  界面.名字框 = C_输入创建(名字框区域.宽 - 8, 名字框区域.高, "黑体", 16, false, false, true, false, false,
    false, 16, ARGB(255, 60, 110, 200), ARGB(255, 255, 255, 255), true)
  界面.频谱 = 频谱条(640, 498, 144, 40, 24)
end

-- Whether (x, y) lies on the name box.
function 界面.在名字框上(x, y)
  local r = 名字框区域
  return x >= r.x and x < r.x + r.宽 and y >= r.y and y < r.y + r.高
end

-- A texture text's bitmap is as wide as its bytes allow, not its ink; a bold
-- made from a regular face (黑体 has none of its own) may draw wider on some
-- systems, so bold lines get two blanks of room at their end.
local function 粗体留白(文字) return 文字 .. "  " end

function 界面.画(状态)
  -- top bar
  画矩形(0, 0, 800, 44, ARGB(200, 16, 20, 32))
  C_纹理字显示(界面.标签, 14, 12, "玩家名", 浅灰)
  local r = 名字框区域
  local 有焦点 = C_输入取焦点(界面.名字框)
  画矩形(r.x, r.y, r.宽, r.高, ARGB(255, 32, 40, 60))
  画笔.边框(r.x, r.y, r.宽, r.高, 2, 有焦点 and 120 or 80, 有焦点 and 180 or 96, 有焦点 and 255 or 120, 255)
  C_输入显示(界面.名字框, r.x + 5, r.y + 5, 白)
  C_纹理字显示(界面.得分, 316, 12,
    粗体留白(string.format("★ 得分 %d / %d   最高 %d", 状态.得分, 状态.星星总数, 状态.最高分)), 金)
  C_纹理字显示(界面.帧率, 700, 13, 粗体留白(string.format("FPS %d", C_取FPS())), 白)

  -- message line
  if 状态.消息 ~= "" then
    画矩形(0, 500, 620, 40, ARGB(120, 0, 0, 0))
    C_纹理字显示(界面.消息, 16, 508, 粗体留白(状态.消息), 白)
  end
  界面.频谱:画()

  -- help line
  画矩形(0, 556, 800, 44, ARGB(200, 16, 20, 32))
  C_纹理字显示(界面.帮助, 14, 562, 帮助文字, 浅灰)
end
