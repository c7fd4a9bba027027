// A packaged game's own files carried behind its bundle, and the engine copy
// without debug information that bundles are appended to.
#include <fcntl.h>
#include <elf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>

#include "boot/bundled_files.h"
#include "platform/bundled_file_table.h"
#include "textbase/encoding.h"
#include "platform/executable_image.h"
#include "platform/file_handle.h"
#include "platform/files.h"
#include "util_temp_folder.h"

using vx::textbase::gbk;

namespace {

const std::vector<std::pair<std::string, std::string>> kFiles = {
    {"data/Hero.PNG", "png bytes"},
    {"音乐/主题.ogg", std::string("ogg\0bytes", 9)},
    {"empty.txt", ""},
};

TEST(BundledFiles, BlockRoundTripsBehindOtherBytes) {
  const std::string prefix = "engine and bundle";
  const std::string file = prefix + vx::boot::make_bundled_files_block(kFiles);
  std::vector<vx::platform::BundledFile> found = vx::boot::find_bundled_files(file);
  ASSERT_EQ(found.size(), kFiles.size());
  for (size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(found[i].name, kFiles[i].first);
    EXPECT_EQ(file.substr(found[i].offset, found[i].size), kFiles[i].second);
  }
}

TEST(BundledFiles, DamagedOrMissingBlocksGiveNothing) {
  const std::string block = vx::boot::make_bundled_files_block(kFiles);
  EXPECT_TRUE(vx::boot::find_bundled_files("no block here").empty());
  EXPECT_TRUE(vx::boot::find_bundled_files(block.substr(block.size() - 10)).empty());
  std::string wrong_count = block;
  wrong_count[block.size() - 12] = 9;  // the count's low byte
  EXPECT_TRUE(vx::boot::find_bundled_files(wrong_count).empty());
  std::string huge_index = block;
  huge_index[block.size() - 14] = '\x7f';  // the index size's high bytes
  EXPECT_TRUE(vx::boot::find_bundled_files(huge_index).empty());
}

TEST(BundledFiles, FoundBeforeTheFolderWithThePathRules) {
  TempFolder folder;
  folder.write("data/hero.png", "the folder's copy");
  folder.write("only-here.txt", "on disk");
  const std::string exe = "engine" + vx::boot::make_bundled_files_block(kFiles);
  folder.write("game", exe);
  vx::platform::mount_bundled_files((folder.path() / "game").string(), vx::boot::find_bundled_files(exe));

  EXPECT_EQ(vx::platform::read_file("data/Hero.PNG"), "png bytes");
  EXPECT_EQ(vx::platform::read_file("DATA\\hero.png"), "png bytes");
  EXPECT_EQ(vx::platform::read_file("./data/../data/hero.png"), "png bytes");
  EXPECT_EQ(vx::platform::read_file(gbk("音乐\\主题.ogg")), std::string("ogg\0bytes", 9));
  EXPECT_EQ(vx::platform::read_file((folder.path() / "data/hero.png").string()), "png bytes");
  EXPECT_EQ(vx::platform::read_file("empty.txt"), "");
  EXPECT_EQ(vx::platform::read_file("only-here.txt"), "on disk");
  EXPECT_FALSE(vx::platform::find_bundled_file("/elsewhere/data/hero.png"));

  // A file the game writes after it was packaged is read back from the folder.
  timespec later[2] = {{0, UTIME_OMIT}, {time(nullptr) + 60, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, "data/hero.png", later, 0), 0);
  EXPECT_EQ(vx::platform::read_file("data/Hero.PNG"), "the folder's copy");

  vx::platform::FileHandle handle;
  ASSERT_TRUE(handle.open(gbk("音乐/主题.OGG"), vx::platform::FileHandle::Access::read));
  EXPECT_EQ(handle.size(), 9);
  EXPECT_EQ(handle.read_at(4, 100), "bytes");
  EXPECT_EQ(handle.duplicate().read_at(0, 3), "ogg");
  EXPECT_FALSE(handle.append("x"));  // a bundled file cannot grow
}

// A 64-bit ELF header with the given program header fields, padded to `size`.
std::string tiny_elf(uint64_t phoff, uint16_t phnum, uint16_t phentsize, size_t size) {
  Elf64_Ehdr header{};
  std::memcpy(header.e_ident, ELFMAG, SELFMAG);
  header.e_ident[EI_CLASS] = ELFCLASS64;
  header.e_type = ET_EXEC;
  header.e_phoff = phoff;
  header.e_phnum = phnum;
  header.e_phentsize = phentsize;
  std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
  bytes.resize(std::max(size, bytes.size()));
  return bytes.substr(0, size);
}

TEST(ExecutableImage, TinyAndDamagedHeadersAreNotExecutablesAndStayAsTheyAre) {
  const std::string cases[] = {
      tiny_elf(0, 0, 0, 64),                      // no segments at all
      tiny_elf(1, 0, 0, 64),                      // headers inside the file header
      tiny_elf(1, 1, sizeof(Elf64_Phdr), 64),     // a table past the end
      tiny_elf(64, 1, 8, 200),                    // entries too small
      tiny_elf(64, 1, sizeof(Elf64_Phdr), 120),   // a zeroed entry: nothing loaded
      tiny_elf(0, 0, 0, 52),                      // shorter than a header
      tiny_elf(~uint64_t{0} - 0xFFF, 16, 256, 200),  // a table whose end wraps around to 0
  };
  for (const std::string& file : cases) {
    EXPECT_FALSE(vx::platform::is_executable(file)) << file.size();
    EXPECT_EQ(vx::platform::strip_executable(file), file) << file.size();
  }
  EXPECT_EQ(vx::platform::executable_image_size(tiny_elf(~uint64_t{0} - 0xFFF, 16, 256, 200)), 0u);
}

std::string read_whole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ExecutableImage, StrippedCopyEndsWithItsSegmentsAndRuns) {
  const std::string engine = read_whole(vx::platform::executable_path());
  const std::string stripped = vx::platform::strip_executable(engine);
  ASSERT_LT(stripped.size(), engine.size());
  EXPECT_EQ(vx::platform::executable_image_size(stripped), stripped.size());
  EXPECT_EQ(stripped.substr(64, 1000), engine.substr(64, 1000));  // program headers and code as they were
  EXPECT_EQ(vx::platform::strip_executable("not an executable"), "not an executable");

  // Data appended to the stripped copy starts where its image ends.
  EXPECT_EQ(vx::platform::executable_image_size(stripped + "appended game"), stripped.size());

  EXPECT_TRUE(vx::platform::is_executable(engine));
  EXPECT_TRUE(vx::platform::is_executable(stripped));

  TempFolder folder;
  folder.write("stripped", stripped);
  const std::string path = (folder.path() / "stripped").string();
  chmod(path.c_str(), 0755);
  EXPECT_EQ(std::system((path + " --gtest_list_tests --gtest_filter=ExecutableImage.* > listed.txt").c_str()), 0);
  EXPECT_NE(read_whole("listed.txt").find("StrippedCopyEndsWithItsSegmentsAndRuns"), std::string::npos);
}

}  // namespace
