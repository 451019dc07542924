// The upload of run files: the operator marks runs of the directory and
// picks a folder; the one-second tick requests each marked file in turn,
// every block the logger sends is acknowledged and appended, the end block
// closes the file and has it extracted at once; a watchdog repeats a request
// the logger does not answer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "common/Prompter.h"
#include "link/CommandLink.h"
#include "protocol/RunUploadBlock.h"
#include "upload/RunDirectoryTable.h"
#include "upload/UploadForms.h"
#include "upload/UploadState.h"
#include "upload/extraction/Files.h"

namespace qv {

// The watchdog's value once an upload is complete, until the next request.
inline constexpr std::int32_t kUploadComplete = 9999;

class RunUpload {
 public:
  enum class StartResult { None, Cancelled, Started };

  struct Wiring {
    UploadTab& tab;
    forms::TabSheet& uploadSheet;  // TSUpload
    forms::Timer& timeout;         // TTimeout
    Prompter& prompter;
    CommandLink& commands;
    // Extracts a finished run file with an item of ExtractFilesRG.
    std::function<void(const std::string& path, int extractChoice)> extractRunFile;
  };
  // Sets the click handlers of BTUpload and BTCancelUpload.
  RunUpload(Wiring w, RunDirectoryTable& table, UploadState& state);

  void BTUploadClick();
  void BTCancelUploadClick() { state_.CancelRequested = true; }
  // The upload's part of the one-second tick.
  void UploadTick();
  void TTimeoutTimer();
  void AcceptUploadBlock(std::span<const std::uint8_t> packet);

  std::int32_t UploadWatchdog() const { return watchdog_; }
  std::int32_t CurrentRun() const { return currentRun_; }
  const std::filesystem::path& UploadFolder() const { return folder_; }
  std::uint64_t BytesReceived() const { return bytesReceived_; }
  std::int32_t DuplicateBlocks() const { return duplicateBlocks_; }
  // Blocks whose count the data area cannot hold, dropped unacknowledged.
  std::uint64_t OversizedBlocks() const { return oversizedBlocks_; }

 private:
  StartResult StartNextFile();
  // Asks before overwriting an existing file while more files wait.
  Answer OverwriteAnswer(const std::filesystem::path& path);
  bool RequestFile(const RunDirectoryRow& row, const std::filesystem::path& path);
  void WriteBlock(const RunUploadBlock& block);
  void FinishFile();
  void CheckSize(const RunDirectoryRow& row);
  // Cancelled while the logger stays silent: the upload ends without its end block.
  void AbandonFile();
  void CloseFile();
  // The upload ends before its files are all fetched: every mark goes.
  void EndEarly();
  std::filesystem::path FilePath() const { return folder_ / fileName_; }

  Wiring w_;
  RunDirectoryTable& table_;
  UploadState& state_;
  std::int32_t watchdog_ = 0;  // TTimeout ticks since the last block or request
  std::int32_t currentRun_ = 0;
  int currentRow_ = -1;
  std::uint32_t expectedSize_ = 0;
  std::uint64_t bytesReceived_ = 0;
  std::int32_t duplicateBlocks_ = 0;
  std::uint64_t oversizedBlocks_ = 0;
  // Starts afresh with each requested file: the first block is always new.
  std::optional<std::uint16_t> lastBlockNumber_;
  // The end block of the file before, which a logger that missed its
  // acknowledge may send again after the next file was requested.
  std::optional<std::uint16_t> previousEnd_;
  std::filesystem::path folder_;
  std::string fileName_;
  OutputFile file_;
  bool writeFailed_ = false;
};

}  // namespace qv
