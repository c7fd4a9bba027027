// The icon of a Windows program: the first icon group in the resource
// section of a PE file (.exe), put together as the bytes of an .ico file.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vx::platform {

// The .ico file of the program's first RT_GROUP_ICON resource with every
// RT_ICON image it names that the file holds; nothing when the bytes are
// not a PE file, have no icon, or their headers point outside the file.
std::optional<std::string> icon_of_windows_program(std::string_view pe_file);

}  // namespace vx::platform
