// After the last test of a run, SDL and fontconfig are released as the engine
// releases them at exit, so that the sanitizer build's leak check sees only
// what is really lost.
#include <gtest/gtest.h>

#include "platform/library_shutdown.h"

namespace {

class ReleaseSharedLibraries : public testing::Environment {
 public:
  void TearDown() override { vx::platform::release_shared_libraries(); }
};

[[maybe_unused]] const testing::Environment* const kRelease =
    testing::AddGlobalTestEnvironment(new ReleaseSharedLibraries);

}  // namespace
