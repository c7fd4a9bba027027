-- 动画帧集 (frame set): the frames of a VXPAK animation pack as textures.
-- Each frame carries the pack's two values as the offset of its top-left
-- corner from the point it is drawn at (a character's feet, say).
动画帧集 = class()

function 动画帧集:初始化(路径, 密码, 透明色)
  self.帧 = {}
  local 包, 数量, 起点, 终点, 值1, 值2 = loadvxpak(路径, 密码 or "")
  if not 包 then
    日志("动画包打不开: " .. 路径)
    return
  end
  for i = 1, 数量 do
    local 纹理 = loadpic(包, 起点[i], 终点[i], 透明色 or 0)
    local w, h = 画笔.纹理尺寸(纹理)
    self.帧[i] = { 纹理 = 纹理, 宽 = w, 高 = h, dx = 值1[i], dy = 值2[i] }
  end
end

function 动画帧集:数量()
  return #self.帧
end

-- Draws frame i with its offset from (x, y).
function 动画帧集:画(i, x, y, 水平翻转)
  local f = self.帧[i]
  if f then 画笔.贴图(f.纹理, x + f.dx, y + f.dy, f.宽, f.高, 水平翻转) end
end

-- 动画 (animation): a run of frames of a frame set played at a rate.
动画 = class()

function 动画:初始化(帧集, 首帧, 帧数, 每秒帧数)
  self.帧集, self.首帧, self.帧数, self.每秒帧数 = 帧集, 首帧, 帧数, 每秒帧数
  self.时间 = 0
end

function 动画:更新(秒)
  self.时间 = self.时间 + 秒
end

function 动画:重置()
  self.时间 = 0
end

function 动画:当前帧()
  return self.首帧 + math.floor(self.时间 * self.每秒帧数) % self.帧数
end

function 动画:画(x, y)
  self.帧集:画(self:当前帧(), x, y)
end
