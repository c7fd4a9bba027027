-- 星星收集 (star collector): the vxengine demo game.
--
-- A hero from an animation pack walks over a map (arrow keys/WASD, or a
-- click on the ground) and collects stars; the score, the FPS and messages
-- are texture text; the player's name goes into an input box (Chinese
-- through the input method) and, with the best score and the music switch,
-- into 设置.ini; background music with a spectrum bar, a sound for each
-- star; F12 saves a screenshot, F9 raises a script error to show the error
-- screen. The engine's standard library vxlib (键, 画图, 帧计时器) and the
-- demo's library demolib (画笔, 动画帧集, 地图, 频谱条, 设置) are loaded
-- before this script.
require("player")
require("hud")

local 宽, 高 = 800, 600
local TILE = 32

-- The world's materials (make_assets.py writes them in this order) that the
-- hero cannot walk through: water, stone, trees, rocks. Stars are material 9.
local 阻挡素材 = { [4] = true, [5] = true, [6] = true, [8] = true }
local 星星素材 = 9

设定 = 设置("设置.ini", "演示")
设定:写("启动次数", 设定:读数("启动次数", 0) + 1)

C_引擎_创建("vxengine 演示 · 星星收集", 60, 宽, 高, true, true, true, "data/icon.ico", false)
C_置垂直同步(false)

local 世界 = 地图("data/world.map")
local 英雄帧 = 动画帧集("data/hero.pak", "演示")
-- The hero starts where the last game ended (设置.ini's 位置) when that
-- place lies inside the world.
local function 起点()
  local x, y = 设定:读("位置", ""):match("^(%d+),(%d+)$")
  x, y = tonumber(x), tonumber(y)
  if x and x >= TILE and y >= TILE and x < 世界.宽 - TILE and y < 世界.高 - TILE then return x, y end
  return 20 * TILE + 16, 16 * TILE + 26
end
local 主角 = 玩家(英雄帧, 起点())
界面.创建()
C_输入置文本(界面.名字框, 设定:读("玩家名", ""))

-- Blocked tiles: the tile under each blocking sprite's bottom centre.
local 阻挡 = {}
for 层 = 1, 2 do
  for _, s in ipairs(世界:精灵(层)) do
    if 阻挡素材[s.ui] then
      阻挡[math.floor((s.y + s.高 - 1) / TILE) * 1000 + math.floor((s.x + s.宽 / 2) / TILE)] = true
    end
  end
end
local function 能走(x, y)
  if x < TILE or y < TILE or x >= 世界.宽 - TILE or y >= 世界.高 - TILE then return false end
  for _, dx in ipairs({ -8, 8 }) do
    if 阻挡[math.floor(y / TILE) * 1000 + math.floor((x + dx) / TILE)] then return false end
  end
  return true
end

-- Stars: layer 3 of the map.
local 星星 = {}
for _, s in ipairs(世界:精灵(3)) do
  if s.ui == 星星素材 then 星星[#星星 + 1] = { 精灵 = s, 拾取 = false } end
end

local 状态 = { 得分 = 0, 星星总数 = #星星, 最高分 = 设定:读数("最高分", 0), 消息 = "", 消息时间 = 0 }
local 开局时间 = 系统.毫秒()
local 时钟 = 帧计时器(0.1)
local 截图数 = 0
local 上次打字中 = false
local 上次文字 = 设定:读("玩家名", "")

local function 提示(文字, 秒)
  状态.消息, 状态.消息时间 = 文字, 秒 or 4
  日志("消息: " .. 文字)
end

-- Sound: the music loops; a short sound for each star.
BASS_Init()
local 音乐 = BASS_StreamCreateFile("data/music.wav")
BASS_ChannelFlags(音乐, 4)  -- BASS_SAMPLE_LOOP
BASS_ChannelSetAttribute(音乐, 设定:读数("音乐音量", 0.6))
local 音乐开 = 设定:读("音乐", "开") == "开"
if 音乐开 then BASS_ChannelPlay(音乐, false) end

local 名字 = 设定:读("玩家名", "")
提示(名字 ~= "" and ("欢迎回来，" .. 名字 .. "！收集全部星星吧。") or "收集全部星星！先在上方输入你的名字。")

local function 保存名字()
  名字 = C_输入取文本(界面.名字框)
  设定:写("玩家名", 名字)
  C_输入置焦点(界面.名字框, false)
  提示(名字 ~= "" and ("你好，" .. 名字 .. "！名字已保存。") or "名字已清空。")
end

local function 截图()
  截图数 = 截图数 + 1
  local 文件 = os.getenv("VX_DEMO_SCREENSHOT") or string.format("截图%d.bmp", 截图数)
  C_截图(文件, 0, 0, 0, 0)
  提示("截图已保存: " .. 文件, 3)
end

local function 按下(键) return C_取按键按下(键) end
local function 按住(键) return C_取按键事件(键) end

function 屏幕逻辑()
  local 秒 = 时钟:更新()
  local mx, my = C_取鼠标坐标()
  C_输入更新(界面.名字框)
  local 打字中 = C_输入取焦点(界面.名字框)
  if 打字中 ~= 上次打字中 then
    日志(打字中 and "名字框: 获得焦点" or "名字框: 失去焦点")
    上次打字中 = 打字中
  end
  local 文字 = C_输入取文本(界面.名字框)
  if 文字 ~= 上次文字 then
    日志("名字框文字: " .. 文字)
    上次文字 = 文字
  end

  if 打字中 then
    if 按下(键.回车) then 保存名字() end
    if 按下(键.退出) then C_输入置焦点(界面.名字框, false) end
  else
    if 按下(键.F2) then C_输入置焦点(界面.名字框, true) end
    if 按下(键.M) then
      音乐开 = not 音乐开
      if 音乐开 then BASS_ChannelPlay(音乐, false) else BASS_ChannelPause(音乐) end
      设定:写("音乐", 音乐开 and "开" or "关")
      提示(音乐开 and "音乐：开" or "音乐：关", 2)
    end
    if 按下(键.F9) then
      日志("F9: 脚本错误")
      local 不存在的表 = nil
      不存在的表.字段 = 1  -- attempt to index a nil value: the error screen shows it
    end
  end
  if 按下(键.F12) then 截图() end

  -- a click on the ground walks there; a click elsewhere leaves the name box
  if 按下(键.左键) and not 界面.在名字框上(mx, my) then
    if 打字中 then C_输入置焦点(界面.名字框, false) end
    if my > 44 and my < 556 then
      local 相机x, 相机y = 相机位置()
      主角:走向(mx + 相机x, my + 相机y)
    end
  end

  local dx, dy = 0, 0
  if not 打字中 then
    if 按住(键.左) or 按住(键.A) then dx = dx - 1 end
    if 按住(键.右) or 按住(键.D) then dx = dx + 1 end
    if 按住(键.上) or 按住(键.W) then dy = dy - 1 end
    if 按住(键.下) or 按住(键.S) then dy = dy + 1 end
  end
  主角:更新(秒, dx, dy, 能走)

  for _, 星 in ipairs(星星) do
    local s = 星.精灵
    local ex, ey = s.x + s.宽 / 2 - 主角.x, s.y + s.高 / 2 - (主角.y - 16)
    if not 星.拾取 and ex * ex + ey * ey < 24 * 24 then
      星.拾取 = true
      状态.得分 = 状态.得分 + 1
      系统.音效("data/coin.wav")
      if 状态.得分 > 状态.最高分 then
        状态.最高分 = 状态.得分
        设定:写("最高分", 状态.最高分)
      end
      if 状态.得分 == 状态.星星总数 then
        提示(string.format("全部收集！用时 %d 秒。星星又出现了。", math.floor((系统.毫秒() - 开局时间) / 1000)))
        for _, 另 in ipairs(星星) do 另.拾取 = false end
        状态.得分, 开局时间 = 0, 系统.毫秒()
      else
        提示(string.format("+1 ★  还剩 %d 颗", 状态.星星总数 - 状态.得分), 2)
      end
    end
  end

  状态.消息时间 = 状态.消息时间 - 秒
  if 状态.消息时间 <= 0 then 状态.消息 = "" end
  界面.频谱:更新(音乐, 秒)
end

-- The view follows the hero and stays inside the world.
function 相机位置()
  local x = math.max(0, math.min(世界.宽 - 宽, 主角.x - 宽 / 2))
  local y = math.max(-44, math.min(世界.高 - 高 + 44, 主角.y - 高 / 2))
  return math.floor(x), math.floor(y)
end

-- The ground changes only with the camera: drawn from the cache while the
-- view stands still.
local 地面 = 画面缓存()

function 屏幕渲染()
  清屏(ARGB(255, 24, 28, 40))
  local 相机x, 相机y = 相机位置()
  地面:画(相机x .. "," .. 相机y, function() 世界:画层(1, 相机x, 相机y, 宽, 高) end)

  -- Trees, flowers, rocks, stars and the hero, drawn from the back (top)
  -- to the front (bottom), so the hero walks behind a tree's crown.
  local 物体 = {}
  for _, s in ipairs(世界:精灵(2)) do
    if s.x + s.宽 > 相机x and s.x < 相机x + 宽 and s.y + s.高 > 相机y and s.y < 相机y + 高 then
      物体[#物体 + 1] = { 底 = s.y + s.高, 精灵 = s }
    end
  end
  local 浮动 = math.sin(C_取运行时间() / 250) * 3
  for _, 星 in ipairs(星星) do
    if not 星.拾取 then 物体[#物体 + 1] = { 底 = 星.精灵.y + 星.精灵.高, 星 = 星.精灵 } end
  end
  物体[#物体 + 1] = { 底 = 主角.y, 主角 = true }
  table.sort(物体, function(a, b) return a.底 < b.底 end)
  for _, o in ipairs(物体) do
    if o.主角 then
      主角:画(相机x, 相机y)
    elseif o.星 then
      画图(o.星.纹理, o.星.x - 相机x, o.星.y - 相机y + 浮动)
    else
      世界:画精灵(o.精灵, 相机x, 相机y)
    end
  end

  界面.画(状态)
end

function 屏幕关闭()
  if not 系统.确认("要离开星星收集吗？", "星星收集") then return false end
  设定:写("位置", string.format("%d,%d", 主角.x, 主角.y))
  日志("再见")
  return true
end

日志(string.format("演示开始: 地图 %dx%d, %d 层, %d 颗星星, 窗口 %d, 主角在 %d,%d", 世界.宽, 世界.高, 世界.层数, #星星,
                   C_取窗口句柄(), 主角.x, 主角.y))
