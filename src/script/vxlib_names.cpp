/*
 * Recognises Lua error messages about one of vxlib's globals and builds a hint line for them. The
 * names are kept in UTF-8 and converted to GBK for each comparison, because the messages arrive in
 * GBK.
 */
#include "script/vxlib_names.h"

#include "textbase/encoding.h"

namespace vx::script {
namespace {

constexpr std::string_view kGlobals[] = {
    "键", "KEY", "图片尺寸", "画图", "画图区域", "画线", "画矩形", "画圆", "帧计时器", "退出",
};

// The name in "global 'NAME'" (or its translation "全局 'NAME'"), or empty.
std::string_view global_named(std::string_view message) {
  // Built once, on the first call, in the same GBK encoding as the messages.
  static const std::string kTranslated = textbase::utf8_to_gbk("全局 '");
  size_t start = message.find("global '");
  if (start != std::string_view::npos) {
    start += std::string_view("global '").size();
  } else if ((start = message.find(kTranslated)) != std::string_view::npos) {
    start += kTranslated.size();
  } else {
    return {};
  }
  const size_t end = message.find('\'', start);
  // A name with no closing quote gives empty, so a cut-off message gets no hint.
  return end == std::string_view::npos ? std::string_view{} : message.substr(start, end - start);
}

}  // namespace

std::span<const std::string_view> vxlib_globals() { return kGlobals; }

std::string vxlib_name_hint(std::string_view gbk_message) {
  const std::string_view name = global_named(gbk_message);
  if (name.empty()) return "";
  for (std::string_view global : kGlobals) {
    // A global outside this list falls through to the empty result below.
    if (textbase::utf8_to_gbk(global) != name) continue;
    return textbase::gbk("提示: '") + std::string(name) +
           textbase::gbk("' 由引擎的标准支持库 vxlib 定义: 运行和打包时加上 --lib build/src/vxlib"
                         "（vxtool run/bundle 的选项）");
  }
  return "";
}

}  // namespace vx::script
