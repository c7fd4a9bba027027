// The desktop clipboard as GBK text. The system holds UTF-8; characters GBK
// cannot represent arrive as "?".
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vx::platform {

// The clipboard's text, or nothing when it holds no text (or no window
// system is running).
std::optional<std::string> clipboard_text();

// Puts the text on the clipboard; false when the system refused it.
bool set_clipboard_text(std::string_view gbk_text);

}  // namespace vx::platform
