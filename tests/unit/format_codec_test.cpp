/*
 * Exercises the byte codecs. RC4 is checked against known vectors and as its own inverse. Base64
 * decoding is checked on padded, unpadded and broken input. The compressed block is checked
 * through a round trip and then through a series of damaged headers and streams, each of which
 * decompress must turn into an empty string.
 */
#include <gtest/gtest.h>

#include "format/base64.h"
#include "format/compressed_block.h"
#include "format/rc4.h"

TEST(Rc4, MatchesPublishedVectorsAndIsItsOwnInverse) {
  // Published RC4 test vectors.
  EXPECT_EQ(vx::format::rc4("Plaintext", "Key"), std::string("\xBB\xF3\x16\xE8\xD9\x40\xAF\x0A\xD3", 9));
  EXPECT_EQ(vx::format::rc4("pedia", "Wiki"), std::string("\x10\x21\xBF\x04\x20", 5));
  std::string data = "print('hello')";
  EXPECT_EQ(vx::format::rc4(vx::format::rc4(data, "qZ_ro_TK"), "qZ_ro_TK"), data);
  EXPECT_EQ(vx::format::rc4("", "k"), "");
}

TEST(Base64, PaddingBlanksAndLineBreaks) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"aGVsbG8=", "hello"}, {"aGVsbG8", "hello"},   {"aGVs bG8=", "hello"}, {"aGVs\r\nbG8", "hello"},
      {"", ""},              {"YQ==", "a"},          {"YQ", "a"},            {"Y", ""},
      {"YWJj", "abc"},       {"YW=j", "a"},
  };
  // Padding is optional and blanks and CR LF are skipped. A lone leftover character such as "Y"
  // yields nothing, and an '=' inside the text ends the data, so "YW=j" gives only "a".
  for (const Case& c : cases) EXPECT_EQ(vx::format::base64_decode(c.in), c.out) << c.in;
  std::string gbk = "\xD6\xD0\xCE\xC4/path";
  EXPECT_EQ(vx::format::base64_decode(vx::format::base64_encode(gbk)), gbk);
}

TEST(CompressedBlock, RoundTripAndEveryRejection) {
  std::string data(100000, 'x');
  for (size_t i = 0; i < data.size(); i += 7) data[i] = static_cast<char>(i);
  std::string block = vx::format::compress(data);
  ASSERT_GE(block.size(), 8u);
  EXPECT_EQ(block.substr(0, 4), std::string("\x0D\x0F\x3E\x03", 4));
  EXPECT_EQ(vx::format::decompress(block), data);

  // Returns a copy of block whose bytes 4 to 7 hold size in little-endian order, the field that
  // decompress checks against what the stream inflates to.
  auto with_size = [&](int32_t size) {
    std::string b = block;
    for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<char>((static_cast<uint32_t>(size) >> (8 * i)) & 0xFF);
    return b;
  };
  // The output may be at most twice the declared size: 100000 bytes fit under 60000 (limit 120000)
  // but not under 49999 (limit 99998).
  EXPECT_EQ(vx::format::decompress(with_size(60000)), data);      // up to twice the stored size is fine
  EXPECT_EQ(vx::format::decompress(with_size(49999)), "");        // inflates to more than twice
  EXPECT_EQ(vx::format::decompress(with_size(0)), "");
  EXPECT_EQ(vx::format::decompress(with_size(-1)), "");
  EXPECT_EQ(vx::format::decompress(with_size(1073741824)), "");
  EXPECT_EQ(vx::format::decompress(block.substr(0, 7)), "");
  EXPECT_EQ(vx::format::decompress(block.substr(0, block.size() - 3)), "");  // truncated stream
  std::string bad_magic = block;
  bad_magic[0] = 0;
  EXPECT_EQ(vx::format::decompress(bad_magic), "");
  std::string damaged = block;
  damaged[20] ^= 0x55;
  EXPECT_EQ(vx::format::decompress(damaged), "");

  // A result of several of the inflate's steps, and the same limits on it.
  std::string big(400000, 'y');
  for (size_t i = 0; i < big.size(); i += 5) big[i] = static_cast<char>(i * 31);
  block = vx::format::compress(big);
  EXPECT_EQ(vx::format::decompress(block), big);
  // 400000 bytes against a declared 200000 sit exactly on the limit and are accepted; one less is
  // refused.
  EXPECT_EQ(vx::format::decompress(with_size(200000)), big);  // exactly twice
  EXPECT_EQ(vx::format::decompress(with_size(199999)), "");
  EXPECT_EQ(vx::format::decompress(with_size(1000000)), big);  // a stored size larger than the data
}
