-- Tables as games use them: entity records created, updated through
-- methods, looked up by string keys, sorted and dropped.
local Entity = {}
Entity.__index = Entity
function Entity.new(id) return setmetatable({id = id, x = id % 640, y = id % 480, hp = 100, tags = {}}, Entity) end
function Entity:update(dt) self.x = (self.x + dt * 3) % 640 self.y = (self.y + dt * 2) % 480 self.hp = self.hp - 1 end
local frames = tonumber(arg and arg[1]) or 6000
local checksum = 0
local world, by_name = {}, {}
for frame = 1, frames do
  for i = 1, 50 do
    local e = Entity.new(frame * 50 + i)
    e.tags["t" .. (i % 5)] = true
    world[#world + 1] = e
    by_name["e" .. e.id] = e
  end
  for _, e in ipairs(world) do e:update(0.016) end
  if frame % 20 == 0 then
    table.sort(world, function(p, q) return p.hp < q.hp or (p.hp == q.hp and p.id < q.id) end)
    local kept = {}
    for _, e in ipairs(world) do
      if e.hp > 60 then kept[#kept + 1] = e else by_name["e" .. e.id] = nil end
    end
    world = kept
  end
  checksum = checksum + #world
end
print(checksum)
