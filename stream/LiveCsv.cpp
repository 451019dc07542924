#include "stream/LiveCsv.h"

#include <span>

namespace qv {

// Flushed to the system once a second, not synced to the medium: the
// archive beside it is, and the CSV can be written again from it.
LiveCsv::LiveCsv() : file_(WholeRecordFile::Options{.bufferBytes = kBufferBytes, .syncOnFlush = false}) {}

bool LiveCsv::Open(const std::string& archivePath, WholeRecordFile::OpenMode mode) {
  Close();
  archivePath_ = archivePath;
  path_ = archivePath + ".csv";
  if (!file_.Open(path_, mode)) return false;
  rows_.emplace(static_cast<CsvRowSink&>(*this));
  if (file_.Size() > 0) return true;
  rowsText_ = std::string(kCsvHeader) + "\r\n";
  return WriteRows();
}

bool LiveCsv::AddRecord(const std::uint8_t* record, std::size_t length, std::int64_t pcTimeMs) {
  if (!IsOpen()) return false;
  rows_->AddRecord(std::span<const std::uint8_t>(record, length), pcTimeMs);
  return WriteRows();
}

void LiveCsv::Row(const CsvRow& row) { writer_.Append(row, rowsText_); }

// The rows one record completed go to the file as one piece: whole, or not at all.
bool LiveCsv::WriteRows() {
  if (rowsText_.empty()) return true;
  const bool written =
      file_.WriteRecord(reinterpret_cast<const std::uint8_t*>(rowsText_.data()), rowsText_.size());
  rowsText_.clear();
  return written;
}

bool LiveCsv::Close() {
  if (!IsOpen()) return true;
  rows_->Finish();
  rows_.reset();
  const bool written = WriteRows();
  return file_.Close() && written;
}

}  // namespace qv
