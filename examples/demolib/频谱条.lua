-- 频谱条 (spectrum bar): bars over the spectrum of a playing stream, from
-- its 256-sample FFT (128 useful values), spread over the bars on a
-- logarithmic scale, rising at once and falling slowly.
频谱条 = class()

local BASS_DATA_FFT256 = 0x80000000

function 频谱条:初始化(x, y, 宽, 高, 条数)
  self.x, self.y, self.宽, self.高, self.条数 = x, y, 宽, 高, 条数
  self.值 = {}
  for i = 1, 条数 do self.值[i] = 0 end
end

function 频谱条:更新(流, 秒)
  local fft = BASS_ChannelGetData(流, BASS_DATA_FFT256)
  local 起 = 1
  for i = 1, self.条数 do
    local 止 = math.max(起, math.floor(2 ^ (i * 7 / self.条数)))
    local 峰 = 0
    for k = 起 + 1, math.min(止 + 1, 128) do 峰 = math.max(峰, fft[k] or 0) end
    起 = 止
    local 目标 = math.min(1, math.sqrt(峰) * 1.6)
    self.值[i] = math.max(目标, self.值[i] - 秒 * 1.5)
  end
end

-- The loudest bar (0..1).
function 频谱条:最大值()
  local m = 0
  for i = 1, self.条数 do m = math.max(m, self.值[i]) end
  return m
end

function 频谱条:画()
  local 条宽 = self.宽 / self.条数
  画笔.矩形(self.x - 4, self.y - 4, self.宽 + 8, self.高 + 8, 0, 0, 0, 140)
  for i = 1, self.条数 do
    local h = math.max(2, self.值[i] * self.高)
    local v = self.值[i]
    画笔.矩形(self.x + (i - 1) * 条宽 + 1, self.y + self.高 - h, 条宽 - 2, h,
      math.floor(80 + 175 * v), math.floor(220 - 120 * v), 90, 230)
  end
end
