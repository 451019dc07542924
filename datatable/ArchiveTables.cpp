#include "datatable/ArchiveTables.h"

#include <cstdio>
#include <filesystem>
#include <optional>

#include "common/ByteOrder.h"
#include "common/Format.h"
#include "datatable/ArchiveReader.h"

namespace qv {

namespace {

constexpr std::size_t kWriteChunk = 1 << 16;

// Rows into a file through a buffer of their own.
class CsvFile : public CsvRowSink {
 public:
  ~CsvFile() { Close(); }
  bool Open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "wb");
    return file_ != nullptr;
  }
  void Text(const std::string& text) {
    buffer_ += text;
    if (buffer_.size() >= kWriteChunk) Put();
  }
  void Row(const CsvRow& row) override {
    writer_.Append(row, buffer_);
    if (buffer_.size() >= kWriteChunk) Put();
  }
  // False when anything could not be written.
  bool Close() {
    if (!file_) return !failed_;
    Put();
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
  }

 private:
  void Put() {
    if (!failed_ && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) failed_ = true;
    buffer_.clear();
  }
  std::FILE* file_ = nullptr;
  std::string buffer_;
  CsvRowWriter writer_;
  bool failed_ = false;
};

// Where a record's port counts do not add up to its length: its bytes are
// read as far as the record holds them, and the archive is still whole.
bool CountsMatch(std::span<const std::uint8_t> record) {
  std::size_t sum = 0;
  for (int k = 0; k < kDataPorts; ++k) sum += ReadLE16(record.data() + 10 + 2 * k);
  return sum == ReadLE16(record.data() + 4);
}

}  // namespace

bool WriteArchiveCsv(const std::string& archivePath, const std::string& csvPath, Prompter& prompter) {
  ArchiveReader in;
  if (!in.Open(archivePath)) {
    prompter.ShowNotice(kArchiveFileError, Format("Unable to open %s", archivePath.c_str()));
    return false;
  }
  // Beside the target until it is complete, so a refused or failed one
  // leaves nothing behind and an earlier file stays.
  const std::string part = csvPath + ".part";
  CsvFile out;
  if (!out.Open(part)) {
    prompter.ShowNotice(kArchiveFileError, Format("Unable to create %s", csvPath.c_str()));
    return false;
  }
  out.Text(std::string(kCsvHeader) + "\r\n");
  CsvRows rows(out);
  std::optional<std::int64_t> countsDiffer;
  ArchiveReader::Step step;
  while ((step = in.Next()) == ArchiveReader::Step::Record) {
    if (!countsDiffer && !CountsMatch(in.Record())) countsDiffer = in.Offset();
    rows.AddRecord(in.Record());
  }
  std::error_code ec;
  if (step == ArchiveReader::Step::Fault) {
    out.Close();
    std::filesystem::remove(part, ec);
    prompter.ShowNotice(kArchiveFileError, in.FaultText());
    return false;
  }
  rows.Finish();
  if (!out.Close() || (std::filesystem::rename(part, csvPath, ec), ec)) {
    std::filesystem::remove(part, ec);
    prompter.ShowNotice(kArchiveFileError, Format("Unable to write %s", csvPath.c_str()));
    return false;
  }
  if (countsDiffer) {
    prompter.ShowNotice(kArchiveFileError, Format("Port Counts of Record at Byte %lld of %s Do Not Match Its Length",
                                                  static_cast<long long>(*countsDiffer), archivePath.c_str()));
    return false;
  }
  return true;
}

std::optional<std::string> CountArchiveCoverage(const std::string& archivePath, CoverageCounter& counter) {
  ArchiveReader in;
  if (!in.Open(archivePath)) return Format("Unable to open %s", archivePath.c_str());
  ArchiveReader::Step step;
  while ((step = in.Next()) == ArchiveReader::Step::Record) counter.AddRecord(in.Record());
  if (step == ArchiveReader::Step::End) return std::nullopt;
  return in.FaultText();
}

}  // namespace qv
