# LuaJIT for the engine and the tools: Debian's source package built with the
# 32-bit frame layout and linked statically (scripts/build-luajit.sh), so the
# bytecode the Windows tools write loads, and nothing of ours loads the
# system's libluajit. Built once per build tree, at configure time.
set(VX_LUAJIT_DIR ${CMAKE_BINARY_DIR}/luajit)
execute_process(
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/build-luajit.sh ${VX_LUAJIT_DIR}
  RESULT_VARIABLE luajit_result
  ERROR_VARIABLE luajit_error)
if(NOT luajit_result EQUAL 0)
  string(STRIP "${luajit_error}" luajit_error)
  message(FATAL_ERROR "${luajit_error}")
endif()

add_library(LuaJIT::LuaJIT STATIC IMPORTED)
set_target_properties(LuaJIT::LuaJIT PROPERTIES
  IMPORTED_LOCATION ${VX_LUAJIT_DIR}/lib/libluajit.a
  INTERFACE_INCLUDE_DIRECTORIES ${VX_LUAJIT_DIR}/include
  INTERFACE_LINK_LIBRARIES "m;${CMAKE_DL_LIBS}")
