/*
 * Checks the digest and Base64 helpers against fixed inputs and outputs. Digests are compared as
 * lowercase hex text, and Base64 is tested in both directions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/util/Digest.h"

namespace {

// Published test vectors; the 56- and 64-byte messages cross a block edge.
TEST(Digest, MatchesPublishedVectors) {
  // Padding needs at least 9 bytes, a marker and an 8-byte length, so a 56-byte message already
  // spills into a second 64-byte block.
  struct Case {
    std::string in;
    std::string md5;
    std::string sha256;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e",
       "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72",
       "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "8215ef0796a20bcaaae116d3876c664a",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(64, 'a'), "014842d480b571495a4a0363793f7367",
       "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6",
       "d7a8fbb307d7809469ca9abcb0082e4f8d5651e46d3cdb762d02d0bf37c9e592"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::HexText(engine::Md5(c.in.data(), c.in.size())), c.md5) << c.in;
    EXPECT_EQ(engine::HexText(engine::Sha256(c.in.data(), c.in.size())), c.sha256) << c.in;
  }
}

TEST(Base64, RoundTripsEveryPaddingAndRejectsBadText) {
  // One, two and three bytes give two, one and no padding signs. The last row passes its length
  // because it starts with a zero byte, and it reaches both "/" and "+".
  struct Case {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"},
      {std::string("\x00\xff\xfe", 3), "AP/+"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes(c.bytes.begin(), c.bytes.end());
    EXPECT_EQ(engine::Base64Encode(bytes.data(), bytes.size()), c.text);
    auto back = engine::Base64Decode(c.text);
    ASSERT_TRUE(back) << c.text;
    EXPECT_EQ(*back, bytes) << c.text;
  }
  // In turn: a short group, too few digits, a foreign character, padding in front, padding in the
  // middle and a space.
  for (const char* bad : {"Zg=", "Z===", "Zm9v!A==", "=Zm9", "Zg==Zm9v", "Zm 9"})
    EXPECT_FALSE(engine::Base64Decode(bad)) << bad;
}

}  // namespace
