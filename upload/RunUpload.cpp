/*
 * Fetches the marked runs from the logger one at a time, writing each block to disk as it comes. A
 * click marks rows and picks a folder; each UploadTick then either starts the next marked file,
 * asking before overwriting, or watches the one in flight. Each block is acknowledged, with cancel
 * while cancelling or draining, and an end block closes the file. FileDone then counts the file,
 * extracts what arrived and lets NextOrEnd go on or end the upload; ending clears the marks and
 * the journal.
 */
#include "upload/RunUpload.h"

#include <algorithm>
#include <fstream>

#include "common/Format.h"
#include "link/SerialPortService.h"
#include "protocol/Commands.h"

namespace qv {

namespace {

// TTimeout ticks without an answer before the tick acts.
constexpr std::int32_t kWatchdogLimit = 2;
// Second value of CmdUploadBlockReply: go on with the next block, or end the file.
constexpr std::int32_t kContinue = 1;
constexpr std::int32_t kCancel = 2;
constexpr const char* kUploadSheetCaption = "Upload Logger Data";

}  // namespace

RunUpload::RunUpload(Wiring w, RunDirectoryTable& table, UploadState& state)
    : w_(std::move(w)), table_(table), state_(state) {
  w_.tab.BTUpload.OnClick = [this](forms::Control&) { BTUploadClick(); };
  w_.tab.BTCancelUpload.OnClick = [this](forms::Control&) { BTCancelUploadClick(); };
}

// Requested restarts the watchdog and starts TTimeout; mid-transfer phases leave the timer as it
// is; Idle, Pending, Asking and Extracting stop it with no clean-up.
void RunUpload::Enter(UploadPhase phase) {
  state_.phase = phase;
  switch (phase) {
    case UploadPhase::Requested:
      watchdog_ = 0;
      w_.timeout.SetEnabled(true);
      return;
    case UploadPhase::Receiving:
    case UploadPhase::Cancelling:
    case UploadPhase::Draining:
      return;
    case UploadPhase::Idle:
    case UploadPhase::Pending:
    case UploadPhase::Asking:
    case UploadPhase::Extracting:
      w_.timeout.SetEnabled(false);
      return;
    // Complete, Incomplete and Cancelled fall through to the clean-up that ends the upload.
    case UploadPhase::Complete:
      w_.tab.UpLoadRun.SetCaption("Upload is Complete");
      break;
    case UploadPhase::Incomplete:
      w_.tab.UpLoadRun.SetCaption(Format("Upload Incomplete: %d of %d Files Did Not Arrive Whole",
                                         state_.FilesFailed, filesInUpload_));
      break;
    case UploadPhase::Cancelled:
      w_.tab.UpLoadRun.SetCaption("Upload Cancelled");
      break;
  }
  // The upload has ended.
  w_.timeout.SetEnabled(false);
  state_.FilesPending = 0;
  cancelAfterFile_ = false;
  table_.ClearMarks();
  w_.uploadSheet.SetCaption(kUploadSheetCaption);
  ClearJournal();
}

void RunUpload::BTUploadClick() {
  UploadTab& tab = w_.tab;
  if (state_.InProgress()) {
    w_.prompter.ShowNotice("Unable to comply", "Upload in progress");
    return;
  }
  if (tab.ExtractFilesRG.ItemIndex() < 0) {
    w_.prompter.ShowNotice("Unable to comply", "Please Select the File Types To Be Extracted");
    return;
  }
  table_.ClearMarks();
  int count = 0;
  int marked = 0;
  // The list is shorter than the table after PageChanged emptied it; rows of size 0 are never
  // marked.
  const int lines = std::min(static_cast<int>(tab.LBProfiles.Lines().size()), table_.DirectoryCount);
  for (int j = 0; j < lines; ++j) {
    RunDirectoryRow& row = table_.rows[static_cast<std::size_t>(j)];
    if (tab.LBProfiles.Selected(j) && row.RunSize > 0) {
      row.UploadSelected = true;
      ++count;
      marked = j;
    }
  }
  // Nothing marked: no notice and no upload.
  if (count == 0) return;

  FileDialogSpec spec;
  spec.title = "Save Logger File";
  spec.filter = "Run|run.*";
  spec.overwritePrompt = true;
  // One file proposes its own name; for example, run 7 gives run.007. Only the folder of the
  // answer is kept.
  spec.initialName =
      count == 1 ? Format("run.%03d", table_.rows[static_cast<std::size_t>(marked)].RunNumber)
                 : "run.xxx";
  const std::optional<std::string> path = w_.prompter.SaveFile(spec);
  if (!path) {
    table_.ClearMarks();
    return;
  }
  std::error_code ec;
  const std::filesystem::path chosen = std::filesystem::absolute(*path, ec);
  // If the path cannot be made absolute, its folder is taken as typed.
  folder_ = (ec ? std::filesystem::path(*path) : chosen).parent_path();
  state_.FilesPending = count;
  state_.FilesFailed = 0;
  filesInUpload_ = count;
  cancelAfterFile_ = false;
  // Nothing is sent yet: the next tick in Pending starts the first file.
  Enter(UploadPhase::Pending);
}

void RunUpload::BTCancelUploadClick() {
  switch (state_.phase) {
    case UploadPhase::Pending:
      Enter(UploadPhase::Cancelled);  // between files: nothing more is asked of the logger
      return;
    case UploadPhase::Requested:
    case UploadPhase::Receiving:
      // A stalled logger sends no end block, so the file ends now; blocks it sends later are
      // answered with cancel.
      if (Stalled()) {
        // The logger is silent, so no end block would come to act on.
        cancelAfterFile_ = true;
        lateBlocksCancelled_ = true;
        CloseFile();
        FileDone(false, bytesReceived_ > 0);
      } else {
        // Each later acknowledge carries cancel; the end block or CheckStillComing then ends the
        // file.
        Enter(UploadPhase::Cancelling);
      }
      return;
    case UploadPhase::Draining:
    case UploadPhase::Extracting:
      cancelAfterFile_ = true;
      return;
    // Asking lands here too, so a click while the overwrite question is open is ignored.
    default:
      return;  // no upload: forgotten
  }
}

void RunUpload::UploadTick() {
  w_.tab.Label31.SetCaption(Format("Timeout %ld", static_cast<long>(UploadWatchdog())));
  // Once a second on the medium, so that a killed program or a pulled medium loses little.
  if (file_.IsOpen() && !file_.Flush()) {
    // Handled like a failed block write: told once, the file closed and, mid-transfer, the rest
    // drained.
    TellWriteFailed();
    CloseFile();
    if (state_.InTransfer()) Enter(UploadPhase::Draining);
  }
  switch (state_.phase) {
    case UploadPhase::Pending:
      switch (StartNextFile()) {
        // None means every marked row was skipped or could not be opened.
        case StartResult::None: NextOrEnd(); break;
        case StartResult::Cancelled: Enter(UploadPhase::Cancelled); break;
        case StartResult::Started: break;
      }
      return;
    case UploadPhase::Requested:
      // The clock counts from the request; nothing has arrived in Requested, so nothing is
      // extracted.
      if (NowMs() - lastHeardMs_ >= kGiveUpMs) {
        EndFileHere(Format("The Logger Did Not Answer the Request for %s", fileName_.c_str()), false);
      } else if (watchdog_ > kWatchdogLimit) {
        // Unanswered: asked again; a transfer that stalls mid-file is waited for instead.
        w_.commands.SendCommandWithValues(kLoggerSlot, CmdUploadRun,
                                          static_cast<std::int16_t>(currentRun_), 0);
        watchdog_ = 0;
      }
      return;
    case UploadPhase::Receiving:
    case UploadPhase::Cancelling:
    case UploadPhase::Draining:
      // Requested never reaches this check: there only the give-up above applies.
      CheckStillComing();
      return;
    default:
      return;
  }
}

void RunUpload::TTimeoutTimer() {
  // Ticks during an extraction do not count against the logger.
  if (!state_.ExtractionRunning()) ++watchdog_;
}

RunUpload::StartResult RunUpload::StartNextFile() {
  // The whole table is scanned in row order; each row that is skipped or fails to open is unmarked
  // and leaves FilesPending before the next is tried.
  for (int i = 0; i < kDirectoryRows; ++i) {
    RunDirectoryRow& row = table_.rows[static_cast<std::size_t>(i)];
    if (!row.UploadSelected) continue;
    currentRun_ = row.RunNumber;
    currentRow_ = i;
    fileName_ = Format("run.%03d", currentRun_);
    const std::filesystem::path path = FilePath();
    // Asking, so that a tick inside the question's box starts nothing.
    Enter(UploadPhase::Asking);
    const Answer answer = OverwriteAnswer(path);
    if (answer == Answer::Yes) {
      if (RequestFile(row, path)) return StartResult::Started;
      ++state_.FilesFailed;  // told: it could not be made
    } else if (answer != Answer::No) {
      // Any answer but Yes or No ends the upload, and Enter then clears this row's mark.
      return StartResult::Cancelled;
    }
    row.UploadSelected = false;
    --state_.FilesPending;
  }
  return StartResult::None;
}

Answer RunUpload::OverwriteAnswer(const std::filesystem::path& path) {
  std::error_code ec;
  // A missing or empty file, or one that cannot be checked, is overwritten without a question.
  if (!std::filesystem::exists(path, ec)) return Answer::Yes;
  w_.uploadSheet.SetCaption(fileName_);
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size == 0) return Answer::Yes;
  w_.prompter.Sound(Beep::Question);
  return w_.prompter.Ask("",
                         Format("File %s Exists ... Overwrite ?\n\n%cYes = Overwrite File\n%cNo = "
                                "Skip file\n%cCancel = Abort Upload",
                                fileName_.c_str(), '\t', '\t', '\t'),
                         Buttons::YesNoCancel, Icon::Question);
}

bool RunUpload::RequestFile(const RunDirectoryRow& row, const std::filesystem::path& path) {
  // Reset per file, so an earlier file's write failure neither mutes this file's notice nor fails
  // this file.
  writeFailed_ = false;
  if (!file_.Open(path.string(), RecordFile::OpenMode::Truncate)) {
    w_.prompter.ShowNotice("File Error", Format("Unable to Create %s", path.string().c_str()));
    return false;
  }
  expectedSize_ = row.RunSize;
  bytesReceived_ = 0;
  duplicateBlocks_ = 0;
  lastBlockNumber_.reset();
  lateBlocksCancelled_ = false;
  lastHeardMs_ = NowMs();
  // Only statuses that arrive after this count, in CheckStillComing, as the logger leaving.
  statusesAtLastBlock_ = w_.statusArrivals().count;
  w_.commands.SendCommandWithValues(kLoggerSlot, CmdUploadRun, static_cast<std::int16_t>(currentRun_), 0);
  Enter(UploadPhase::Requested);
  WriteJournal();
  return true;
}

void RunUpload::Acknowledge(const RunUploadBlock& block, bool cancel) {
  w_.commands.SendCommandWithValues(kLoggerSlot, CmdUploadBlockReply,
                                    static_cast<std::int16_t>(block.blockNumber),
                                    cancel ? kCancel : kContinue);
}

void RunUpload::AcceptUploadBlock(std::span<const std::uint8_t> packet) {
  const std::optional<RunUploadBlock> block = RunUploadBlock::Decode(packet);
  if (!block) return;
  if (block->Oversized()) {
    // Damaged whatever its byte sum says: dropped like a bad checksum, sent again.
    ++oversizedBlocks_;
    return;
  }
  if (!state_.InTransfer()) {
    // No file in transfer: a file this side ended is asked to end, anything else is ignored.
    if (lateBlocksCancelled_) {
      Acknowledge(*block, true);
      if (block->byteCount == 0) lateBlocksCancelled_ = false;
    }
    return;
  }
  const UploadPhase phase = state_.phase;
  // A zero-byte block numbered like the last end block, arriving while the next file is requested.
  const bool staleEnd = phase == UploadPhase::Requested && block->byteCount == 0 &&
                        previousEnd_ == block->blockNumber;
  // Acknowledged before the stale check, so a repeated end block gets its acknowledge too.
  Acknowledge(*block, phase == UploadPhase::Cancelling || phase == UploadPhase::Draining);
  if (staleEnd) {
    // The previous file's end again, its acknowledge lost: not this file's end.
    previousEnd_.reset();
    return;
  }
  // Only blocks of this file reset the watchdog, the give-up clock and the status baseline.
  watchdog_ = 0;
  lastHeardMs_ = NowMs();
  statusesAtLastBlock_ = w_.statusArrivals().count;
  // In Draining, data blocks are neither written nor counted.
  if (block->byteCount > 0 && phase != UploadPhase::Draining) {
    // A block with the same number as the previous one is counted as a duplicate and not written
    // again.
    if (lastBlockNumber_ == block->blockNumber)
      ++duplicateBlocks_;
    else
      WriteBlock(*block);
  } else if (block->byteCount == 0) {
    previousEnd_ = block->blockNumber;
    EndBlock();
  }
  lastBlockNumber_ = block->blockNumber;
}

void RunUpload::WriteBlock(const RunUploadBlock& block) {
  // The first data block turns Requested into Receiving, where CheckStillComing watches for
  // silence.
  if (state_.phase == UploadPhase::Requested) Enter(UploadPhase::Receiving);
  const std::span<const std::uint8_t> bytes = block.FileBytes();
  if (!file_.WriteRecord(bytes.data(), bytes.size())) {
    // The rest of the file is refused: the logger is asked to end it.
    TellWriteFailed();
    CloseFile();
    Enter(UploadPhase::Draining);
    return;
  }
  bytesReceived_ += bytes.size();
  // For example, 5120 of 20480 bytes gives 25; a directory size of 0 shows 100, and any overshoot
  // is capped at 100.
  const std::uint64_t percent = expectedSize_ > 0 ? bytesReceived_ * 100 / expectedSize_ : 100;
  UploadTab& tab = w_.tab;
  tab.UpLoadPB.SetPosition(static_cast<int>(std::min<std::uint64_t>(percent, 100)));
  tab.UpLoadRun.SetCaption(fileName_);
  tab.UpLoadSize.SetCaption(Format("File Size:  %1ld K", static_cast<long>(bytesReceived_ / 1024)));
  tab.CSError.SetCaption(Format("Duplicate Packets:  %1ld", static_cast<long>(duplicateBlocks_)));
}

void RunUpload::EndBlock() {
  if (state_.phase == UploadPhase::Draining) {
    FileDone(false, false);
    return;
  }
  const bool written = CloseFile();
  // Checked even after a failed close, so a wrong size is still told; the file is extracted either
  // way.
  const bool sizeRight = CheckSize(table_.rows[static_cast<std::size_t>(currentRow_)]);
  FileDone(written && sizeRight, true);
}

void RunUpload::CheckStillComing() {
  const StatusArrivals statuses = w_.statusArrivals();
  // A status the logger sent after the file's last block, in any state but
  // Upload: it has left the upload (a reset, a power cut, its own give-up).
  const bool left = statuses.count > statusesAtLastBlock_ && statuses.lastState &&
                    *statuses.lastState != OperationState::Upload;
  // Measured from the last block of this file, or from the request if none came.
  const bool silent = NowMs() - lastHeardMs_ >= kGiveUpMs;
  switch (state_.phase) {
    case UploadPhase::Cancelling:
      if (left || Stalled()) {
        cancelAfterFile_ = true;
        // Late blocks get cancel only when the logger may still be sending, not when it has left.
        lateBlocksCancelled_ = !left;
        CloseFile();
        FileDone(false, bytesReceived_ > 0);
      }
      return;
    case UploadPhase::Draining:
      if (left || silent) {
        lateBlocksCancelled_ = !left;
        FileDone(false, false);
      }
      return;
    default:
      break;
  }
  // Receiving ends on departure or on kGiveUpMs of silence; the watchdog alone never ends it.
  if (left) {
    EndFileHere(Format("The Logger Left the Upload of %s", fileName_.c_str()), true);
  } else if (silent) {
    lateBlocksCancelled_ = true;
    EndFileHere(Format("The Logger Stopped Sending %s", fileName_.c_str()), true);
  }
}

// What arrived stays on disk and is extracted; the notice says how much it is.
void RunUpload::EndFileHere(const std::string& why, bool tellBytes) {
  // For example, if 3000 of 8192 bytes arrived, the file counts as failed but is still extracted.
  CloseFile();
  const std::string text =
      tellBytes ? Format("%s: %llu of %lu Bytes Arrived and Are Kept", why.c_str(),
                         static_cast<unsigned long long>(bytesReceived_),
                         static_cast<unsigned long>(expectedSize_))
                : why;
  w_.prompter.ShowNotice(Format("Run.%03d - File Upload Error", currentRun_), text);
  FileDone(false, bytesReceived_ > 0);
}

void RunUpload::FileDone(bool whole, bool extract) {
  // This makes NextOrEnd cancel after this file's extraction.
  if (state_.phase == UploadPhase::Cancelling) cancelAfterFile_ = true;
  Enter(UploadPhase::Extracting);
  ClearJournal();
  table_.rows[static_cast<std::size_t>(currentRow_)].UploadSelected = false;
  --state_.FilesPending;
  if (!whole) ++state_.FilesFailed;
  // Only a whole file reaches arrivedWhole; a partial one may still be extracted.
  if (whole && w_.arrivedWhole) w_.arrivedWhole(FilePath(), table_.rows[static_cast<std::size_t>(currentRow_)]);
  if (extract) w_.extractRunFile(FilePath().string(), w_.tab.ExtractFilesRG.ItemIndex());
  NextOrEnd();
}

void RunUpload::NextOrEnd() {
  // A cancel wins over files still pending, and any failure makes the end Incomplete.
  if (cancelAfterFile_) {
    Enter(UploadPhase::Cancelled);
  } else if (state_.FilesPending > 0) {
    Enter(UploadPhase::Pending);
  } else if (state_.FilesFailed > 0) {
    Enter(UploadPhase::Incomplete);
  } else if (state_.phase == UploadPhase::Extracting) {
    Enter(UploadPhase::Complete);
  } else {
    // The files left were all skipped: the upload ends without a word.
    const std::string caption = w_.tab.UpLoadRun.Caption();
    Enter(UploadPhase::Complete);
    w_.tab.UpLoadRun.SetCaption(caption);
  }
}

// False when fewer bytes came than the directory said: the file is not whole.
bool RunUpload::CheckSize(const RunDirectoryRow& row) {
  // More bytes than expected are told but still count as whole; fewer, such as 4000 of 4096, do
  // not.
  if (row.RunSize == bytesReceived_) return true;
  const bool smaller = row.RunSize > bytesReceived_;
  w_.prompter.ShowNotice(Format("Run.%03d - File Upload Error", currentRun_),
                         smaller ? "File Sent is Smaller than Expected"
                                 : "File Sent is Bigger than Expected");
  return !smaller;
}

// True when every byte counted is on the medium.
bool RunUpload::CloseFile() {
  // Also false after an earlier failed write or flush of this file, since only RequestFile resets
  // writeFailed_.
  if (file_.IsOpen() && !file_.Close()) TellWriteFailed();
  return !writeFailed_;
}

void RunUpload::TellWriteFailed() {
  if (writeFailed_) return;
  writeFailed_ = true;
  w_.prompter.ShowNotice("File Error", Format("Unable to Write to %s", FilePath().string().c_str()));
}

// True from the third TTimeout tick with no block.
bool RunUpload::Stalled() const { return watchdog_ > kWatchdogLimit; }

std::int64_t RunUpload::NowMs() const {
  const ClockReading now = w_.clock.Now();
  // Treats calendar as seconds: calendar 100 and hundredths 37 give 100370.
  return now.calendar * 1000 + now.hundredths * 10;
}

void RunUpload::WriteJournal() {
  if (journalPath_.empty()) return;
  std::ofstream out(journalPath_, std::ios::trunc);
  // Two lines: the file's path, then its size from the directory.
  out << FilePath().string() << '\n' << expectedSize_ << '\n';
}

void RunUpload::ClearJournal() {
  if (journalPath_.empty()) return;
  std::error_code ec;
  std::filesystem::remove(journalPath_, ec);
}

void RunUpload::TellInterruptedUpload() {
  if (journalPath_.empty()) return;
  std::ifstream in(journalPath_);
  std::string path;
  std::uint64_t expected = 0;
  // Unless both lines read, the journal is dropped without a notice.
  const bool read = static_cast<bool>(std::getline(in, path)) && static_cast<bool>(in >> expected);
  in.close();
  // Removed before the notice, so the same interruption is told only once.
  ClearJournal();
  if (!read || path.empty()) return;
  std::error_code ec;
  // A file gone from disk shows 0 bytes.
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  w_.prompter.ShowNotice(
      "Upload Interrupted",
      Format("The program ended during the upload of %s: %llu of %llu bytes of it are on disk. "
             "Upload it again.",
             path.c_str(), static_cast<unsigned long long>(ec ? 0 : size),
             static_cast<unsigned long long>(expected)));
}

}  // namespace qv
