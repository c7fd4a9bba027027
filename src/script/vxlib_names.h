// The globals that the standard support library vxlib (lib/vxlib) defines.
// A game that uses them without the library gets "attempt to index global
// '键'" and the like; these tell the maker why.
#pragma once
#include <span>
#include <string>
#include <string_view>

namespace vx::script {

// UTF-8 names, in the library's order (a unit test keeps them in step with
// lib/vxlib).
std::span<const std::string_view> vxlib_globals();

// For an error message (GBK) about a global that vxlib defines: a line that
// names the library and how to add it; empty otherwise.
std::string vxlib_name_hint(std::string_view gbk_message);

}  // namespace vx::script
