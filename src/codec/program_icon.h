// The icon and the name of a Windows program from the resource section of
// its PE file (.exe): the first icon group, put together as the bytes of an
// .ico file, and the product name of its version resource.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vx::codec {

// The .ico file of the program's first RT_GROUP_ICON resource with every
// RT_ICON image it names that the file holds; nothing when the bytes are
// not a PE file, have no icon, or their headers point outside the file.
std::optional<std::string> icon_of_windows_program(std::string_view pe_file);

// The ProductName (else FileDescription) text of the program's version
// resource, in UTF-8; nothing when there is none or it is empty.
std::optional<std::string> product_name_of_windows_program(std::string_view pe_file);

}  // namespace vx::codec
