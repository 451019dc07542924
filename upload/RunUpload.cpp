#include "upload/RunUpload.h"

#include <algorithm>

#include "common/Format.h"
#include "link/SerialPortService.h"
#include "protocol/Commands.h"

namespace qv {

namespace {

// TTimeout ticks without an answer before the tick acts.
constexpr std::int32_t kWatchdogLimit = 2;
constexpr std::int32_t kContinue = 1;
constexpr std::int32_t kCancel = 2;

}  // namespace

RunUpload::RunUpload(Wiring w, RunDirectoryTable& table, UploadState& state)
    : w_(std::move(w)), table_(table), state_(state) {
  w_.tab.BTUpload.OnClick = [this](forms::Control&) { BTUploadClick(); };
  w_.tab.BTCancelUpload.OnClick = [this](forms::Control&) { BTCancelUploadClick(); };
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
  const int lines = std::min(static_cast<int>(tab.LBProfiles.Lines().size()), table_.DirectoryCount);
  for (int j = 0; j < lines; ++j) {
    RunDirectoryRow& row = table_.rows[static_cast<std::size_t>(j)];
    if (tab.LBProfiles.Selected(j) && row.RunSize > 0) {
      row.UploadSelected = true;
      ++count;
      marked = j;
    }
  }
  if (count == 0) return;

  FileDialogSpec spec;
  spec.title = "Save Logger File";
  spec.filter = "Run|run.*";
  spec.overwritePrompt = true;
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
  folder_ = (ec ? std::filesystem::path(*path) : chosen).parent_path();
  state_.FilesPending = count;
  // A Cancel pressed while no upload ran is forgotten.
  state_.CancelRequested = false;
  state_.phase = UploadPhase::Pending;
}

void RunUpload::UploadTick() {
  w_.tab.Label31.SetCaption(Format("Timeout %ld", static_cast<long>(watchdog_)));
  UploadState& s = state_;
  if (s.InProgress() && watchdog_ > kWatchdogLimit && watchdog_ < kUploadComplete) {
    if (s.CancelRequested && !s.ExtractionRunning()) {
      // Cancelled and the logger silent: no end block will come to act on.
      AbandonFile();
      return;
    }
    if (s.phase == UploadPhase::Requested)
      s.phase = UploadPhase::Pending;  // the request goes again below
    else
      watchdog_ = 0;  // a transfer that stalls mid-file is waited for
  }
  if (!s.InProgress() || s.phase != UploadPhase::Pending) return;
  // Requested at once, so that a tick inside a box of this one starts nothing.
  s.phase = UploadPhase::Requested;
  w_.timeout.SetEnabled(false);
  watchdog_ = 0;
  switch (StartNextFile()) {
    case StartResult::Cancelled:
      w_.tab.UpLoadRun.SetCaption("Upload Cancelled");
      break;
    case StartResult::Started:
      w_.timeout.SetEnabled(true);
      break;
    case StartResult::None:
      // Every file left was skipped: the upload is over.
      s.Clear();
      break;
  }
}

void RunUpload::TTimeoutTimer() {
  if (watchdog_ == kUploadComplete) {
    w_.timeout.SetEnabled(false);
    watchdog_ = 0;
  } else if (!state_.ExtractionRunning()) {
    ++watchdog_;
  }
}

RunUpload::StartResult RunUpload::StartNextFile() {
  UploadState& s = state_;
  for (int i = 0; i < kDirectoryRows; ++i) {
    RunDirectoryRow& row = table_.rows[static_cast<std::size_t>(i)];
    if (!row.UploadSelected) continue;
    currentRun_ = row.RunNumber;
    currentRow_ = i;
    fileName_ = Format("run.%03d", currentRun_);
    const std::filesystem::path path = FilePath();
    const Answer answer = OverwriteAnswer(path);
    if (answer == Answer::Yes) {
      if (RequestFile(row, path)) return StartResult::Started;
    } else if (answer != Answer::No) {
      EndEarly();
      return StartResult::Cancelled;
    }
    // Skipped, or the file could not be made.
    row.UploadSelected = false;
    --s.FilesPending;
  }
  return StartResult::None;
}

Answer RunUpload::OverwriteAnswer(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec) || state_.FilesPending <= 1) return Answer::Yes;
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
  CloseFile();  // a repeated request starts the file afresh
  writeFailed_ = false;
  if (!file_.Open(path.string(), OutputFile::Mode::Create)) {
    w_.prompter.ShowNotice("File Error", Format("Unable to Create %s", path.string().c_str()));
    return false;
  }
  expectedSize_ = row.RunSize;
  bytesReceived_ = 0;
  w_.commands.SendCommandWithValues(kLoggerSlot, CmdUploadRun, static_cast<std::int16_t>(currentRun_), 0);
  watchdog_ = 0;
  duplicateBlocks_ = 0;
  lastBlockNumber_.reset();
  return true;
}

void RunUpload::AcceptUploadBlock(std::span<const std::uint8_t> packet) {
  const std::optional<RunUploadBlock> block = RunUploadBlock::Decode(packet);
  if (!block || !file_.IsOpen()) return;
  if (block->Oversized()) {
    // Damaged whatever its byte sum says: dropped like a bad checksum, sent again.
    ++oversizedBlocks_;
    return;
  }
  UploadState& s = state_;
  const bool staleEnd = s.phase == UploadPhase::Requested && block->byteCount == 0 &&
                        previousEnd_ == block->blockNumber;
  w_.commands.SendCommandWithValues(kLoggerSlot, CmdUploadBlockReply,
                                    static_cast<std::int16_t>(block->blockNumber),
                                    s.CancelRequested ? kCancel : kContinue);
  if (staleEnd) {
    // The previous file's end again, its acknowledge lost: not this file's end.
    previousEnd_.reset();
    return;
  }
  watchdog_ = 0;
  if (block->byteCount > 0) {
    if (lastBlockNumber_ == block->blockNumber)
      ++duplicateBlocks_;
    else
      WriteBlock(*block);
  } else if (block->byteCount == 0) {
    previousEnd_ = block->blockNumber;
    FinishFile();
  }
  lastBlockNumber_ = block->blockNumber;
}

void RunUpload::WriteBlock(const RunUploadBlock& block) {
  state_.phase = UploadPhase::Receiving;
  const std::span<const std::uint8_t> bytes = block.FileBytes();
  if (!file_.Write(bytes.data(), bytes.size()) && !writeFailed_) {
    writeFailed_ = true;
    w_.prompter.ShowNotice("File Error", Format("Unable to Write to %s", FilePath().string().c_str()));
  }
  bytesReceived_ += bytes.size();
  const std::uint64_t percent = expectedSize_ > 0 ? bytesReceived_ * 100 / expectedSize_ : 100;
  UploadTab& tab = w_.tab;
  tab.UpLoadPB.SetPosition(static_cast<int>(std::min<std::uint64_t>(percent, 100)));
  tab.UpLoadRun.SetCaption(fileName_);
  tab.UpLoadSize.SetCaption(Format("File Size:  %1ld K", static_cast<long>(bytesReceived_ / 1024)));
  tab.CSError.SetCaption(Format("Duplicate Packets:  %1ld", static_cast<long>(duplicateBlocks_)));
}

void RunUpload::FinishFile() {
  UploadState& s = state_;
  CloseFile();
  w_.timeout.SetEnabled(false);
  s.phase = UploadPhase::Extracting;
  --s.FilesPending;
  RunDirectoryRow& row = table_.rows[static_cast<std::size_t>(currentRow_)];
  CheckSize(row);
  row.UploadSelected = false;
  w_.extractRunFile(FilePath().string(), w_.tab.ExtractFilesRG.ItemIndex());
  s.phase = s.InProgress() ? UploadPhase::Pending : UploadPhase::Idle;
  if (!s.InProgress()) {
    w_.tab.UpLoadRun.SetCaption("Upload is Complete");
    watchdog_ = kUploadComplete;
  }
  if (s.CancelRequested) {
    EndEarly();
    w_.tab.UpLoadRun.SetCaption("Upload Cancelled");
  }
}

void RunUpload::CheckSize(const RunDirectoryRow& row) {
  if (row.RunSize == bytesReceived_) return;
  w_.prompter.ShowNotice(Format("Run.%03d - File Upload Error", currentRun_),
                         row.RunSize > bytesReceived_ ? "File Sent is Smaller than Expected"
                                                      : "File Sent is Bigger than Expected");
}

void RunUpload::AbandonFile() {
  const bool partial = state_.phase == UploadPhase::Receiving;
  CloseFile();
  w_.timeout.SetEnabled(false);
  EndEarly();
  w_.tab.UpLoadRun.SetCaption("Upload Cancelled");
  // What came of the file is extracted, as at a cancel the logger ends.
  if (partial) w_.extractRunFile(FilePath().string(), w_.tab.ExtractFilesRG.ItemIndex());
}

void RunUpload::CloseFile() {
  if (!file_.IsOpen()) return;
  if (!file_.Close() && !writeFailed_) {
    writeFailed_ = true;
    w_.prompter.ShowNotice("File Error", Format("Unable to Write to %s", FilePath().string().c_str()));
  }
}

void RunUpload::EndEarly() {
  state_.Clear();
  table_.ClearMarks();
}

}  // namespace qv
