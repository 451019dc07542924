// SHA-256, streamed: what the download ledger keeps of each run file to know
// it later unchanged. Uses the processor's SHA instructions where it has them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qv {

using Sha256Digest = std::array<std::uint8_t, 32>;

class Sha256 {
 public:
  // The processor's SHA instructions when it has them, else plain code;
  // Portable always the plain code (so tests cover both).
  enum class Engine { Fastest, Portable };
  explicit Sha256(Engine engine = Engine::Fastest);
  void Reset();
  void Update(std::span<const std::uint8_t> bytes);
  // The digest of everything updated since the last reset; starts afresh.
  Sha256Digest Finish();

  static Sha256Digest Of(std::span<const std::uint8_t> bytes);
  // Whether the processor's SHA instructions do the work.
  static bool UsesShaInstructions();

 private:
  void Compress(const std::uint8_t* data, std::size_t blocks);

  bool fast_;
  std::array<std::uint32_t, 8> state_{};
  std::array<std::uint8_t, 64> buffer_{};
  std::size_t buffered_ = 0;
  std::uint64_t length_ = 0;  // bytes
};

// 64 lowercase hexadecimal digits.
std::string DigestHex(const Sha256Digest& digest);
// The digest of 64 hexadecimal digits (either case); nothing otherwise.
std::optional<Sha256Digest> DigestFromHex(std::string_view hex);

// A whole file's digest and size; nothing when it cannot be opened or read.
struct FileDigest {
  Sha256Digest digest{};
  std::uint64_t size = 0;
};
std::optional<FileDigest> HashFile(const std::string& path);

}  // namespace qv
