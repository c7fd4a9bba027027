-- The smallest game: prints through the debug output and ends.
print("你好, vxengine!")
