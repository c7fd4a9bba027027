-- vxlib: the engine's standard support library. Drawing of textures and
-- shapes, named key codes, a quit request and a frame timer, for games that
-- do not want to talk to OpenGL themselves.
--
--   vxtool run GAME --lib build/src/vxlib      (debug mode)
--   vxtool bundle GAME -o OUT --lib build/src/vxlib
--
-- docs/making-games.md shows it at work. Every class file is in the library
-- store by now (Lib_Main_ runs last); run them in order.
Libdofile("按键")
Libdofile("绘图")
Libdofile("计时")
Libdofile("程序")
