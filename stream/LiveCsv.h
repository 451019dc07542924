// The CSV beside an archive being recorded: NAME.csv beside NAME, its rows
// made as each recorded packet's lines end, stamped with the PC's UTC time at
// acceptance. Rows wait in memory for the once-a-second flush (or a full
// buffer), and the file keeps whole rows whatever fails: the rows a packet
// completed are kept or lost together.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/WholeRecordFile.h"
#include "datatable/CsvRows.h"

namespace qv {

class LiveCsv : private CsvRowSink {
 public:
  static constexpr std::size_t kBufferBytes = 256 * 1024;

  LiveCsv();
  ~LiveCsv() override { Close(); }
  LiveCsv(const LiveCsv&) = delete;
  LiveCsv& operator=(const LiveCsv&) = delete;

  // The CSV of the archive at `archivePath`, created anew or continued as
  // the archive is; its header row when it is new. False when it cannot be
  // opened or the header row cannot be written.
  bool Open(const std::string& archivePath, WholeRecordFile::OpenMode mode);
  bool IsOpen() const { return file_.IsOpen(); }
  // The archive it belongs to, and its own path.
  const std::string& ArchivePath() const { return archivePath_; }
  const std::string& Path() const { return path_; }

  // A record just written whole to the archive, header in archive order.
  // False when a row could not be written.
  bool AddRecord(const std::uint8_t* record, std::size_t length, std::int64_t pcTimeMs);
  // Puts the waiting rows into the file and on the medium; false when that failed.
  bool Flush() { return file_.Flush(); }
  // Ends the unfinished lines and closes; false when anything could not be written.
  bool Close();

 private:
  void Row(const CsvRow& row) override;
  // The rows made since the last call, as one piece of the file.
  bool WriteRows();

  WholeRecordFile file_;
  std::optional<CsvRows> rows_;
  CsvRowWriter writer_;
  std::string archivePath_;
  std::string path_;
  std::string rowsText_;
};

}  // namespace qv
