-- 设置 (settings): one section of an INI file. A file name without a folder
-- lies in the current directory: the game's folder in debug mode, the
-- packaged game's own folder otherwise.
设置 = class()

function 设置:初始化(文件, 小节)
  self.文件, self.小节 = 文件, 小节
end

function 设置:读(键, 默认)
  return 读配置项(self.文件, self.小节, 键, "") or 默认
end

function 设置:读数(键, 默认)
  return tonumber(self:读(键, "")) or 默认
end

function 设置:写(键, 值)
  写配置项(self.文件, self.小节, 键, tostring(值))
end
