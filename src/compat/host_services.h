// The engine side of the Windows compatibility library: the table of
// platform services it is handed at start-up.
#pragma once
#include <string>

#include "compat/win32/host.h"

namespace vx::compat {

// The table, filled once; `library_path` is where the library was loaded
// from (LoadLibraryA("user32") gives that library back).
const win32::Host& host_services(const std::string& library_path);

}  // namespace vx::compat
