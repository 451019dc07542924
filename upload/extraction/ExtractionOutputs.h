// The files one extraction writes, a slot each, created at the first record
// that needs one. The archive holds whole archive records only, whatever
// fails; every failure is told once: a file that cannot be created when it
// is first needed, and the files that could not be written whole together
// in one notice when the extraction ends.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Prompter.h"
#include "common/WholeRecordFile.h"
#include "upload/extraction/Files.h"

namespace qv {

// The extracted files, one slot each.
enum ExtractedFile { kPort1 = 0, kArchive = 8, kAnalog, kBattery, kTimestp, kSummary, kExtractedFiles };

// The name a slot's file gets for a run, e.g. "Port3.007".
std::string ExtractedFileName(ExtractedFile slot, int run);

class ExtractionOutputs {
 public:
  ExtractionOutputs(Prompter& prompter, std::string folder, int run);
  ~ExtractionOutputs() { Finish(); }
  ExtractionOutputs(const ExtractionOutputs&) = delete;
  ExtractionOutputs& operator=(const ExtractionOutputs&) = delete;

  const std::string& Folder() const { return folder_; }
  bool IsOpen(ExtractedFile slot) const;
  // Creates the slot's file unless it is open; a file that cannot be
  // created is told once, and the next record of its kind tries again.
  bool Open(ExtractedFile slot);
  // Appends to an open file other than the archive.
  void Write(ExtractedFile slot, const void* bytes, std::size_t count);

  // The archive, a record at a time in one or more pieces: a record that
  // cannot be written whole leaves nothing of itself in the file.
  void AppendArchive(const void* bytes, std::size_t count);
  void EndArchiveRecord();

  // A file of the extraction outside the slots (the debug log) that could
  // not be written, to be told with the rest.
  void WriteFailed(const std::string& path);
  // Closes every file, then tells the files not written whole, once.
  void Finish();

 private:
  std::string PathOf(ExtractedFile slot) const;
  void WriteFailed(ExtractedFile slot) { WriteFailed(PathOf(slot)); }

  Prompter& prompter_;
  std::string folder_;
  int run_;
  std::array<OutputFile, kExtractedFiles> files_;  // all but the archive
  WholeRecordFile archive_;
  std::array<bool, kExtractedFiles> createTold_{};
  std::vector<std::string> notWritten_;
  bool finished_ = false;
};

}  // namespace qv
