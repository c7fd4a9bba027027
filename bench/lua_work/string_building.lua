-- Strings: formatting, concatenation in buffers, gsub and find, as games
-- build texts for their screens every frame.
local rounds = tonumber(arg and arg[1]) or 300000
local total = 0
for i = 1, rounds do
  local parts = {}
  for j = 1, 8 do parts[j] = string.format("%d:%s", i * j, j % 2 == 0 and "偶" or "奇") end
  local line = table.concat(parts, ",")
  line = line:gsub("%d+", function(d) return #d end)
  local s, e = line:find("奇", 1, true)
  total = total + #line + (s or 0) + (i % 7 == 0 and #(line .. i) or 0)
end
print(total)
