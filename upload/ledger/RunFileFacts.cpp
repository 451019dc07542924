/*
 * Reads a run file once for its size, SHA-256 and first run summary record, and checks files that
 * ledger lines name. ReadRunFileFacts passes each 1 MiB chunk both to the hash and to
 * RunSummaryScanner, whose Feed follows record heads and data across chunk boundaries.
 * RunFileChecker keeps, per path, the size, change time and digest from the last read, so Check
 * can skip rereading a file that has settled; Remember adds such an entry from a digest already
 * made.
 */
#include "upload/ledger/RunFileFacts.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

namespace qv {

void RunSummaryScanner::Feed(std::span<const std::uint8_t> bytes) {
  // Once a summary is decoded or a bad head is seen, later bytes are ignored, so only the first
  // summary counts.
  while (!bytes.empty() && !stopped_ && !summary_) {
    if (skip_ > 0) {
      const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(skip_, bytes.size()));
      if (inSummary_) summaryBytes_.insert(summaryBytes_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(take));
      skip_ -= static_cast<std::uint32_t>(take);
      bytes = bytes.subspan(take);
      // The summary's data may span several Feed calls, so it is decoded only once its last byte
      // has arrived.
      if (skip_ == 0 && inSummary_) summary_ = RunSummaryRecord::Decode(summaryBytes_);
      continue;
    }
    // A head may also be split across pieces; headHave_ holds how much of it has come so far.
    head_[headHave_++] = bytes.front();
    bytes = bytes.subspan(1);
    if (headHave_ < kRunRecordHeadSize) continue;
    headHave_ = 0;
    const RunRecordHead head = RunRecordHead::Decode(head_);
    if (head.length < 0) {
      stopped_ = true;
      return;
    }
    skip_ = static_cast<std::uint32_t>(head.length);
    inSummary_ = head.type == kRecSummary;
    // A summary with no data bytes must be decoded here, since no skip would ever reach zero for
    // it.
    if (inSummary_ && skip_ == 0) summary_ = RunSummaryRecord::Decode({});
  }
}

std::optional<RunFileFacts> ReadRunFileFacts(const std::string& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return std::nullopt;
  constexpr std::size_t kChunk = 1 << 20;
  const auto buffer = std::make_unique<std::uint8_t[]>(kChunk);
  Sha256 hash;
  RunSummaryScanner scanner;
  RunFileFacts facts;
  for (;;) {
    const std::size_t n = std::fread(buffer.get(), 1, kChunk, file.get());
    const std::span<const std::uint8_t> piece(buffer.get(), n);
    hash.Update(piece);
    scanner.Feed(piece);
    facts.file.size += n;
    // A short read means end of file or an error; the ferror check below tells the two apart.
    if (n < kChunk) break;
  }
  if (std::ferror(file.get())) return std::nullopt;
  facts.file.digest = hash.Finish();
  facts.summary = scanner.Summary();
  return facts;
}

const char* FileStateName(FileState state) {
  switch (state) {
    case FileState::Ok: return "ok";
    case FileState::Changed: return "changed";
    case FileState::Missing: return "missing";
  }
  // Reached only for a value outside the enum.
  return "missing";
}

std::optional<RunFileChecker::Stamp> RunFileChecker::StampOf(const std::string& path) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::is_regular_file(status)) return std::nullopt;
  Stamp stamp;
  stamp.size = std::filesystem::file_size(path, ec);
  if (ec) return std::nullopt;
  stamp.changed = std::filesystem::last_write_time(path, ec);
  if (ec) return std::nullopt;
  return stamp;
}

FileState RunFileChecker::Check(const LedgerLine& line) {
  const std::optional<Stamp> before = StampOf(line.path);
  if (!before) return FileState::Missing;
  // A size unlike the bytes that arrived settles the answer without reading the file.
  if (before->size != line.bytes) return FileState::Changed;
  // File times are coarse: a change within the same tick would look like none.
  constexpr auto kSettled = std::chrono::seconds(2);
  const auto known = known_.find(line.path);
  // Example: a file changed at 10 s and hashed at 11 s gives 12, which is not before 11, so it is
  // read again; had it been hashed at 13 s, the kept digest would be used.
  if (known != known_.end() && known->second.stamp == *before &&
      known->second.stamp.changed + kSettled < known->second.hashed)
    return known->second.digest == line.sha256 ? FileState::Ok : FileState::Changed;
  const std::optional<FileDigest> now = HashFile(line.path);
  if (!now) return FileState::Missing;
  // Kept only when nothing wrote to the file while it was read.
  if (StampOf(line.path) == before) Keep(line.path, *before, now->digest);
  return now->size == line.bytes && now->digest == line.sha256 ? FileState::Ok : FileState::Changed;
}

void RunFileChecker::Remember(const std::string& path, const Sha256Digest& digest) {
  if (const std::optional<Stamp> stamp = StampOf(path)) Keep(path, *stamp, digest);
}

void RunFileChecker::Keep(const std::string& path, const Stamp& stamp, const Sha256Digest& digest) {
  known_[path] = Known{stamp, digest, std::filesystem::file_time_type::clock::now()};
}

}  // namespace qv
