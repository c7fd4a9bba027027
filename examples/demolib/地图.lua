-- 地图 (map): a map file's layers of sprites over its material textures.
-- Only one map is loaded at a time (the engine keeps one map state).
地图 = class()

function 地图:初始化(路径)
  C_清理地图数据()
  self.层数 = C_加载地图数据(路径)
  self.层 = {}
  self.宽, self.高 = 0, 0
  local 尺寸 = {}
  for i = 1, self.层数 do
    local 精灵们 = 读入层数据(i) or {}
    for _, s in ipairs(精灵们) do
      s.纹理 = 取地图纹理(s.ui)
      if not 尺寸[s.ui] then 尺寸[s.ui] = { 画笔.纹理尺寸(s.纹理) } end
      s.宽, s.高 = 尺寸[s.ui][1], 尺寸[s.ui][2]
      self.宽 = math.max(self.宽, s.x + s.宽)
      self.高 = math.max(self.高, s.y + s.高)
    end
    self.层[i] = 精灵们
  end
end

function 地图:精灵(层)
  return self.层[层] or {}
end

-- Draws one sprite with the view's top-left corner at (相机x, 相机y).
function 地图:画精灵(s, 相机x, 相机y)
  画笔.贴图(s.纹理, s.x - 相机x, s.y - 相机y, s.宽, s.高, s.w, s.h)
end

-- Draws the sprites of a layer that lie in the view.
function 地图:画层(层, 相机x, 相机y, 视宽, 视高)
  for _, s in ipairs(self:精灵(层)) do
    if s.x + s.宽 > 相机x and s.x < 相机x + 视宽 and s.y + s.高 > 相机y and s.y < 相机y + 视高 then
      self:画精灵(s, 相机x, 相机y)
    end
  end
end

function 地图:释放()
  C_清理地图数据()
  self.层 = {}
end
