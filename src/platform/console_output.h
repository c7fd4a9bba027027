// What scripts write to standard output and standard error (print,
// io.write, io.stderr:write) is GBK. A terminal or log read in a UTF-8 (or
// any other non-GBK) locale gets it converted to the locale's character set;
// VX_OUTPUT_ENCODING=gbk keeps the raw GBK bytes.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace vx::platform {

// The character set to convert script output to, or empty when GBK bytes
// go out unchanged: the setting says gbk, the locale's set is GBK or one of
// its relatives, or it is plain ASCII (the C locale passes bytes through).
std::string console_charset();

// Points the process's stdout at a stream that converts GBK to `charset`
// and writes to the real standard output, and runs `open_libraries` with
// stderr likewise converted, so that libraries which take the standard
// streams as they start (Lua's io library) keep both converting streams.
// The engine's own messages on standard error stay UTF-8.
void convert_script_output(const std::string& charset, const std::function<void()>& open_libraries);

// Writes a GBK report (a script error) to standard error in the console's
// character set, as script output is converted, and flushes it.
void write_report_to_console(std::string_view gbk_text);

}  // namespace vx::platform
