-- Floating point in tables: a planetary system stepped with Euler's method.
local sqrt = math.sqrt
local bodies = {}
for i = 1, 5 do
  bodies[i] = {x = i, y = i * 0.5, z = -i, vx = 0.01 * i, vy = 0, vz = -0.02 * i, mass = 1 / i}
end
local function advance(dt)
  local n = #bodies
  for i = 1, n do
    local a = bodies[i]
    for j = i + 1, n do
      local b = bodies[j]
      local dx, dy, dz = a.x - b.x, a.y - b.y, a.z - b.z
      local d2 = dx * dx + dy * dy + dz * dz
      local mag = dt / (d2 * sqrt(d2))
      a.vx, a.vy, a.vz = a.vx - dx * b.mass * mag, a.vy - dy * b.mass * mag, a.vz - dz * b.mass * mag
      b.vx, b.vy, b.vz = b.vx + dx * a.mass * mag, b.vy + dy * a.mass * mag, b.vz + dz * a.mass * mag
    end
  end
  for i = 1, n do
    local b = bodies[i]
    b.x, b.y, b.z = b.x + dt * b.vx, b.y + dt * b.vy, b.z + dt * b.vz
  end
end
for _ = 1, tonumber(arg and arg[1]) or 5000000 do advance(0.001) end
print(string.format("%.6f", bodies[1].x))
