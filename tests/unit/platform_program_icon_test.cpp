// The icon of a Windows program, read from the resource section of a small
// PE image built here; damaged images give no icon and are never read
// outside their bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codec/icon_file.h"
#include "codec/program_icon.h"

namespace {

void le16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8 & 0xFF);
}

void le32(std::string& out, uint32_t v) {
  le16(out, v & 0xFFFF);
  le16(out, v >> 16);
}

constexpr uint32_t kSectionAddress = 0x1000, kSectionOffset = 0x200, kSubdirectory = 0x80000000u;

// A resource directory of numbered entries (id, target).
std::string directory(std::initializer_list<std::pair<uint32_t, uint32_t>> entries) {
  std::string d;
  le32(d, 0), le32(d, 0), le16(d, 0), le16(d, 0), le16(d, 0), le16(d, static_cast<uint32_t>(entries.size()));
  for (auto [id, target] : entries) le32(d, id), le32(d, target);
  return d;
}

// A 2x2 32-bit icon image: red, green on top; blue, white below; opaque.
std::string icon_image() {
  std::string dib;
  le32(dib, 40), le32(dib, 2), le32(dib, 4), le16(dib, 1), le16(dib, 32);
  dib.append(24, '\0');
  dib += std::string("\xFF\x00\x00\xFF\xFF\xFF\xFF\xFF", 8);  // bottom row: blue, white (B, G, R, A)
  dib += std::string("\x00\x00\xFF\xFF\x00\xFF\x00\xFF", 8);  // top row: red, green
  dib.append(8, '\0');                                        // AND mask, two rows of 4 bytes
  return dib;
}

// A PE32 image whose resource section holds icon group 101 naming the icon
// ids in `group_ids`; only icon 1 exists.
std::string program(const std::vector<uint32_t>& group_ids = {1}) {
  const std::string icon = icon_image();
  std::string group;
  le16(group, 0), le16(group, 1), le16(group, static_cast<uint32_t>(group_ids.size()));
  for (uint32_t id : group_ids) {
    group += std::string("\x02\x02\x00\x00", 4);
    le16(group, 1), le16(group, 32), le32(group, static_cast<uint32_t>(icon.size())), le16(group, id);
  }
  // root (32), four one-entry directories (24 each), two data entries (16 each), data
  const uint32_t icon_names = 32, icon_languages = 56, group_names = 80, group_languages = 104;
  const uint32_t icon_entry = 128, group_entry = 144, icon_data = 160;
  const uint32_t group_data = icon_data + static_cast<uint32_t>(icon.size());
  std::string section = directory({{3, kSubdirectory | icon_names}, {14, kSubdirectory | group_names}}) +
                        directory({{1, kSubdirectory | icon_languages}}) + directory({{0x804, icon_entry}}) +
                        directory({{101, kSubdirectory | group_languages}}) + directory({{0x804, group_entry}});
  le32(section, kSectionAddress + icon_data), le32(section, static_cast<uint32_t>(icon.size())), le32(section, 0),
      le32(section, 0);
  le32(section, kSectionAddress + group_data), le32(section, static_cast<uint32_t>(group.size())), le32(section, 0),
      le32(section, 0);
  section += icon + group;

  std::string file = "MZ";
  file.resize(0x3C);
  le32(file, 0x40);
  file += std::string("PE\0\0", 4);
  le16(file, 0x14C), le16(file, 1), le32(file, 0), le32(file, 0), le32(file, 0), le16(file, 224), le16(file, 0x102);
  std::string optional(224, '\0');
  optional[0] = '\x0B', optional[1] = '\x01';
  optional[92] = 16;
  std::string resource_directory;
  le32(resource_directory, kSectionAddress), le32(resource_directory, static_cast<uint32_t>(section.size()));
  optional.replace(112, 8, resource_directory);
  file += optional;
  file += std::string(".rsrc\0\0\0", 8);
  le32(file, static_cast<uint32_t>(section.size())), le32(file, kSectionAddress);
  le32(file, static_cast<uint32_t>(section.size())), le32(file, kSectionOffset);
  file.append(16, '\0');
  file.resize(kSectionOffset, '\0');
  return file + section;
}

TEST(PlatformProgramIcon, FirstIconGroupBecomesAnIcoFile) {
  auto ico = vx::codec::icon_of_windows_program(program());
  ASSERT_TRUE(ico);
  auto icon = vx::codec::decode_icon(*ico);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->width, 2);
  EXPECT_EQ(icon->height, 2);
  EXPECT_EQ(icon->pixels, (std::vector<uint32_t>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}));
}

TEST(PlatformProgramIcon, GroupRecordsWithoutTheirImageAreLeftOut) {
  auto ico = vx::codec::icon_of_windows_program(program({7, 1, 9}));
  ASSERT_TRUE(ico);
  EXPECT_EQ(static_cast<uint8_t>((*ico)[4]), 1);  // one image in the .ico directory
  EXPECT_TRUE(vx::codec::decode_icon(*ico));
  EXPECT_FALSE(vx::codec::icon_of_windows_program(program({7, 9})));
}

TEST(PlatformProgramIcon, RecordsNamingOneIconTakeItOnce) {
  // A group of 65,535 records all naming icon 1: the .ico holds it once,
  // so the result never outgrows the program.
  const std::string file = program(std::vector<uint32_t>(65535, 1));
  auto ico = vx::codec::icon_of_windows_program(file);
  ASSERT_TRUE(ico);
  EXPECT_EQ(static_cast<uint8_t>((*ico)[4]), 1);
  EXPECT_LT(ico->size(), file.size());
  EXPECT_TRUE(vx::codec::decode_icon(*ico));
}

TEST(PlatformProgramIcon, OtherFilesHaveNoIcon) {
  for (std::string bytes : {std::string(), std::string("MZ"), std::string("\x7F" "ELF", 4) + std::string(200, '\0'),
                            std::string("MZ") + std::string(200, '\0')})
    EXPECT_FALSE(vx::codec::icon_of_windows_program(bytes));
}

TEST(PlatformProgramIcon, DamagedImagesAreReadWithinTheirBytes) {
  const std::string good = program();
  // The icon and its group lie at the end, so every cut loses bytes the icon needs.
  for (size_t length = 0; length < good.size(); ++length)
    EXPECT_FALSE(vx::codec::icon_of_windows_program(good.substr(0, length))) << length;
  // Every 32-bit field of headers and resource directories set to extremes.
  for (uint32_t value : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0u}) {
    for (size_t at = 0; at + 4 <= good.size(); at += 2) {
      std::string damaged = good;
      std::string field;
      le32(field, value);
      damaged.replace(at, 4, field);
      if (auto ico = vx::codec::icon_of_windows_program(damaged)) vx::codec::decode_icon(*ico);
    }
  }
}

}  // namespace
