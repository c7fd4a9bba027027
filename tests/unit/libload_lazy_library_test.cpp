// Libraries opened on first use: the first name that opens wins, a library
// that cannot be opened says so and stays unloaded, and a missing function
// or library ends the process with a message naming it.
#include "libload/lazy_library.h"

#include <gtest/gtest.h>

namespace vx::libload {
namespace {

TEST(LazyLibrary, OpensTheFirstNameThatLoadsAndFindsItsFunctions) {
  LazyLibrary zlib({"libvx-no-such-library.so.1", "libz.so.1"}, false);
  EXPECT_FALSE(zlib.loaded());
  const auto version = reinterpret_cast<const char* (*)()>(zlib.function("zlibVersion"));
  EXPECT_TRUE(zlib.loaded());
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version()[0], '1');
}

TEST(LazyLibrary, ALibraryThatCannotBeOpenedSaysSoOnce) {
  LazyLibrary missing({"libvx-no-such-library.so.1"}, false);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(missing.load());
  EXPECT_FALSE(missing.load());
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("vxengine: cannot load libvx-no-such-library.so.1"), std::string::npos) << said;
  EXPECT_EQ(said.find("cannot load", said.find("cannot load") + 1), std::string::npos) << said;
  EXPECT_FALSE(missing.loaded());
}

TEST(LazyLibraryDeathTest, AMissingFunctionOrLibraryEndsTheProcessNamingIt) {
  LazyLibrary zlib({"libz.so.1"}, false);
  EXPECT_EXIT(zlib.function("vxNoSuchFunction"), testing::ExitedWithCode(1),
              "libz.so.1 has no function vxNoSuchFunction");
  LazyLibrary missing({"libvx-no-such-library.so.1"}, false);
  EXPECT_EXIT(missing.function("anything"), testing::ExitedWithCode(1), "cannot load libvx-no-such-library.so.1");
}

}  // namespace
}  // namespace vx::libload
