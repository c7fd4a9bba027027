-- 帧计时器 (frame timer): the time between frames and repeating intervals,
-- from the engine's millisecond clock.
--
--   local 时钟 = 帧计时器()
--   function 屏幕逻辑()
--     local 秒 = 时钟:更新()               -- once a frame: seconds since the last frame
--     if 时钟:每隔(0.5) then ... end        -- true once every half second
--   end
帧计时器 = class()

function 帧计时器:初始化(最长一帧)
  self.最长一帧 = 最长一帧 or 0.25  -- a longer pause (loading, a dragged window) counts as this
  self.上次 = nil
  self.秒 = 0        -- the last frame's time
  self.总秒 = 0      -- all frames so far
  self.帧数 = 0
  self.累计 = {}     -- per interval of 每隔
end

-- Call once a frame; returns the seconds since the previous call (0 the first time).
function 帧计时器:更新()
  local 现在 = C_取运行时间()
  self.秒 = self.上次 and math.min((现在 - self.上次) / 1000, self.最长一帧) or 0
  self.上次 = 现在
  self.总秒 = self.总秒 + self.秒
  self.帧数 = self.帧数 + 1
  for 间隔, 时间 in pairs(self.累计) do self.累计[间隔] = 时间 + self.秒 end
  return self.秒
end

-- True in the frame in which another 间隔 seconds have passed since the
-- first call with this interval (at most once a frame).
function 帧计时器:每隔(间隔)
  local 时间 = self.累计[间隔]
  if not 时间 then
    self.累计[间隔] = 0
    return false
  end
  if 时间 >= 间隔 then
    self.累计[间隔] = 时间 - 间隔
    return true
  end
  return false
end
