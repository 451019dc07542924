/*
 * Decides which rows of the logger's directory count as home, from the download ledger and the
 * logger identity, and keeps the run list's marks, Select New Runs and the clear-memory question
 * in step with that. DirectoryRequested records the identity's counters when the directory is
 * asked for, and Home and DirectoryCurrent compare them with the identity later. A directory from
 * another acquaintance therefore counts for nothing. FileArrivedWhole appends a ledger line and
 * refreshes the marks, while Ledger reads the file again only when its size or write time changed.
 */
#include "upload/RunsHome.h"

#include <algorithm>

#include "common/Format.h"
#include "link/SerialPortService.h"
#include "protocol/Commands.h"
#include "protocol/LoggerModel.h"

namespace qv {

namespace {

constexpr const char* kLedgerCaption = "Download Ledger";
constexpr const char* kClearAnyway = "Clear the logger's memory anyway?";

}  // namespace

std::string RunNumberList(const std::vector<int>& runs) {
  return (runs.size() == 1 ? "Run " : "Runs ") + NumberList(runs);
}

RunsHome::RunsHome(Wiring w) : w_(w) {
  w_.tab.BTSelectNewRuns.OnClick = [this](forms::Control&) { BTSelectNewRunsClick(); };
}

// Drops the cached lines and their stamp so the next Ledger call reads the new file; an empty path
// leaves no ledger, so Active turns false.
void RunsHome::SetLedgerPath(std::string path) {
  ledger_.reset();
  readStamp_.reset();
  contents_ = {};
  if (!path.empty()) ledger_.emplace(std::move(path));
}

// The counters are recorded even without a ledger, so a ledger set later still knows what the
// listed directory came from.
void RunsHome::DirectoryRequested() {
  directoryRead_ = DirectoryRead{identity.Acquaintance(), identity.RunsBegun(), identity.Clears()};
  if (!Active()) return;
  identity.AskedQuietly();
  w_.commands.SendCommand(kLoggerSlot, CmdGetHardwareConfiguration);
}

void RunsHome::LineAdded(int line) {
  if (line < 0 || line >= w_.table.DirectoryCount) return;
  w_.tab.LBProfiles.SetMarked(line, Home(w_.table.rows[static_cast<std::size_t>(line)]));
}

bool RunsHome::HardwareConfigArrived(int serialNumber) {
  const std::optional<int> before = identity.Serial();
  const bool quiet = identity.HardwareConfigArrived(serialNumber);
  // Marks are refreshed only when the serial number changed, since Home matches ledger lines on
  // it.
  if (identity.Serial() != before) RefreshMarks();
  return quiet;
}

void RunsHome::RefreshMarks() {
  for (int line : RowsOfDirectory()) LineAdded(line);
}

std::vector<int> RunsHome::RowsOfDirectory() const {
  // Takes the smaller of list lines and directory rows so neither is indexed past its end: 5 lines
  // and 7 rows give rows 0 to 4.
  const int lines = std::min(static_cast<int>(w_.tab.LBProfiles.Lines().size()), w_.table.DirectoryCount);
  std::vector<int> rows;
  for (int j = 0; j < lines; ++j) rows.push_back(j);
  return rows;
}

bool RunsHome::Home(const RunDirectoryRow& row) {
  if (!Active() || !identity.Serial() || identity.Model() == 0) return false;
  // A directory read under another acquaintance may list another logger's runs, so none of its
  // rows is home.
  if (!directoryRead_ || directoryRead_->acquaintance != identity.Acquaintance()) return false;
  for (const LedgerLine& line : Ledger().lines) {
    if (line.model != identity.Model() || line.serial != identity.Serial() || line.run != row.RunNumber ||
        line.start != row.StartTime || line.size != row.RunSize)
      continue;
    // Any one matching line whose file still checks Ok makes the run home; lines whose file
    // changed or vanished are passed over.
    if (checker_.Check(line) == FileState::Ok) return true;
  }
  return false;
}

void RunsHome::FileArrivedWhole(const std::filesystem::path& path, const RunDirectoryRow& row) {
  if (!Active()) return;
  const std::optional<RunFileFacts> facts = ReadRunFileFacts(path.string());
  if (!facts) {
    w_.prompter.ShowNotice(kLedgerCaption,
                           Format("Unable to Read %s Again: It Does Not Count as on This PC",
                                  path.string().c_str()));
    return;
  }
  // The summary can teach the identity its model and serial number before the line is built from
  // them; the model then falls back to the summary's, else 0.
  if (facts->summary) identity.RunSummaryRead(facts->summary->loggerModel, facts->summary->serialNumber);
  LedgerLine line;
  line.model = identity.Model() != 0 ? identity.Model() : (facts->summary ? facts->summary->loggerModel : 0);
  line.serial = identity.Serial();
  line.run = row.RunNumber;
  line.start = row.StartTime;
  line.size = row.RunSize;
  line.bytes = facts->file.size;
  line.sha256 = facts->file.digest;
  line.arrived = w_.clock.Now().calendar;
  line.path = path.lexically_normal().string();
  if (!ledger_->Append(std::span<const LedgerLine>(&line, 1))) {
    // An append failure is told once until an append succeeds again; without the line the run does
    // not count as home.
    if (!appendFailureTold_)
      w_.prompter.ShowNotice(kLedgerCaption,
                             Format("Unable to Write to %s: %s Is on Disk but Does Not Count as on This PC",
                                    ledger_->Path().c_str(), path.filename().string().c_str()));
    appendFailureTold_ = true;
    return;
  }
  appendFailureTold_ = false;
  checker_.Remember(line.path, line.sha256);
  RefreshMarks();
}

void RunsHome::BTSelectNewRunsClick() {
  // Every row is set: rows not home are selected and home rows deselected, replacing the
  // operator's selection.
  for (int j : RowsOfDirectory())
    w_.tab.LBProfiles.SetSelected(j, !Home(w_.table.rows[static_cast<std::size_t>(j)]));
}

bool RunsHome::DirectoryCurrent() const {
  // Stale when read under another acquaintance, when a run began or the memory was cleared since
  // the request, or while a run is in progress.
  if (!directoryRead_ || directoryRead_->acquaintance != identity.Acquaintance() ||
      directoryRead_->runsBegun != identity.RunsBegun() || directoryRead_->clears != identity.Clears() ||
      LoggerIdentity::RunInProgress(identity.State()))
    return false;
  // The run the logger is at must be one the directory listed.
  if (const std::optional<int> run = identity.RunNumber()) {
    for (int j = 0; j < w_.table.DirectoryCount; ++j)
      if (w_.table.rows[static_cast<std::size_t>(j)].RunNumber == *run) return true;
    return false;
  }
  return true;
}

bool RunsHome::ConfirmClearMemory() {
  // Without a ledger nothing is asked and the clear goes ahead.
  if (!Active()) return true;
  // Only the first case that applies is asked: a stale directory, then an unknown serial number,
  // then runs not home.
  if (!DirectoryCurrent())
    return Ask("Runs Not Checked",
               Format("No directory was read from this %s since its last run began, so this PC "
                      "cannot tell whether all of its runs are here. %s",
                      LoggerName().c_str(), kClearAnyway));
  if (!identity.Serial())
    return Ask("Runs Not Checked",
               Format("This %s did not tell its serial number, so this PC cannot tell whether all "
                      "of its runs are here. %s",
                      LoggerName().c_str(), kClearAnyway));
  std::vector<int> missing;
  for (int j = 0; j < w_.table.DirectoryCount; ++j) {
    const RunDirectoryRow& row = w_.table.rows[static_cast<std::size_t>(j)];
    if (!Home(row)) missing.push_back(row.RunNumber);
  }
  if (missing.empty()) return true;
  return Ask("Runs Not on This PC",
             Format("%s of this %s %s not on this PC. %s", RunNumberList(missing).c_str(),
                    LoggerName().c_str(), missing.size() == 1 ? "is" : "are", kClearAnyway));
}

bool RunsHome::Ask(const std::string& caption, const std::string& text) {
  w_.prompter.Sound(Beep::Warning);
  // Only Ok counts as consent; any other answer declines the clear.
  return w_.prompter.AskCautiously(caption, text, Buttons::OkCancel, Icon::Exclamation) == Answer::Ok;
}

std::string RunsHome::LoggerName() const {
  const char* name = ModelShortName(identity.Model());
  return name ? name : "logger";
}

const LedgerContents& RunsHome::Ledger() {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(ledger_->Path(), ec);
  // Size and write time form the stamp; when either cannot be read the size part is 0.
  const auto changed = ec ? std::filesystem::file_time_type{}
                          : std::filesystem::last_write_time(ledger_->Path(), ec);
  const auto stamp = std::make_pair(ec ? 0 : size, changed);
  if (readStamp_ == stamp) return contents_;
  DownloadLedger::Reading reading = ledger_->Read();
  // An unreadable ledger is told once until it reads again; its lines are emptied and the stamp
  // dropped so each later call tries again.
  if (!reading.readable) {
    if (!unreadableTold_)
      w_.prompter.ShowNotice(kLedgerCaption, Format("Unable to Read %s: No Run Counts as on This PC",
                                                    ledger_->Path().c_str()));
    unreadableTold_ = true;
    contents_ = {};
    readStamp_.reset();
    return contents_;
  }
  unreadableTold_ = false;
  contents_ = std::move(reading.contents);
  readStamp_ = stamp;
  TellDamage(contents_.damaged);
  return contents_;
}

void RunsHome::TellDamage(const std::vector<int>& damaged) {
  // Told only when the damaged list differs from the last one told, so rereading the same damaged
  // ledger stays quiet.
  if (damaged.empty() || damaged == damageTold_) return;
  damageTold_ = damaged;
  w_.prompter.ShowNotice(kLedgerCaption, LedgerDamageText(damaged, ledger_->Path()));
}

}  // namespace qv
