// Ownership of GL names: each name an owner held is deleted exactly once,
// whether it is reset, moved over, replaced or goes out of scope, and a name
// handed over with take() is never deleted. A recording deleter stands in
// for the driver.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "gl/names.h"

namespace {

std::vector<uint32_t> g_deleted;
void record_delete(uint32_t name) { g_deleted.push_back(name); }
using Name = vx::gl::OwnedName<record_delete>;

TEST(GlNames, EachOwnedNameIsDeletedOnceAndTakenNamesNever) {
  struct Case {
    const char* what;
    void (*run)();
    std::vector<uint32_t> deleted;
  };
  const Case cases[] = {
      {"scope end", [] { Name n(7); }, {7}},
      {"empty owner", [] { Name n; n.reset(); }, {}},
      {"reset twice", [] { Name n(7); n.reset(); n.reset(); }, {7}},
      {"take", [] { Name n(7); EXPECT_EQ(n.take(), 7u); EXPECT_FALSE(n); }, {}},
      {"move construct", [] { Name a(7); Name b(std::move(a)); EXPECT_EQ(b.get(), 7u); EXPECT_EQ(a.get(), 0u); }, {7}},
      {"move over a held name", [] { Name a(7); Name b(9); b = std::move(a); EXPECT_EQ(g_deleted, std::vector<uint32_t>{9}); }, {9, 7}},
      {"self move", [] { Name a(7); Name& same = a; a = std::move(same); EXPECT_EQ(a.get(), 7u); }, {7}},
      {"replace by a new owner", [] { Name a(7); a = Name(9); }, {7, 9}},
  };
  for (const Case& c : cases) {
    g_deleted.clear();
    c.run();
    EXPECT_EQ(g_deleted, c.deleted) << c.what;
  }
}

}  // namespace
