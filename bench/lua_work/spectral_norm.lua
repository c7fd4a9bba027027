-- Numeric loops over arrays: the spectral norm of an infinite matrix.
local function a(i, j)
  local ij = i + j - 1
  return 1.0 / (ij * (ij - 1) * 0.5 + i)
end
local function times(x, y, n, transpose)
  for i = 1, n do
    local sum = 0
    for j = 1, n do
      if transpose then sum = sum + a(j, i) * x[j] else sum = sum + a(i, j) * x[j] end
    end
    y[i] = sum
  end
end
local n = tonumber(arg and arg[1]) or 3000
local u, v, t = {}, {}, {}
for i = 1, n do u[i] = 1 end
for _ = 1, 10 do
  times(u, t, n, false) times(t, v, n, true)
  times(v, t, n, false) times(t, u, n, true)
end
local vbv, vv = 0, 0
for i = 1, n do vbv = vbv + u[i] * v[i] vv = vv + v[i] * v[i] end
print(string.format("%.9f", math.sqrt(vbv / vv)))
