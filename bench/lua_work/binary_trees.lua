-- Allocation-heavy: build and walk complete binary trees of tables.
local function make(depth)
  if depth == 0 then return {} end
  depth = depth - 1
  return {make(depth), make(depth)}
end
local function count(tree)
  if not tree[1] then return 1 end
  return 1 + count(tree[1]) + count(tree[2])
end
local max_depth = tonumber(arg and arg[1]) or 16
local total = 0
local long_lived = make(max_depth)
for depth = 4, max_depth, 2 do
  local iterations = 2 ^ (max_depth - depth + 4)
  for _ = 1, iterations do total = total + count(make(depth)) end
end
print(total + count(long_lived))
