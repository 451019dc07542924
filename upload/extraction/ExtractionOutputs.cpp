/*
 * Names an extraction's output files, opens them on demand and collects their write failures. Open
 * creates a slot's file when first needed and tells a creation failure once per slot. Write,
 * EndArchiveRecord and Finish record each file that failed. Finish closes all the files and names
 * the failed ones in a single notice.
 */
#include "upload/extraction/ExtractionOutputs.h"

#include <algorithm>
#include <filesystem>

#include "common/Format.h"

namespace qv {

namespace {

constexpr const char* kExtractionError = "File Extraction Error";
// As large as the other outputs' buffers: an archive is written in many small pieces.
constexpr std::size_t kArchiveBuffer = 1 << 18;

}  // namespace

// Run numbers are zero-padded to three digits and port slots count from 1, so slot kPort1 + 2 for
// run 7 is "Port3.007".
std::string ExtractedFileName(ExtractedFile slot, int run) {
  switch (slot) {
    case kArchive: return Format("archive.%03d", run);
    case kAnalog: return Format("analog.%03d", run);
    case kBattery: return Format("Battery.%03d", run);
    case kTimestp: return Format("timestp.%03d", run);
    case kSummary: return Format("Summary.%03d", run);
    default: return Format("Port%d.%03d", slot - kPort1 + 1, run);
  }
}

ExtractionOutputs::ExtractionOutputs(Prompter& prompter, std::string folder, int run)
    : prompter_(prompter),
      folder_(std::move(folder)),
      run_(run),
      archive_(WholeRecordFile::Options{.bufferBytes = kArchiveBuffer, .syncOnFlush = false}) {}

bool ExtractionOutputs::IsOpen(ExtractedFile slot) const {
  // The archive has its own writer; Open never opens files_ at kArchive.
  return slot == kArchive ? archive_.IsOpen() : files_[slot].IsOpen();
}

bool ExtractionOutputs::Open(ExtractedFile slot) {
  // An open file is left as it is, so only the first record of a kind creates its file.
  if (IsOpen(slot)) return true;
  const std::string path = PathOf(slot);
  const bool opened = slot == kArchive
                          ? archive_.Open(path, WholeRecordFile::OpenMode::Truncate)
                          : files_[slot].Open(path, OutputFile::Mode::Create);
  if (opened) return true;
  // Each slot's creation failure is told once; later calls retry silently.
  if (!createTold_[slot]) {
    createTold_[slot] = true;
    if (slot == kSummary)
      prompter_.ShowNotice(kExtractionError, "Unable to create Summary File");
    else
      prompter_.ShowNotice(kExtractionError, Format("Unable to create %s", path.c_str()));
  }
  return false;
}

void ExtractionOutputs::Write(ExtractedFile slot, const void* bytes, std::size_t count) {
  if (!files_[slot].Write(bytes, count)) WriteFailed(slot);
}

void ExtractionOutputs::AppendArchive(const void* bytes, std::size_t count) {
  // A failed piece loses its record; the failure shows again at its end.
  archive_.Append(bytes, count);
}

void ExtractionOutputs::EndArchiveRecord() {
  if (!archive_.EndRecord()) WriteFailed(kArchive);
}

void ExtractionOutputs::WriteFailed(const std::string& path) {
  // Duplicates are dropped so a file failing on many records is named once.
  if (std::find(notWritten_.begin(), notWritten_.end(), path) == notWritten_.end())
    notWritten_.push_back(path);
}

void ExtractionOutputs::Finish() {
  // Runs once, whether called directly or by the destructor.
  if (finished_) return;
  finished_ = true;
  // Failures of the last buffered bytes show only here.
  if (!archive_.Close()) WriteFailed(kArchive);
  for (int slot = 0; slot < kExtractedFiles; ++slot)
    if (!files_[slot].Close()) WriteFailed(static_cast<ExtractedFile>(slot));
  if (notWritten_.empty()) return;
  std::string paths;
  // Paths are joined with commas in the order they first failed.
  for (const std::string& p : notWritten_) paths += (paths.empty() ? "" : ", ") + p;
  prompter_.ShowNotice(kExtractionError, Format("Unable to write %s", paths.c_str()));
}

std::string ExtractionOutputs::PathOf(ExtractedFile slot) const {
  return (std::filesystem::path(folder_) / ExtractedFileName(slot, run_)).string();
}

}  // namespace qv
