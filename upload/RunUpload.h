// The upload of run files: the operator marks runs of the directory and
// picks a folder; the one-second tick requests each marked file in turn,
// every block the logger sends is acknowledged and appended, the end block
// closes the file and has it extracted at once; a watchdog repeats a request
// the logger does not answer. Every upload ends, and ends truthfully: a file
// that stops coming, whose logger leaves the upload or that cannot be written
// ends as failed with what arrived kept, and only an upload whose files all
// arrived whole says "Upload is Complete".
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "common/Clock.h"
#include "common/Prompter.h"
#include "common/RecordFile.h"
#include "link/CommandLink.h"
#include "protocol/OperationState.h"
#include "protocol/RunUploadBlock.h"
#include "upload/RunDirectoryTable.h"
#include "upload/UploadForms.h"
#include "upload/UploadState.h"

namespace qv {

// What Label31 shows once an upload is complete, until the next request.
inline constexpr std::int32_t kUploadComplete = 9999;

// The logger's status records as they arrived: how many so far, and the
// operation state of the last one.
struct StatusArrivals {
  std::uint64_t count = 0;
  std::optional<OperationState> lastState;
};

class RunUpload {
 public:
  enum class StartResult { None, Cancelled, Started };

  // A file whose logger sends nothing for this long is ended as failed.
  static constexpr std::int64_t kGiveUpMs = 30000;

  struct Wiring {
    UploadTab& tab;
    forms::TabSheet& uploadSheet;  // TSUpload
    forms::Timer& timeout;         // TTimeout
    Prompter& prompter;
    CommandLink& commands;
    Clock& clock;
    // Extracts a finished run file with an item of ExtractFilesRG.
    std::function<void(const std::string& path, int extractChoice)> extractRunFile;
    std::function<StatusArrivals()> statusArrivals;
    // A file that arrived whole (to its end block, every byte written, no
    // fewer than the directory said), with its row of the directory.
    std::function<void(const std::filesystem::path& path, const RunDirectoryRow& row)> arrivedWhole = {};
  };
  // Sets the click handlers of BTUpload and BTCancelUpload.
  RunUpload(Wiring w, RunDirectoryTable& table, UploadState& state);

  void BTUploadClick();
  void BTCancelUploadClick();
  // The upload's part of the one-second tick.
  void UploadTick();
  void TTimeoutTimer();
  void AcceptUploadBlock(std::span<const std::uint8_t> packet);

  // A small file that names the run file in transfer, so that a program
  // killed in the middle tells at its next start what it left behind.
  void SetJournalPath(std::string path) { journalPath_ = std::move(path); }
  // At start-up: tells of an upload the last run of the program left unfinished.
  void TellInterruptedUpload();

  std::int32_t UploadWatchdog() const {
    return state_.phase == UploadPhase::Complete ? kUploadComplete : watchdog_;
  }
  std::int32_t CurrentRun() const { return currentRun_; }
  const std::filesystem::path& UploadFolder() const { return folder_; }
  // File bytes of the current file that reached the disk.
  std::uint64_t BytesReceived() const { return bytesReceived_; }
  std::int32_t DuplicateBlocks() const { return duplicateBlocks_; }
  // Blocks whose count the data area cannot hold, dropped unacknowledged.
  std::uint64_t OversizedBlocks() const { return oversizedBlocks_; }

 private:
  // The one place the upload changes phase, with what entering each phase does.
  void Enter(UploadPhase phase);
  StartResult StartNextFile();
  // Asks before overwriting a file that is there already.
  Answer OverwriteAnswer(const std::filesystem::path& path);
  bool RequestFile(const RunDirectoryRow& row, const std::filesystem::path& path);
  void Acknowledge(const RunUploadBlock& block, bool cancel);
  void WriteBlock(const RunUploadBlock& block);
  void EndBlock();
  // The logger has gone quiet or left the upload: the file ends as it stands.
  void CheckStillComing();
  void EndFileHere(const std::string& why, bool tell);
  // What arrived is kept and extracted; the next file goes on, or the upload ends.
  void FileDone(bool whole, bool extract);
  void NextOrEnd();
  bool CheckSize(const RunDirectoryRow& row);
  bool CloseFile();
  void TellWriteFailed();
  bool Stalled() const;
  std::int64_t NowMs() const;
  std::filesystem::path FilePath() const { return folder_ / fileName_; }
  void WriteJournal();
  void ClearJournal();

  Wiring w_;
  RunDirectoryTable& table_;
  UploadState& state_;
  std::int32_t watchdog_ = 0;  // TTimeout ticks since the last block or request
  std::int64_t lastHeardMs_ = 0;  // the file's request or its last block
  std::uint64_t statusesAtLastBlock_ = 0;
  std::int32_t currentRun_ = 0;
  int currentRow_ = -1;
  std::uint32_t expectedSize_ = 0;
  std::uint64_t bytesReceived_ = 0;
  std::int32_t duplicateBlocks_ = 0;
  std::uint64_t oversizedBlocks_ = 0;
  int filesInUpload_ = 0;
  bool cancelAfterFile_ = false;  // Cancel pressed while a failed file drains
  // The host ended a file the logger may still be sending: its blocks are
  // answered with cancel until its end block, or the next request.
  bool lateBlocksCancelled_ = false;
  // Starts afresh with each requested file: the first block is always new.
  std::optional<std::uint16_t> lastBlockNumber_;
  // The end block of the file before, which a logger that missed its
  // acknowledge may send again after the next file was requested.
  std::optional<std::uint16_t> previousEnd_;
  std::filesystem::path folder_;
  std::string fileName_;
  RecordFile file_;
  bool writeFailed_ = false;
  std::string journalPath_;
};

}  // namespace qv
