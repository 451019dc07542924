/*
 * Answers Get Logger Directory and files each entry the logger sends back. A click clears the
 * table, the list and the upload's state, then sends the request, and each decoded entry becomes
 * table row j and list line j together. Emptying the list leaves the table's rows in place, and
 * the mismatch warning detects exactly that.
 */
#include "upload/RunDirectory.h"

#include "common/Format.h"
#include "link/SerialPortService.h"
#include "protocol/Commands.h"
#include "upload/DirectoryLine.h"

namespace qv {

namespace {
// Run numbers above this are refused, as is any entry once all kDirectoryRows rows are filled.
constexpr int kHighestRunNumber = 511;
}  // namespace

RunDirectory::RunDirectory(Wiring w) : w_(w) {
  w_.tab.BTGetDirectory.OnClick = [this](forms::Control&) { BTGetDirectoryClick(); };
}

void RunDirectory::BTGetDirectoryClick() {
  // Reset per click, so the mismatch warning can show once per directory read.
  warningShown_ = 0;
  if (w_.upload.InProgress()) {
    w_.prompter.ShowNotice("Unable to comply", "Upload in progress");
    return;
  }
  const LoggerStanding logger = w_.logger();
  // A logger with no status yet has no state, so it is refused too.
  if (logger.state != OperationState::Standby && logger.state != OperationState::EndOfRun) {
    w_.prompter.ShowNotice("Directory Error",
                           Format("The %s Must be in Standby before the Directory can be Retrieved",
                                  logger.shortName.c_str()));
    return;
  }
  ClearRunDirectory();
  w_.tab.LBProfiles.Clear();
  if (w_.directoryRequested) w_.directoryRequested();
  w_.commands.SendCommand(kLoggerSlot, CmdGetDirectory);
}

void RunDirectory::AcceptDirectoryEntry(std::span<const std::uint8_t> packet) {
  const auto entry = RunDirectoryEntry::Decode(packet);
  if (!entry) return;
  w_.tab.CSError.SetCaption(Format("Run Number: %d", entry->runNumber));
  // A table already full drops the entry too, rather than writing past it.
  if (entry->runNumber > kHighestRunNumber || w_.table.DirectoryCount >= kDirectoryRows) {
    w_.prompter.ShowNotice("File System Overload", "More than 512 files found recorded");
    return;
  }
  RunDirectoryRow& row = w_.table.rows[static_cast<std::size_t>(w_.table.DirectoryCount)];
  row = RunDirectoryRow{entry->runNumber, entry->runSize, false, entry->startTime};
  ++w_.table.DirectoryCount;
  w_.tab.LBProfiles.AddLine(DirectoryLine(*entry));
  if (w_.lineAdded) w_.lineAdded(static_cast<int>(w_.tab.LBProfiles.Lines().size()) - 1);
  const auto lines = static_cast<int>(w_.tab.LBProfiles.Lines().size());
  // For example, a table of 10 rows whose list was emptied: the next entry gives 1 line against 11
  // rows.
  if (lines != w_.table.DirectoryCount && warningShown_ == 0) {
    w_.prompter.ShowNotice(
        "**** Warning - Run Directory Error ****",
        "The Logger Directory maybe missing files, Press 'Get Logger Directory' to Reload");
    ++warningShown_;
  }
}

void RunDirectory::ClearRunDirectory() {
  w_.table.Clear();
  w_.upload.Clear();
}

void RunDirectory::PageChanged(bool uploadTabShown) {
  if (uploadTabShown) w_.tab.LBProfiles.Clear();
}

}  // namespace qv
