/*
 * Tests the boot bundle helpers: a tail built from pieces is found among other bytes by its
 * markers and decompresses to the pieces joined by "|_|"; the pieces split back apart; chunks are
 * RC4-decoded unless the signature bytes appear.
 */
#include <gtest/gtest.h>

#include "boot/bundle.h"
#include "format/compressed_block.h"
#include "format/rc4.h"

TEST(Bundle, MarkersPiecesAndChunks) {
  std::string tail = vx::boot::make_bundle_tail({"L1", "L2", "G"});
  std::string file = "engine bytes" + tail + "trailing";
  auto block = vx::boot::find_bundle_block(file);
  ASSERT_TRUE(block);
  EXPECT_EQ(vx::format::decompress(*block), "L1|_|L2|_|G");
  EXPECT_FALSE(vx::boot::find_bundle_block("no marker here"));
  // Without an end marker the block is empty.
  EXPECT_EQ(vx::boot::find_bundle_block(vx::boot::encrypted_start_marker() + "abc")->size(), 0u);
  // The first start marker counts.
  std::string twice = "x" + vx::boot::encrypted_start_marker() + "A" + vx::boot::encrypted_end_marker() + tail;
  // The later, complete tail is ignored.
  EXPECT_EQ(*vx::boot::find_bundle_block(twice), "A");

  EXPECT_EQ(vx::boot::split_pieces("G").size(), 1u);
  // A trailing separator still ends a piece, giving three, the last empty.
  EXPECT_EQ(vx::boot::split_pieces("a|_|b|_|").size(), 3u);

  std::string bytecode = "\x1b\x4c\x4a\x02rest";
  EXPECT_EQ(vx::boot::decode_chunk(bytecode, "k"), bytecode);
  std::string inside = vx::format::rc4("src", "k") + "\x1b\x4c\x4a\x02";
  EXPECT_EQ(vx::boot::decode_chunk(inside, "k"), inside);  // the signature anywhere keeps it as it is
  EXPECT_EQ(vx::boot::decode_chunk(vx::format::rc4("src", "k"), "k"), "src");
}
