/*
 * Computes SHA-256 incrementally. Update gathers bytes into 64-byte blocks and hands whole blocks
 * to Compress. Compress runs the SHA-instruction rounds when the object was built for the fastest
 * engine and the processor reports the instruction sets; otherwise it runs the portable rounds,
 * and both update the same eight-word state. Finish appends the padding and bit length, reads the
 * state out big-endian and resets the object for reuse. Around the class sit hex conversion of
 * digests and a chunked hash of a whole file with its size.
 */
#include "common/Sha256.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QV_SHA_X86 1
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace qv {

namespace {

// The 64 round constants of the standard, one per round; the 16-byte alignment lets the SHA path
// load four at a time with an aligned load.
alignas(16) constexpr std::uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// Only called here with n from 2 to 25, so neither shift reaches 32.
constexpr std::uint32_t Rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

void CompressPortable(std::uint32_t* state, const std::uint8_t* data, std::size_t blocks) {
  for (; blocks > 0; --blocks, data += 64) {
    std::uint32_t w[64];
    // The first 16 schedule words are the block read as big-endian 32-bit words, so the result is
    // the same on any host byte order.
    for (int i = 0; i < 16; ++i)
      w[i] = static_cast<std::uint32_t>(data[4 * i]) << 24 |
             static_cast<std::uint32_t>(data[4 * i + 1]) << 16 |
             static_cast<std::uint32_t>(data[4 * i + 2]) << 8 | data[4 * i + 3];
    // The other 48 are mixed from earlier words; the additions wrap modulo 2^32 as unsigned
    // arithmetic does.
    for (int i = 16; i < 64; ++i) {
      const std::uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
      const std::uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    for (int i = 0; i < 64; ++i) {
      const std::uint32_t t1 =
          h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
      const std::uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
      h = g;
      g = f;
      f = e;
      e = d + t1;
      d = c;
      c = b;
      b = a;
      a = t1 + t2;
    }
    // Adding the working values back into the state, rather than replacing it, chains each block
    // to every block before it.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
  }
}

#ifdef QV_SHA_X86

// Asks CPUID for two instruction sets in leaf 1 and a feature bit in leaf 7; all three must be
// set, and a processor without leaf 7 counts as lacking them.
bool HasShaInstructions() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
  const bool ssse3 = (c & (1u << 9)) != 0, sse41 = (c & (1u << 19)) != 0;
  if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
  return ssse3 && sse41 && (b & (1u << 29)) != 0;
}

// Four rounds per step; the message words of later steps are made from
// earlier ones in the four registers as they go round.
__attribute__((target("sha,sse4.1,ssse3"))) void CompressSha(std::uint32_t* state,
                                                             const std::uint8_t* data,
                                                             std::size_t blocks) {
  // The mask reverses the bytes inside each 32-bit lane, turning the big-endian message words into
  // the lanes the instructions take.
  const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
  // The rounds instruction wants the eight state words packed as ABEF and CDGH, so the plain order
  // is rearranged here and restored after the last block.
  __m128i tmp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));
  __m128i state1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4));
  tmp = _mm_shuffle_epi32(tmp, 0xB1);                // CDAB
  state1 = _mm_shuffle_epi32(state1, 0x1B);          // EFGH
  __m128i state0 = _mm_alignr_epi8(tmp, state1, 8);  // ABEF
  state1 = _mm_blend_epi16(state1, tmp, 0xF0);       // CDGH
  for (; blocks > 0; --blocks, data += 64) {
    // Kept so the state from before this block can be added back once its 64 rounds are done.
    const __m128i abefSaved = state0, cdghSaved = state1;
    __m128i w[4];
    // Step i runs rounds 4i to 4i+3, two per rnds2 call; the second call takes the upper two words
    // of msg after the 0x0E shuffle. w is a ring in which w[i % 4] holds the words of step i.
    for (int i = 0; i < 16; ++i) {
      if (i < 4)
        w[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)),
                                byteSwap);
      __m128i msg = _mm_add_epi32(w[i % 4], _mm_load_si128(reinterpret_cast<const __m128i*>(kRound + 4 * i)));
      state1 = _mm_sha256rnds2_epu32(state1, state0, msg);
      // Steps 3 to 14 finish the words of step i+1 with msg2, and steps 1 to 12 start those of
      // step i+3 with msg1. The last steps use words already made, so both ranges stop there.
      if (i >= 3 && i <= 14) {
        __m128i& next = w[(i + 1) % 4];
        next = _mm_add_epi32(next, _mm_alignr_epi8(w[i % 4], w[(i + 3) % 4], 4));
        next = _mm_sha256msg2_epu32(next, w[i % 4]);
      }
      msg = _mm_shuffle_epi32(msg, 0x0E);
      state0 = _mm_sha256rnds2_epu32(state0, state1, msg);
      if (i >= 1 && i <= 12) w[(i + 3) % 4] = _mm_sha256msg1_epu32(w[(i + 3) % 4], w[i % 4]);
    }
    state0 = _mm_add_epi32(state0, abefSaved);
    state1 = _mm_add_epi32(state1, cdghSaved);
  }
  tmp = _mm_shuffle_epi32(state0, 0x1B);         // FEBA
  state1 = _mm_shuffle_epi32(state1, 0xB1);      // DCHG
  state0 = _mm_blend_epi16(tmp, state1, 0xF0);   // DCBA
  state1 = _mm_alignr_epi8(state1, tmp, 8);      // HGFE
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), state0);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), state1);
}

// Read once at program start, so CPUID is not queried for each object.
const bool kUseSha = HasShaInstructions();

#endif

}  // namespace

// fast_ is fixed at construction: Portable, or a processor without the instructions, always takes
// the plain code.
Sha256::Sha256(Engine engine) : fast_(engine == Engine::Fastest && UsesShaInstructions()) { Reset(); }

void Sha256::Compress(const std::uint8_t* data, std::size_t blocks) {
#ifdef QV_SHA_X86
  if (fast_) {
    CompressSha(state_.data(), data, blocks);
    return;
  }
#endif
  CompressPortable(state_.data(), data, blocks);
}

// The standard's initial hash values; the buffer and the length start again at zero.
void Sha256::Reset() {
  state_ = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
            0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  buffered_ = 0;
  length_ = 0;
}

void Sha256::Update(std::span<const std::uint8_t> bytes) {
  // length_ counts every byte given, in bytes, before any are compressed, so Finish knows the
  // total.
  length_ += bytes.size();
  const std::uint8_t* p = bytes.data();
  std::size_t left = bytes.size();
  // A partial block from earlier calls is topped up first, and if the input still does not fill
  // it, everything stays buffered. For example, 10 buffered plus 20 new gives 30 buffered and no
  // compression.
  if (buffered_ > 0) {
    const std::size_t take = std::min(left, buffer_.size() - buffered_);
    std::memcpy(buffer_.data() + buffered_, p, take);
    buffered_ += take;
    p += take;
    left -= take;
    if (buffered_ < buffer_.size()) return;
    Compress(buffer_.data(), 1);
    buffered_ = 0;
  }
  // Whole blocks are compressed straight from the caller's bytes without copying; only the
  // remainder under 64 bytes is kept.
  if (left >= 64) {
    Compress(p, left / 64);
    p += left / 64 * 64;
    left %= 64;
  }
  if (left > 0) std::memcpy(buffer_.data(), p, left);
  buffered_ = left;
}

Sha256Digest Sha256::Finish() {
  // Taken before the padding goes through Update, which adds to length_ as well.
  const std::uint64_t bits = length_ * 8;
  std::uint8_t pad[72] = {0x80};
  // The padding is 0x80, zeros and the 64-bit big-endian bit count, ending on a block boundary.
  // With 10 bytes buffered, padLength is 46 and 46+8 fills the block; with 60 it is 60, and 68
  // bytes end a second block. 56 buffered needs the most, 72 bytes.
  const std::size_t padLength = (buffered_ < 56 ? 56 : 120) - buffered_;
  for (int i = 0; i < 8; ++i) pad[padLength + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
  Update(std::span<const std::uint8_t>(pad, padLength + 8));
  Sha256Digest digest;
  // The digest is the eight state words written out big-endian.
  for (std::size_t i = 0; i < 8; ++i)
    for (std::size_t j = 0; j < 4; ++j)
      digest[4 * i + j] = static_cast<std::uint8_t>(state_[i] >> (24 - 8 * j));
  // Leaves the object ready for a new message.
  Reset();
  return digest;
}

// Hashes one whole buffer at once with the default engine.
Sha256Digest Sha256::Of(std::span<const std::uint8_t> bytes) {
  Sha256 h;
  h.Update(bytes);
  return h.Finish();
}

// False when built outside x86-64 with GCC or Clang, whatever the processor.
bool Sha256::UsesShaInstructions() {
#ifdef QV_SHA_X86
  return kUseSha;
#else
  return false;
#endif
}

// Two digits per byte, high nibble first, so 32 bytes give exactly 64 characters.
std::string DigestHex(const Sha256Digest& digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(64);
  for (std::uint8_t b : digest) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex;
}

std::optional<Sha256Digest> DigestFromHex(std::string_view hex) {
  // Any other length, or any non-hex character below, gives nothing; "0a" and "0A" both give the
  // byte 10.
  if (hex.size() != 64) return std::nullopt;
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  Sha256Digest digest;
  for (std::size_t i = 0; i < digest.size(); ++i) {
    const int hi = nibble(hex[2 * i]), lo = nibble(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    digest[i] = static_cast<std::uint8_t>(hi << 4 | lo);
  }
  return digest;
}

std::optional<FileDigest> HashFile(const std::string& path) {
  // The deleter closes the file on every return below.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return std::nullopt;
  constexpr std::size_t kChunk = 1 << 20;
  const auto buffer = std::make_unique<std::uint8_t[]>(kChunk);
  Sha256 hash;
  FileDigest result;
  for (;;) {
    const std::size_t n = std::fread(buffer.get(), 1, kChunk, file.get());
    hash.Update(std::span<const std::uint8_t>(buffer.get(), n));
    result.size += n;
    // A read shorter than the chunk means end of file or an error, which ferror tells apart. An
    // empty file gives the digest of no bytes and a size of 0.
    if (n < kChunk) break;
  }
  if (std::ferror(file.get())) return std::nullopt;
  result.digest = hash.Finish();
  return result;
}

}  // namespace qv
