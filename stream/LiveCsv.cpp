#include "stream/LiveCsv.h"

#include <span>

namespace qv {

LiveCsv::LiveCsv() : file_(WholeRecordFile::Options{.bufferBytes = kBufferBytes, .syncOnFlush = true}) {}

bool LiveCsv::Open(const std::string& archivePath, WholeRecordFile::OpenMode mode) {
  Close();
  archivePath_ = archivePath;
  path_ = archivePath + ".csv";
  if (!file_.Open(path_, mode)) return false;
  rows_.emplace(static_cast<CsvRowSink&>(*this));
  if (file_.Size() > 0) return true;
  row_ = std::string(kCsvHeader) + "\r\n";
  return file_.WriteRecord(reinterpret_cast<const std::uint8_t*>(row_.data()), row_.size());
}

bool LiveCsv::AddRecord(const std::uint8_t* record, std::size_t length, std::int64_t pcTimeMs) {
  if (!IsOpen()) return false;
  rowLost_ = false;
  rows_->AddRecord(std::span<const std::uint8_t>(record, length), pcTimeMs);
  return !rowLost_;
}

void LiveCsv::Row(const CsvRow& row) {
  row_.clear();
  AppendCsvRow(row, row_);
  if (!file_.WriteRecord(reinterpret_cast<const std::uint8_t*>(row_.data()), row_.size())) rowLost_ = true;
}

bool LiveCsv::Close() {
  if (!IsOpen()) return true;
  rowLost_ = false;
  rows_->Finish();
  rows_.reset();
  const bool closed = file_.Close();
  return closed && !rowLost_;
}

}  // namespace qv
