/*
 * Checks the digests against known answers, compared as lower-case hexadecimal, and the random
 * bytes, which have no known answer, by their count and by two draws differing.
 */
#include <gtest/gtest.h>

#include "platform/crypto/crypto.h"

namespace platform::crypto {
namespace {

std::string hex(const Data& data) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (auto b : data.bytes) {
    text += kDigits[b >> 4];
    text += kDigits[b & 15];
  }
  return text;
}

TEST(Crypto, Sha256KnownAnswers) {
  EXPECT_EQ(hex(sha256(Data::fromString("abc"))),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // An empty message has a digest too, and an empty vector's data pointer may be null.
  EXPECT_EQ(hex(sha256(Data())),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(Crypto, HmacSha256KnownAnswers) {
  // RFC 4231 test cases 1, 2 and 6 (a key longer than the block is hashed first).
  EXPECT_EQ(
      hex(hmacSha256(Data::fromString("Hi There"), Data(std::vector<std::uint8_t>(20, 0x0b)))),
      "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
  EXPECT_EQ(
      hex(hmacSha256(Data::fromString("what do ya want for nothing?"), Data::fromString("Jefe"))),
      "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  EXPECT_EQ(
      hex(hmacSha256(Data::fromString("Test Using Larger Than Block-Size Key - Hash Key First"),
                     Data(std::vector<std::uint8_t>(131, 0xaa)))),
      "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
  // An empty key must be accepted; only the digest's length is checked here.
  EXPECT_EQ(hmacSha256(Data::fromString("x"), Data()).size(), 32u);
}

TEST(Crypto, RandomBytesDiffer) {
  EXPECT_EQ(randomBytes(32).size(), 32u);
  // Two sound 16-byte draws match with a chance of one in 2^128, so a failure here points at the
  // source.
  EXPECT_NE(randomBytes(16), randomBytes(16));
  EXPECT_TRUE(randomBytes(0).empty());
}

}  // namespace
}  // namespace platform::crypto
