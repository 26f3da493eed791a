/*
 * Checks digests, random bytes, AES-GCM boxes, base64url text and UUIDs against known values and
 * rules of form. The digest tests compare with fixed hex strings, for data given whole and in
 * pieces. The box tests seal a text, open it again through three entry points, then change a bit
 * or the key and expect an empty result. A box is nonce, ciphertext and tag in that order, and
 * several tests reach into it by offset, so a change of that layout breaks them.
 */
#include "base/Crypto.h"

#include <gtest/gtest.h>

#include <cctype>

using namespace orv;

namespace {
std::string hex(const ByteVector& bytes) {
  return Crypto::hex(bytes);
}
std::string text(const ByteVector& bytes) {
  return std::string(bytes.begin(), bytes.end());
}
} // namespace

TEST(Crypto, Sha256MatchesKnownDigests) {
  EXPECT_EQ(hex(Crypto::sha256("")),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(hex(Crypto::sha256("abc")),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Crypto, StreamingDigestsMatchKnownDigestsHoweverTheDataIsCut) {
  using A = Crypto::Digest::Algorithm;
  std::string million(1000000, 'a');
  struct Case {
    A algorithm;
    std::string data, digest;
  } cases[] = {
      {A::sha1, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {A::sha1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {A::sha1, million, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
      {A::sha256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {A::sha256, million, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) {
    // The last size is one more than the data, so a single update takes it whole. At 65536 the
    // million bytes go in 16 calls, the last with 16960 bytes because substr stops at the end.
    for (size_t piece : {size_t(1), size_t(7), size_t(65536), c.data.size() + 1}) {
      Crypto::Digest digest(c.algorithm);
      // For empty data the loop body does not run, so finish without an update must give the
      // digest of nothing.
      for (size_t at = 0; at < c.data.size(); at += piece)
        digest.update(std::string_view(c.data).substr(at, piece));
      EXPECT_EQ(hex(digest.finish()), c.digest) << c.data.size() << " in pieces of " << piece;
    }
  }
  // finish closes the digest: a later update or a second finish throws instead of giving another
  // result.
  Crypto::Digest done(A::sha1);
  done.finish();
  EXPECT_THROW(done.update("x"), std::logic_error);
  EXPECT_THROW(done.finish(), std::logic_error);
}

TEST(Crypto, RandomBytesHaveTheAskedSizeAndDiffer) {
  EXPECT_TRUE(Crypto::randomBytes(0).empty());
  auto a = Crypto::randomBytes(32), b = Crypto::randomBytes(32);
  EXPECT_EQ(a.size(), 32u);
  EXPECT_NE(a, b);
}

// The three ways to open a box agree: from bytes, from text and in place.
std::vector<std::optional<std::string>> openedEveryWay(const ByteVector& key,
                                                       const ByteVector& box) {
  auto bytes = Crypto::openAesGcm(key, box);
  // The in-place call gets a copy because it leaves the plain text in the string it is given. That
  // string counts as text only when the call returned true.
  std::string held(box.begin(), box.end());
  const bool inPlace = Crypto::openAesGcmInPlace(key, held);
  return {bytes ? std::optional<std::string>(text(*bytes)) : std::nullopt,
          Crypto::openAesGcmText(key, std::string(box.begin(), box.end())),
          inPlace ? std::optional<std::string>(held) : std::nullopt};
}

TEST(Crypto, SealedBoxOpensOnlyWithItsKeyAndUntouched) {
  auto key = Crypto::randomBytes(32);
  for (std::string plain : {std::string(), std::string("seal ✓"), std::string(70000, 'y')}) {
    auto box = *Crypto::sealAesGcm(key, plain);
    for (const auto& opened : openedEveryWay(key, box))
      EXPECT_EQ(opened, plain);
    auto tampered = box;
    // The middle byte falls in different parts: the empty text gives a box of 28 bytes, where byte
    // 14 is in the tag, and the 8 bytes of the second text give 36, where byte 18 is ciphertext.
    tampered[box.size() / 2] ^= 1;
    for (const auto& opened : openedEveryWay(key, tampered))
      EXPECT_EQ(opened, std::nullopt);
    for (const auto& opened : openedEveryWay(Crypto::randomBytes(32), box))
      EXPECT_EQ(opened, std::nullopt);
  }
  for (std::string plain : {std::string(), std::string("note text ✓"), std::string(70000, 'x')}) {
    auto box = Crypto::sealAesGcm(key, plain);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->size(), 12 + plain.size() + 16); // nonce || ciphertext || tag
    auto opened = Crypto::openAesGcm(key, *box);
    ASSERT_TRUE(opened);
    EXPECT_EQ(text(*opened), plain);
    // A fresh nonce every time: the same text never seals to the same box.
    EXPECT_NE(Crypto::sealAesGcm(key, plain), box);
  }
  auto box = *Crypto::sealAesGcm(key, "secret");
  EXPECT_FALSE(Crypto::openAesGcm(Crypto::randomBytes(32), box)); // another key
  for (size_t i : {size_t{0}, size_t{12}, box.size() - 1}) {      // nonce, body, tag
    auto tampered = box;
    tampered[i] ^= 1;
    EXPECT_FALSE(Crypto::openAesGcm(key, tampered)) << i;
  }
  // Nonce and tag take 28 bytes by themselves, so 27 cannot hold a box even of empty text.
  EXPECT_FALSE(Crypto::openAesGcm(key, ByteVector(box.begin(), box.begin() + 27))); // short
  // Keys are 32 bytes; 16 and 31 give an empty result, not an exception.
  EXPECT_FALSE(Crypto::sealAesGcm(ByteVector(16), "x"));                            // key size
  EXPECT_FALSE(Crypto::openAesGcm(ByteVector(31), box));
}

TEST(Crypto, OpensABoxSealedElsewhere) {
  // AES-256-GCM test vector (key and nonce of zeros, 16 zero bytes of text).
  ByteVector key(32, 0);
  // The box starts as the 12-byte nonce, and the two hex strings add 16 bytes of ciphertext and
  // then 16 of tag, 44 in total.
  ByteVector box(12, 0);
  for (const char* h : {"cea7403d4d606b6e074ec5d3baf39d18", "d0d1c8a799996bf0265b98b5d48ab919"})
    for (size_t i = 0; i < 32; i += 2)
      box.push_back(static_cast<uint8_t>(std::stoi(std::string(h + i, 2), nullptr, 16)));
  auto opened = Crypto::openAesGcm(key, box);
  ASSERT_TRUE(opened);
  EXPECT_EQ(*opened, ByteVector(16, 0));
}

TEST(Crypto, Base64URLIsUnpaddedWithTheUrlAlphabet) {
  EXPECT_EQ(Crypto::base64URL({}), "");
  EXPECT_EQ(Crypto::base64URL({'f'}), "Zg");
  EXPECT_EQ(Crypto::base64URL({'f', 'o'}), "Zm8");
  EXPECT_EQ(Crypto::base64URL({'f', 'o', 'o'}), "Zm9v");
  // "+/+/++8=" in the standard alphabet.
  EXPECT_EQ(Crypto::base64URL({0xfb, 0xff, 0xbf, 0xfb, 0xef}), "-_-_--8");
  EXPECT_EQ(Crypto::base64URL({0xff, 0xff, 0xff}), "____");
  // Thirty bytes give 40 characters and the remaining two give 3; padding would have made it 44.
  EXPECT_EQ(Crypto::base64URL(ByteVector(32, 0)).size(), 43u);
}

TEST(Crypto, RandomUUIDsAreCanonicalUpperCaseVersion4) {
  std::string a = Crypto::randomUUID(), b = Crypto::randomUUID();
  EXPECT_NE(a, b);
  ASSERT_EQ(a.size(), 36u);
  for (size_t i = 0; i < a.size(); ++i) {
    if (i == 8 || i == 13 || i == 18 || i == 23)
      EXPECT_EQ(a[i], '-');
    else
      EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(a[i])) || (a[i] >= 'A' && a[i] <= 'F'))
          << a;
  }
  EXPECT_EQ(a[14], '4');
  // Index 19 opens the fourth group, whose top two bits are 1 and 0 in this kind of UUID, which
  // leaves 8, 9, A or B.
  EXPECT_NE(std::string("89AB").find(a[19]), std::string::npos);
}
