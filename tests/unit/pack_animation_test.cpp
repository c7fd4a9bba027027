#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "format/keys.h"
#include "format/rc4.h"
#include "lua_fixture.h"
#include "pack/animation_pack.h"
#include "format/text_pieces.h"
#include "pack_test_files.h"
#include "platform/pooled_file.h"
#include "util_temp_folder.h"

using vx::textbase::gbk;
using vx::pack::MemoryStore;

namespace {

std::vector<std::string> pieces(std::string_view text, std::string_view sep) {
  std::vector<std::string> out;
  for (std::string_view p : vx::format::split_text(text, sep)) out.emplace_back(p);
  return out;
}

// A pack assembled from its areas: `body` (header and images) is followed by
// section C, A and B and the 100-byte trailer that locates A and B. Offsets
// inside A and B are the caller's.
std::string assemble(const std::string& body, const std::string& c, const std::string& a, const std::string& b) {
  std::string pack = body + c;
  const size_t t1 = pack.size();
  pack += a;
  const size_t t3 = pack.size();
  pack += b;
  std::string trailer = std::to_string(t1) + "|" + std::to_string(t3) + "|" + std::to_string(t3) + "|" + std::to_string(pack.size());
  trailer.resize(100, '\0');
  return pack + trailer;
}

std::string header_with(const std::string& field) {
  std::string h = "VXPAK" + field;
  h.resize(100, '\0');
  return h;
}

std::string password_field(std::string_view password) {
  return "c%^Mw:" + vx::format::rc4(password, vx::format::keys::kAnimationPack) + ")m?W%";
}

}  // namespace

TEST(TextPieces, SplitsAsThePackTextAreasNeed) {
  struct Case {
    std::string text, sep;
    std::vector<std::string> want;
  } cases[] = {
      {"0|500|900|", "|", {"0", "500", "900"}},
      {"a||b", "|", {"a", "", "b"}},
      {"|", "|", {""}},
      {"", "|", {}},
      {"abc", "|", {"abc"}},
      {"12 -7\r\n3 4\r\n", "\r\n", {"12 -7", "3 4"}},
      {"\r\n\r\nx", "\r\n", {"", "", "x"}},
      // 81 7C is one GBK character whose second byte is "|": no split inside it.
      {"\x81|x|\xB0\xA1|", "|", {"\x81|x", "\xB0\xA1"}},
      {"\xA3\xB1 2", " ", {"\xA3\xB1", "2"}},
  };
  for (const Case& c : cases) EXPECT_EQ(pieces(c.text, c.sep), c.want) << c.text;
}

TEST(TextPieces, NumbersWithFullWidthDigitsSignsAndSaturation) {
  struct Case {
    std::string text;
    int32_t want;
  } cases[] = {
      {"12", 12},         {" -7", -7},       {"+3x", 3},
      {"abc", 0},         {"", 0},           {gbk("１２０"), 120},
      {gbk("－７"), -7},  {gbk("　５"), 5},  {"99999999999", INT32_MAX},
      {"-99999999999", INT32_MIN},           {"123456789012345678901234567890", INT32_MAX},
  };
  for (const Case& c : cases) EXPECT_EQ(vx::format::piece_to_int32(c.text), c.want) << c.text;
}

TEST(AnimationPack, ReadsTheDocumentedTrailerAndSections) {
  // Trailer 120|160|160|200: images at [100,104) and [104,106), C at [106,120),
  // A at [120,160) and B at [160,200), each padded with zero bytes.
  std::string a = "100|104|106|";
  a.resize(40, '\0');
  std::string b = "104|106|120|";
  b.resize(40, '\0');
  std::string pack = header_with("") + "IMG1I2" + "12 -7 3\r\n5 6\r\n" + a + b;
  ASSERT_EQ(pack.size(), 200u);
  std::string trailer = "120|160|160|200";
  trailer.resize(100, '\0');
  MemoryStore store(pack + trailer);

  auto index = vx::pack::read_animation_pack_index(store);
  ASSERT_TRUE(index);
  ASSERT_EQ(index->count(), 2);
  EXPECT_EQ(index->starts, (std::vector<int32_t>{100, 104}));
  EXPECT_EQ(index->ends, (std::vector<int32_t>{104, 106}));
  EXPECT_EQ(index->first_values, (std::vector<int32_t>{12, 5}));  // the third number of line 1 is ignored
  EXPECT_EQ(index->second_values, (std::vector<int32_t>{-7, 6}));
  EXPECT_EQ(vx::pack::read_animation_frame(store, index->starts[1], index->ends[1]), "I2");
}

TEST(AnimationPack, SectionAWithTrailingSeparatorCountsImagesAndFindsSectionC) {
  std::string body(900, 'x');
  std::string pack = assemble(body, gbk("１２ －７\r\n3 4\r\n"), "0|500|900|", "500|900|914|");
  auto index = vx::pack::read_animation_pack_index(MemoryStore(pack));
  ASSERT_TRUE(index);
  EXPECT_EQ(index->count(), 2);
  EXPECT_EQ(index->first_values, (std::vector<int32_t>{12, 3}));
  EXPECT_EQ(index->second_values, (std::vector<int32_t>{-7, 4}));

  // An empty pack: A holds only C-start.
  auto empty = vx::pack::read_animation_pack_index(MemoryStore(assemble(body, "", "900|", "900|")));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->count(), 0);
}

TEST(AnimationPack, MalformedIndexesAreRejected) {
  const std::string body(120, 'x');
  auto with_trailer = [&](std::string text) {
    text.resize(100, '\0');
    return body + text;
  };
  const std::string cases[] = {
      std::string(99, '\0'),                                   // shorter than a trailer
      with_trailer("0|10|10"),                                 // three numbers
      with_trailer(""),                                        // none
      with_trailer("10|5|0|0"),                                // A ends before it starts
      with_trailer("-5|5|0|0"),                                // negative offset
      with_trailer("0|2000000000|0|0"),                        // an index that claims gigabytes
      with_trailer("0|99999999999|0|0"),                       // beyond 32 bits
      assemble(body, "", "", "120|"),                          // A without pieces
      assemble(body, "1 2\r\n", "0|120|", "120|"),             // B with fewer than n + 1 pieces
      assemble(body, "1 2\r\n", "0|60|120|", "60|120|125|"),   // C with fewer than n lines
      assemble(body, "1\r\n", "0|120|", "120|123|"),           // a line with one number
      assemble(body, "1 2\r\n", "0|5000|", "120|5005|"),       // C outside the file
      assemble(body, "1 2\r\n", "0|125|", "120|120|"),         // C ends before it starts
  };
  for (const std::string& c : cases) EXPECT_FALSE(vx::pack::read_animation_pack_index(MemoryStore(c))) << c.substr(c.size() > 100 ? c.size() - 100 : 0);
}

TEST(AnimationPack, PasswordField) {
  struct Case {
    std::string header, password;
    bool accepted;
  } cases[] = {
      {header_with(""), "", true},
      {header_with(""), "anything", true},
      {std::string(100, 'x') + password_field("pw"), "", true},  // marker beyond byte 100 is not seen
      {header_with(password_field("Secret")), "Secret", true},
      {header_with(password_field("Secret")), "secret", false},  // case counts
      {header_with(password_field("Secret")), "", false},
      {header_with(password_field(gbk("密码"))), gbk("密码"), true},
      {header_with("c%^Mw:)m?W%"), "", true},  // empty stored password
      {header_with("c%^Mw:)m?W%"), "x", false},
      {header_with("c%^Mw:abc"), "", true},  // start marker without end: empty stored password
      {header_with("c%^Mw:abc"), "abc", false},
      {"c%^Mw:" + vx::format::rc4("ab", vx::format::keys::kAnimationPack), "ab", false},  // short file, no end marker
  };
  for (const Case& c : cases)
    EXPECT_EQ(vx::pack::animation_pack_password_accepted(c.header, c.password), c.accepted) << c.header.substr(0, 20) << " / " << c.password;
}

TEST(AnimationPack, WriterRoundTripAndFrameReads) {
  std::vector<vx::pack::AnimationFrame> frames = {{"first-image", 3, -4}, {"", 0, 0}, {"third", 2147483647, -2147483647}};
  auto bytes = vx::pack::write_animation_pack(frames, "pw");
  ASSERT_TRUE(bytes);
  MemoryStore store(*bytes);
  EXPECT_EQ(vx::pack::check_animation_pack(store, "PW").status, vx::pack::AnimationPackStatus::wrong_password);
  auto opened = vx::pack::check_animation_pack(store, "pw");
  ASSERT_EQ(opened.status, vx::pack::AnimationPackStatus::opened);
  const vx::pack::AnimationPackIndex& index = opened.index;
  ASSERT_EQ(index.count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(vx::pack::read_animation_frame(store, index.starts[i], index.ends[i]), frames[i].image);
    EXPECT_EQ(index.first_values[i], frames[i].first_value);
    EXPECT_EQ(index.second_values[i], frames[i].second_value);
  }
  EXPECT_EQ(vx::pack::read_animation_frame(store, 100, 100), "");
  EXPECT_EQ(vx::pack::read_animation_frame(store, -1, 5), "");
  EXPECT_EQ(vx::pack::read_animation_frame(store, store.size() - 3, store.size() + 1000), std::string(3, '\0'));

  EXPECT_FALSE(vx::pack::write_animation_pack(frames, std::string(90, 'p')));  // does not fit the header
}

// Every pack stays readable until the end, but only the packs read most
// recently hold a descriptor: a game that opens thousands of packs does not
// run out of them.
TEST(AnimationPack, OpenPacksHoldABoundedNumberOfDescriptors) {
  auto descriptors = [] {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
  };
  TempFolder folder;
  const auto bytes = vx::pack::write_animation_pack({{"frame-one", 1, 2}}, "");
  ASSERT_TRUE(bytes);
  folder.write("a.pak", *bytes);
  folder.write("b.pak", *bytes);
  const int before = descriptors();
  std::vector<vx::pack::OpenedAnimationPack> packs;
  for (int i = 0; i < 64; ++i) {
    packs.push_back(vx::pack::open_animation_pack(i == 0 ? "b.pak" : "a.pak", ""));
    ASSERT_EQ(packs.back().status, vx::pack::AnimationPackStatus::opened);
  }
  EXPECT_LE(descriptors(), before + static_cast<int>(vx::platform::kPooledDescriptors));
  for (int i = 1; i < 64; ++i) {
    const vx::pack::AnimationPackIndex& index = packs[i].index;
    EXPECT_EQ(vx::pack::read_animation_frame(*packs[i].file, index.starts[0], index.ends[0]), "frame-one") << i;
  }
  EXPECT_LE(descriptors(), before + static_cast<int>(vx::platform::kPooledDescriptors));

  // b.pak gave its descriptor up long ago; another file now has its name.
  std::filesystem::remove(folder.path() / "b.pak");
  folder.write("b.pak", "something else");
  EXPECT_EQ(vx::pack::read_animation_frame(*packs[0].file, packs[0].index.starts[0], packs[0].index.ends[0]), "");
  packs.clear();
  EXPECT_EQ(descriptors(), before);
}

TEST_F(LuaTest, LoadvxpakReturnsHandleCountAndFourTables) {
  ScratchDir dir;
  auto bytes = vx::pack::write_animation_pack({{"AAAA", 1, 2}, {"BB", -3, 4}}, "");
  std::string path = dir.write("anim.pak", *bytes);
  run("h, n, s, e, a, b = loadvxpak('" + path + "')");
  EXPECT_EQ(eval("h"), "1");
  EXPECT_EQ(eval("n"), "2");
  EXPECT_EQ(eval("s[1] .. ',' .. e[1] .. ',' .. s[2] .. ',' .. e[2]"), "100,104,104,106");
  EXPECT_EQ(eval("a[1] .. ',' .. b[1] .. ',' .. a[2] .. ',' .. b[2] .. ',' .. #a"), "1,2,-3,4,2");
  EXPECT_EQ(eval("math.type and math.type(s[1]) or type(s[1])"), "number");
  // Each call opens the file again with a new handle; a frame of start = end makes no texture.
  EXPECT_EQ(eval("(loadvxpak('" + path + "', nil))"), "2");
  EXPECT_EQ(eval("loadpic(h, s[1], s[1], 0)"), "0");
  EXPECT_EQ(eval("loadpic(99, 100, 104, 0)"), "0");
  EXPECT_EQ(eval("loadpic('x', {}, nil)"), "0");
}

TEST_F(LuaTest, LoadvxpakFailuresReturnNothingWithTheirMessages) {
  ScratchDir dir;
  std::string locked = dir.write("locked.pak", *vx::pack::write_animation_pack({{"A", 1, 2}}, "Secret"));
  std::string broken = dir.write("broken.pak", std::string(150, '\0'));
  std::filesystem::create_directory(dir.file("folder.pak"));
  struct Case {
    std::string call, message;
  } cases[] = {
      {"loadvxpak('" + dir.file("missing.pak") + "')", ""},
      {"loadvxpak('" + locked + "', 'secret')", locked + "\r\npak包密码错误"},
      {"loadvxpak('" + locked + "')", locked + "\r\npak包密码错误"},
      {"loadvxpak('" + dir.file("folder.pak") + "', '')", "无法打开pak文件:" + dir.file("folder.pak") + "\r\n检查文件是否被占用!"},
      {"loadvxpak('" + broken + "')", ""},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(eval("select('#', " + c.call + ")"), "0") << c.call;
    std::string err = testing::internal::GetCapturedStderr();
    if (c.message.empty()) {
      EXPECT_EQ(err, "") << c.call;
    }
    else EXPECT_EQ(err, "[错误] " + c.message + "\n") << c.call;
  }
  EXPECT_EQ(eval("select('#', loadvxpak('" + locked + "', 'Secret'))"), "6");
}
