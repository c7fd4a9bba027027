/*
 * Reports script errors: error_check takes the text on top of the Lua stack, adds a hint,
 * translates it, writes error.txt and shows it either in a message box or through the display set
 * by set_error_display. start_error_reporting arms the box, and error_check disarms it on every
 * call, found or not. Only the first check after start-up can take the box by that flag; later
 * reports take it only when no display is set or the display returns false.
 */
#include "script/error_report.h"

#include <utility>
#include <vector>

#include "platform/console_output.h"
#include "textbase/encoding.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "script/args.h"
#include "script/script_host.h"
#include "script/script_source.h"
#include "script/vxlib_names.h"

namespace vx::script {
namespace {

// English pattern and Chinese replacement, applied in this order.
const char* const kTranslations[][2] = {
    {"attempt to index global 'Bass音效' (a nil value)", "尚未添加Bass音效支持库!"},
    {"attempt to index global 'C_动画包' (a nil value)", "尚未添加VXPAK动画包支持库!"},
    {"attempt to index global 'C_动画包组' (a nil value)", "尚未添加VXPAK动画包支持库!"},
    {"attempt to index a nil value", "尝试索引一个空值"},
    {"attempt to call a nil value", "尝试调用一个空值"},
    {"attempt to call global", "尝试调用全局"},
    {"attempt to index global", "尝试索引全局"},
    {"attempt to perform arithmetic on local", "执行局部算术操作时发生错误"},
    {"attempt to perform arithmetic on global", "执行全局算术操作时发生错误"},
    {"attempt to perform arithmetic on", "尝试执行算术"},
    {"unexpected symbol near", "错误的符号位置"},
    {"cannot open", "无法打开"},
    {"No such file or directory", "无法找到文件或目录"},
    {"attempt to call field", "调用失败"},
    {"attempt to concatenate", "试图连接"},
    {"global", "全局"},
    {"a nil value", "为空值"},
    {"a boolean value", "为逻辑型"},
    {"a string value", "为文本型"},
    {"a table value", "为表"},
    {"attempt to call method", "尝试调用方法"},
    {"not enough memory", "内存不足"},
    {"bad argument", "参数错误"},
    {"cannot convert", "不能将"},
    {"missing declaration for symbol", "缺少声明符号"},
    {"stack overflow", "推栈溢出"},
    {"cannot load incompatible bytecode", "无法加载不兼容的字节码"},
};

const std::vector<std::pair<std::string, std::string>>& translation_table() {
  // Built once, on the first call, with both columns converted to GBK so the patterns match the
  // GBK error texts.
  static const auto table = [] {
    std::vector<std::pair<std::string, std::string>> t;
    for (const auto& row : kTranslations) t.emplace_back(textbase::gbk(row[0]), textbase::gbk(row[1]));
    return t;
  }();
  return table;
}

}  // namespace

void set_error_display(ErrorDisplay display) { host().error_display = display; }

void start_error_reporting() {
  // Builds the table now rather than at the first error.
  translation_table();
  host().translate_errors = true;
  host().report_with_message_box = true;
}

std::string translate_error(std::string text) {
  // Order matters. For "attempt to index global 'x' (a nil value)", the "attempt to index global"
  // row gives "尝试索引全局 'x' (a nil value)", and "a nil value" then gives "为空值". The later "global"
  // row then finds nothing to replace.
  for (const auto& [pattern, replacement] : translation_table()) {
    size_t at = text.find(pattern);
    // Only the first occurrence of each pattern is replaced.
    if (at != std::string::npos) text.replace(at, pattern.size(), replacement);
  }
  return text;
}

bool error_check(lua_State* L) {
  ScriptHost& state = host();
  // Only string or number values count as an error text, and arg_text cuts the text at its first
  // NUL.
  std::string text = lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER ? arg_text(L, -1) : "";
  bool found = !text.empty();
  if (found) {
    state.script_error_reported = true;
    std::string hint = mis_decoded_name_hint(text);
    if (hint.empty()) hint = vxlib_name_hint(text);
    // Hints are taken from the untranslated text, because translation would replace this phrase
    // with its Chinese text.
    if (hint.empty() && state.debug && text.find("cannot load incompatible bytecode") != std::string::npos)
      hint = state.bytecode_hint;
    if (state.translate_errors) text = translate_error(std::move(text));
    text += "\r\n";
    if (!hint.empty()) text += hint + "\r\n";
    if (state.debug) state.editor.append(text);
    platform::write_native_file("error.txt", text);
    // Without a display every report is boxed, whatever the flag says.
    const bool boxed = state.report_with_message_box || !state.error_display;
    // The error screen is only in the window: a packaged game started from
    // a terminal says it there too (a message box, silent ones included,
    // writes itself).
    if (!boxed && !state.debug && !platform::message_boxes_are_silent())
      platform::write_report_to_console(textbase::gbk("发现错误:\r\n") + text);
    // When boxed, the display is never called. A display that returns false falls back to the
    // message box.
    if (boxed || !state.error_display(text))
      platform::error_box(textbase::gbk("发现错误:\r\n") + text, textbase::gbk("错误"));
  }
  // Cleared even when no error was found.
  state.report_with_message_box = false;
  return found;
}

}  // namespace vx::script
