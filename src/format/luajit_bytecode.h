// The layout of a LuaJIT 2.1 bytecode dump, checked before LuaJIT reads it.
// LuaJIT's own reader trusts the counts and sizes inside a dump: a chunk cut
// short or damaged makes it read and copy past the chunk's end. Every chunk
// the engine loads passes this check first.
#pragma once
#include <string_view>

namespace vx::format {

// Whether `bytes`, a dump with a header LuaJIT accepts (ESC 'L' 'J',
// version 2, known flags), is laid out so that reading it stays inside it:
// every prototype's counts and sizes fit its length, the constants, table
// templates, number constants and debug information are complete, child
// prototypes exist when referenced, the dump ends with its terminator and
// leaves one main prototype. Dumps with another header are not judged here
// (true): LuaJIT refuses them itself without reading further.
// The instructions themselves are not checked.
bool luajit_dump_is_well_formed(std::string_view bytes);

}  // namespace vx::format
