// Opening a URL or a file with the desktop's default application.
#pragma once
#include <string>

namespace vx::platform {

// A URL ("scheme://...") as it is, or a native file path; false when the
// desktop has no opener or refused.
bool open_with_desktop(const std::string& url_or_native_path);

}  // namespace vx::platform
