// SHA-256 against the FIPS 180-4 examples and the million-'a' message, in
// both engines and fed in pieces of every awkward size; a file's digest.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/Sha256.h"
#include "tests/support/ScratchDir.h"

namespace qv {
namespace {

// Views the string's characters as unsigned bytes without copying, so the span is only valid while
// the string lives; each caller here passes a string that outlasts the hashing.
std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(Sha256Test, TheStandardsExamplesInEveryEngineAndEveryPieceSize) {
  struct Vector {
    std::string message;
    const char* digest;
  };
  const Vector vectors[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlm"
       "nopqrsmnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  // Records in the test log whether this machine has the SHA instructions, which shows what the
  // Fastest engine was run on here.
  std::cout << "SHA instructions: " << (Sha256::UsesShaInstructions() ? "used" : "not present") << "\n";
  for (Sha256::Engine engine : {Sha256::Engine::Fastest, Sha256::Engine::Portable}) {
    for (const Vector& v : vectors) {
      // 55, 63, 64 and 65 sit around the 64-byte block and the padding's edge, 1 and 3 split
      // words, and size()+1 sends the whole message in one call; the empty message makes no Update
      // call at all.
      for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{55}, std::size_t{63},
                                std::size_t{64}, std::size_t{65}, std::size_t{4096}, v.message.size() + 1}) {
        // Skips a million one-byte calls for the longest message; the other piece sizes still
        // cover it.
        if (piece == 1 && v.message.size() > 5000) continue;
        Sha256 h(engine);
        // The last piece takes what remains: a million bytes in pieces of 4096 are 244 full pieces
        // and one of 576.
        for (std::size_t at = 0; at < v.message.size(); at += piece)
          h.Update(Bytes(v.message).subspan(at, std::min(piece, v.message.size() - at)));
        EXPECT_EQ(DigestHex(h.Finish()), v.digest)
            << v.message.size() << " bytes in pieces of " << piece;
      }
    }
  }
  // Every length around the padding's edges agrees between the engines.
  std::string message;
  // Lengths 0 to 299 cross several block edges; the streaming portable engine is checked against
  // the one-shot Of, and the message grows after each check, so step n hashes n bytes.
  for (int n = 0; n < 300; ++n) {
    Sha256 portable(Sha256::Engine::Portable);
    portable.Update(Bytes(message));
    EXPECT_EQ(portable.Finish(), Sha256::Of(Bytes(message))) << n;
    message += static_cast<char>(n * 7 + 1);
  }
}

TEST(Sha256Test, AFilesDigestAndSizeAndHexBothWays) {
  testing::ScratchDir dir("qvsha");
  std::string content;
  // A period of 251 does not divide the 64-byte block, so the blocks differ from one another.
  for (int i = 0; i < 3'000'000; ++i) content += static_cast<char>(i % 251);
  // The temporary stream is closed at the end of this statement, so the file is complete before it
  // is hashed.
  std::ofstream(dir / "run.001", std::ios::binary) << content;
  const auto file = HashFile(dir / "run.001");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->size, content.size());
  EXPECT_EQ(file->digest, Sha256::Of(Bytes(content)));
  EXPECT_FALSE(HashFile(dir / "missing"));
  // Both a missing path and a folder give an empty result rather than a digest.
  EXPECT_FALSE(HashFile(dir.Path().string())) << "a folder is no file";

  const std::string hex = DigestHex(file->digest);
  EXPECT_EQ(DigestFromHex(hex), file->digest);
  std::string upper = hex;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(DigestFromHex(upper), file->digest);
  // Rejected in turn: 63 digits, 65 digits, a non-hex character and 64 blanks.
  for (const std::string& bad : {hex.substr(1), hex + "0", "g" + hex.substr(1), std::string(64, ' ')})
    EXPECT_FALSE(DigestFromHex(bad)) << bad;
}

}  // namespace
}  // namespace qv
