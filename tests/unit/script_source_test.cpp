// Scripts saved as UTF-8: detection, conversion to GBK with places named
// for characters GBK lacks, and the hint for names read in the wrong
// encoding.
#include <gtest/gtest.h>

#include <vector>

#include "textbase/encoding.h"
#include "script/script_source.h"

using vx::textbase::gbk;
using vx::script::SourceEncoding;

namespace {

TEST(ScriptSource, Utf8ValidityFollowsTheStandard) {
  struct Case {
    const char* bytes;
    size_t valid_prefix;
  } cases[] = {
      {"", 0},
      {"plain ascii", 11},
      {"\xE5\xBC\x95\xE6\x93\x8E", 6},   // 引擎
      {"\xF0\x9F\x98\x80", 4},           // U+1F600
      {"a\xC0\xAF", 1},                  // overlong "/"
      {"a\xE0\x80\xAF", 1},              // overlong, three bytes
      {"ab\xED\xA0\x80", 2},             // a surrogate
      {"\xF4\x90\x80\x80", 0},           // above U+10FFFF
      {"\xE5\xBC", 0},                   // cut short
      {"x\x80", 1},                      // a lone continuation byte
      {"\xD6\xD0\xCE\xC4", 0},           // GBK 中文
  };
  for (const Case& c : cases) EXPECT_EQ(vx::textbase::valid_utf8_prefix(c.bytes), c.valid_prefix) << c.bytes;
}

TEST(ScriptSource, Utf8ScriptsBecomeGbkAndOthersPassUnchanged) {
  const std::string utf8 = "C_引擎_创建(\"标题\")\n";
  const std::string gbk_text = gbk(utf8);
  const std::string bytecode("\x1b\x4c\x4a\x02\xE5\xBC\x95", 7);
  struct Case {
    std::string bytes;
    SourceEncoding encoding;
    std::string expected;
  } cases[] = {
      {utf8, SourceEncoding::kAuto, gbk_text},
      {"\xEF\xBB\xBF" + utf8, SourceEncoding::kAuto, gbk_text},  // the byte-order mark goes
      {gbk_text, SourceEncoding::kAuto, gbk_text},
      {"print(1)\n", SourceEncoding::kAuto, "print(1)\n"},
      {bytecode, SourceEncoding::kAuto, bytecode},
      {bytecode, SourceEncoding::kUtf8, bytecode},
      {utf8, SourceEncoding::kGbk, utf8},  // forced GBK reads the bytes as they are
      {utf8, SourceEncoding::kUtf8, gbk_text},
  };
  for (const auto& c : cases) {
    vx::script::SourceText source = vx::script::script_source_as_gbk(c.bytes, "main.lua", c.encoding);
    EXPECT_TRUE(source.ok()) << source.error;
    EXPECT_EQ(source.text, c.expected) << c.bytes;
  }
}

TEST(ScriptSource, CharactersGbkLacksPassThroughWithAWarningAndBadUtf8IsAnError) {
  vx::script::SourceText emoji = vx::script::script_source_as_gbk(
      "-- 第一行\nprint(\"笑\xF0\x9F\x98\x80\")\n-- \xC2\xA9 2024\n", gbk("脚本/主.lua"), SourceEncoding::kAuto);
  EXPECT_TRUE(emoji.ok());
  EXPECT_EQ(emoji.text, gbk("-- 第一行\nprint(\"笑") + "\xF0\x9F\x98\x80\")\n-- \xC2\xA9 2024\n");
  EXPECT_EQ(vx::textbase::gbk_to_utf8(emoji.warning),
            "脚本/主.lua:2: UTF-8 脚本中的字符 U+1F600 在 GBK 中没有, 按原样 (UTF-8 字节) 保留");

  vx::script::SourceText bad = vx::script::script_source_as_gbk(gbk("a = 1\nb = 2\nc = \"中\"\n"), "x.lua", SourceEncoding::kUtf8);
  EXPECT_FALSE(bad.ok());
  EXPECT_EQ(vx::textbase::gbk_to_utf8(bad.error), "x.lua:3: 脚本不是有效的 UTF-8 文本 (VX_SCRIPT_ENCODING=utf8)");
}

// GBK text is often valid UTF-8 too; only plainly UTF-8 text is converted.
TEST(ScriptSource, Utf8IsAConfidentCall) {
  struct Case {
    std::string bytes;
    bool utf8;
  } cases[] = {
      {gbk("print(\"猫\")\n"), false},                    // C3 A8: "è" in UTF-8
      {gbk("print(\"毛\")\n"), false},                    // C3 AB: "ë"
      {gbk("-- 说明\nlocal 名字 = \"小明\"\n"), false},
      {"-- \xC2\xA9 2024 Someone\nreturn 1\n", false},    // a lone ©: its bytes load unchanged either way
      {"-- 版权 \xC2\xA9 2024\nprint(\"你好\")\n", true},
      {"print(\"你\")\n", true},                          // not GBK in shape
      {"Libdofile(\"形状\")\n", true},                   // GBK in shape, two Chinese characters in UTF-8
      {"x = \"café 中文说明\"\n", false},                 // as common read either way: GBK stays
      {"x = \"café\" -- 咖啡的中文说明\n", true},
      {"\xEF\xBB\xBFx = \"\xC3\xA9\"\n", true},           // a byte-order mark decides
      {"plain ascii\n", false},
  };
  for (const Case& c : cases) EXPECT_EQ(vx::script::looks_like_utf8_text(c.bytes), c.utf8) << c.bytes;
}

TEST(ScriptSource, NoSingleGbkCharacterAndNoPairOfCommonOnesIsTakenForUtf8) {
  std::vector<std::string> characters, common;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      std::string c{static_cast<char>(lead), static_cast<char>(trail)};
      if (!vx::textbase::utf8_to_gbk_exact(vx::textbase::gbk_to_utf8(c))) continue;  // unassigned
      characters.push_back(c);
      if (trail >= 0xA1 && (lead == 0xA1 || lead == 0xA3 || (lead >= 0xB0 && lead <= 0xF7))) common.push_back(c);
    }
  }
  ASSERT_GT(characters.size(), 21000u);
  for (const std::string& c : characters) EXPECT_FALSE(vx::script::looks_like_utf8_text("s = \"" + c + "\"\n")) << c;
  // Text of GB2312 hanzi and punctuation that is valid UTF-8 has fewer three-byte sequences than
  // characters: every pair starting with a three-byte lead, and triples of
  // the one shape that makes two three-byte sequences (sampled).
  size_t misread = 0;
  auto in = [](const std::string& c, int lead_low, int lead_high, int trail_low, int trail_high) {
    int lead = static_cast<unsigned char>(c[0]), trail = static_cast<unsigned char>(c[1]);
    return lead >= lead_low && lead <= lead_high && trail >= trail_low && trail <= trail_high;
  };
  std::vector<std::string> starts, middles, ends;
  for (const std::string& c : common) {
    if (in(c, 0xE0, 0xEF, 0xA1, 0xBF)) starts.push_back(c);
    if (in(c, 0xA1, 0xBF, 0xE0, 0xEF)) middles.push_back(c);
    if (in(c, 0xA1, 0xBF, 0xA1, 0xBF)) ends.push_back(c);
  }
  for (const std::string& a : starts) {
    for (const std::string& b : common) {
      bool m = vx::script::looks_like_utf8_text("s = \"" + a + b + "\"\n");
      if (m && misread < 5) ADD_FAILURE() << "pair " << vx::textbase::gbk_to_utf8(a + b);
      misread += m;
    }
    for (size_t i = 0; i < middles.size(); i += 11) {
      for (size_t j = 0; j < ends.size(); j += 13) {
        bool m = vx::script::looks_like_utf8_text("s = \"" + a + middles[i] + ends[j] + "\"\n");
        if (m && misread < 5) ADD_FAILURE() << "triple " << vx::textbase::gbk_to_utf8(a + middles[i] + ends[j]);
        misread += m;
      }
    }
  }
  EXPECT_EQ(misread, 0u);
}

TEST(ScriptSource, SettingNames) {
  EXPECT_EQ(vx::script::parse_source_encoding("GBK"), SourceEncoding::kGbk);
  EXPECT_EQ(vx::script::parse_source_encoding("utf-8"), SourceEncoding::kUtf8);
  EXPECT_EQ(vx::script::parse_source_encoding("Utf8"), SourceEncoding::kUtf8);
  EXPECT_EQ(vx::script::parse_source_encoding("auto"), SourceEncoding::kAuto);
  EXPECT_EQ(vx::script::parse_source_encoding("latin1"), std::nullopt);
}

TEST(ScriptSource, HintForANameReadInTheWrongEncoding) {
  // "C_引擎_创建" in UTF-8, as a GBK script would carry it.
  const std::string misread = "main.lua:1: attempt to call global 'C_\xE5\xBC\x95\xE6\x93\x8E_\xE5\x88\x9B\xE5\xBB\xBA' (a nil value)";
  EXPECT_EQ(vx::textbase::gbk_to_utf8(vx::script::mis_decoded_name_hint(misread)),
            "提示: 名字 'C_引擎_创建' 像是 UTF-8 文本被当作 GBK 读入: 把脚本存为 GBK, 或设 VX_SCRIPT_ENCODING=utf8 按 UTF-8 读");
  for (std::string ordinary : {gbk("main.lua:1: attempt to call global '未定义' (a nil value)"),
                               std::string("main.lua:1: attempt to index global 'foo' (a nil value)"),
                               std::string("main.lua:1: attempt to call a nil value")})
    EXPECT_EQ(vx::script::mis_decoded_name_hint(ordinary), "") << ordinary;
}

}  // namespace
