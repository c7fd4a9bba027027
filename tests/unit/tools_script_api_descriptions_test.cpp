// The reader of the script reference's descriptions: "///" blocks above
// table rows and family declarations, and what it reports as faults.
#include <gtest/gtest.h>

#include <string>

#include "descriptions.h"

namespace {

// Parses the text as if it were the file x.cpp, so every place and error reads "x.cpp:N" with N
// counted from 1.
apidoc::Descriptions read(const std::string& text) {
  apidoc::Descriptions d;
  apidoc::read_descriptions("x.cpp", text, d);
  return d;
}

// A block belongs only to the row right below it, so C_关闭 gets no entry. Its place is the first
// "///" line, not the row. A line with two blanks after "///" continues the field above it.
TEST(ScriptApiDescriptions, ARowsBlockDescribesTheRowsFunction) {
  apidoc::Descriptions d = read(
      "const ScriptFunction kFunctions[] = {\n"
      "    /// args: path: text, flags: integer\n"
      "    /// results: none\n"
      "    /// zh: 打开文件，\n"
      "    ///  读取内容 and\n"
      "    ///  more\n"
      "    /// en: Opens the file\n"
      "    ///  and reads it.\n"
      "    {\"C_打开\", open, 0},\n"
      "    {\"C_关闭\", close, 0},\n"
      "};\n");
  ASSERT_TRUE(d.errors.empty());
  ASSERT_EQ(d.functions.size(), 1u);
  const apidoc::Block& f = d.functions.at("C_打开");
  EXPECT_EQ(f.where, "x.cpp:2");
  EXPECT_EQ(f.fields.at("args"), "path: text, flags: integer");
  EXPECT_EQ(f.fields.at("results"), "none");
  // No blank joins two Chinese characters; one joins anything else.
  EXPECT_EQ(f.fields.at("zh"), "打开文件，读取内容 and more");
  EXPECT_EQ(f.fields.at("en"), "Opens the file and reads it.");
}

// A blank after "///" begins an example line, and any further blanks are kept, so "///    play()"
// becomes "  play()". The example's lines are joined with line breaks, while "about" lines are
// joined into one line.
TEST(ScriptApiDescriptions, AFamilysExampleKeepsItsLines) {
  apidoc::Descriptions d = read(
      "/// family sound\n"
      "/// title: 声音 · Sound\n"
      "/// about: Streams\n"
      "///  played as they decode.\n"
      "/// example:\n"
      "///  BASS_Init()\n"
      "///  if x then\n"
      "///    play()\n"
      "///  end\n"
      "script::ScriptFunctions sound_start_functions();\n");
  ASSERT_TRUE(d.errors.empty());
  const apidoc::Block& f = d.families.at("sound");
  EXPECT_EQ(f.fields.at("title"), "声音 · Sound");
  EXPECT_EQ(f.fields.at("about"), "Streams played as they decode.");
  EXPECT_EQ(f.fields.at("example"), "BASS_Init()\nif x then\n  play()\nend");
}

// The intro runs to the first line without "///". One blank after "///" is dropped and the rest of
// each line is kept as written. A bare "///" gives an empty line, which separates paragraphs.
TEST(ScriptApiDescriptions, TheIntroIsMarkdownAsWritten) {
  apidoc::Descriptions d = read(
      "/// intro\n"
      "/// First paragraph,\n"
      "///   indented `code`.\n"
      "///\n"
      "/// 第二段。\n"
      "\n"
      "namespace x {\n");
  ASSERT_TRUE(d.errors.empty());
  EXPECT_EQ(d.intro, "First paragraph,\n  indented `code`.\n\n第二段。");
}

// Only blocks opened by a field line or by a "family" or "intro" line count. A plain remark above
// a declaration, or a block with nothing below it at the end of the file, gives no entry and no
// error.
TEST(ScriptApiDescriptions, OtherTripleSlashCommentsAreIgnored) {
  apidoc::Descriptions d = read(
      "/// Returns the size.\n"
      "int size();\n"
      "/// args: at the end of the file, above nothing\n");
  EXPECT_TRUE(d.errors.empty());
  EXPECT_TRUE(d.functions.empty());
  EXPECT_TRUE(d.families.empty());
  EXPECT_TRUE(d.intro.empty());
}

// Each faulty text gives exactly one error, "file:line: message". For a duplicate, the message
// also names the line of the first description.
TEST(ScriptApiDescriptions, FaultsNameTheirPlace) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"  /// en: once\n  {\"f\", f, 0},\n  /// en: twice\n  {\"f\", f, 0},\n",
       "x.cpp:3: function 'f' is already described at x.cpp:1"},
      {"/// family a\n/// title: A\nint a();\n/// family a\n/// title: A again\nint b();\n",
       "x.cpp:4: family 'a' is already described at x.cpp:1"},
      // The backslash would join the row to the comment.
      {"  /// en: a folder ends in \\\n  {\"f\", f, 0},\n", "x.cpp:1: a description line ends in a backslash"},
      {"  /// en: fine\n  /// no field here\n  {\"f\", f, 0},\n", "x.cpp:2: expected 'field: text'"},
      {"/// family\n/// title: A\nint a();\n", "x.cpp:1: 'family' names no family"},
      {"/// intro\n/// One.\nint a;\n/// intro\n/// Two.\nint b;\n", "x.cpp:4: a second intro"},
  };
  for (const Case& c : cases) {
    apidoc::Descriptions d = read(c.text);
    ASSERT_EQ(d.errors.size(), 1u) << c.text;
    EXPECT_EQ(d.errors[0], c.error) << c.text;
  }
}

}  // namespace
