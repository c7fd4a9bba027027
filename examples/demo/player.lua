-- 玩家 (the hero): walks with the keys or toward a clicked point, animated
-- from the hero's frame set (4 directions x 4 steps: down, left, right, up).
玩家 = class()

local 方向首帧 = { 下 = 1, 左 = 5, 右 = 9, 上 = 13 }
local 速度 = 150  -- pixels a second

function 玩家:初始化(帧集, x, y)
  self.帧集, self.x, self.y = 帧集, x, y
  self.方向 = "下"
  self.走路 = 动画(帧集, 1, 4, 8)
  self.目标 = nil
  self.在走 = false
end

function 玩家:走向(x, y)
  self.目标 = { x = x, y = y }
end

-- One frame: dx, dy from the keys (-1..1 each), or the way to the target;
-- 能走(x, y) tells whether the hero may stand at a point.
function 玩家:更新(秒, dx, dy, 能走)
  if dx ~= 0 or dy ~= 0 then
    self.目标 = nil
  elseif self.目标 then
    local ex, ey = self.目标.x - self.x, self.目标.y - self.y
    local 距离 = math.sqrt(ex * ex + ey * ey)
    if 距离 < 3 then
      self.目标 = nil
    else
      dx, dy = ex / 距离, ey / 距离
    end
  end
  self.在走 = dx ~= 0 or dy ~= 0
  if not self.在走 then
    self.走路:重置()
    return
  end
  if math.abs(dx) > math.abs(dy) then
    self.方向 = dx > 0 and "右" or "左"
  else
    self.方向 = dy > 0 and "下" or "上"
  end
  local 长 = math.sqrt(dx * dx + dy * dy)
  local nx = self.x + dx / 长 * 速度 * 秒
  local ny = self.y + dy / 长 * 速度 * 秒
  -- Slide along walls: try both axes, then each alone.
  if 能走(nx, ny) then
    self.x, self.y = nx, ny
  elseif 能走(nx, self.y) then
    self.x = nx
  elseif 能走(self.x, ny) then
    self.y = ny
  else
    self.目标 = nil
  end
  self.走路:更新(秒)
end

function 玩家:画(相机x, 相机y)
  local 帧 = 方向首帧[self.方向] + (self.在走 and (self.走路:当前帧() - 1) or 0)
  self.帧集:画(帧, math.floor(self.x - 相机x), math.floor(self.y - 相机y))
end
