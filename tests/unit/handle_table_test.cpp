/*
 * Checks that handle tables number objects from 1, keep each object's address while they grow, and
 * return null for any handle outside the created range.
 */
#include <gtest/gtest.h>

#include <string>

#include "script/handle_table.h"

TEST(HandleTable, HandlesAreOneBasedStableAndCheckedOnLookup) {
  vx::script::HandleTable<std::string> table;
  EXPECT_EQ(table.find(1), nullptr);
  EXPECT_EQ(table.create("a"), 1);
  std::string* first = table.find(1);
  for (int i = 0; i < 100; ++i) table.create("x");  // growth keeps earlier objects where they are
  EXPECT_EQ(table.find(1), first);
  EXPECT_EQ(*table.find(1), "a");
  EXPECT_EQ(table.count(), 101);
  for (int64_t bad : {0LL, -1LL, 102LL, 4294967296LL}) EXPECT_EQ(table.find(bad), nullptr);
}
