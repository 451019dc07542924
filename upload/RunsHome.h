// Which runs of the logger's directory are safely on this PC, after the
// download ledger: a line appended for each run file that arrives whole, a
// mark before each run-list line whose run is home, "Select New Runs", and a
// question before a clear of the logger's memory would lose runs. A run is
// home while a ledger line of this logger (model and serial number) names it
// and the file at that line's path is still the one that arrived.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "common/Prompter.h"
#include "link/CommandLink.h"
#include "upload/LoggerIdentity.h"
#include "upload/RunDirectoryTable.h"
#include "upload/UploadForms.h"
#include "upload/ledger/DownloadLedger.h"
#include "upload/ledger/RunFileFacts.h"

namespace qv {

class RunsHome {
 public:
  struct Wiring {
    UploadTab& tab;
    Prompter& prompter;
    Clock& clock;
    CommandLink& commands;
    const RunDirectoryTable& table;
  };
  // Sets the click handler of BTSelectNewRuns.
  explicit RunsHome(Wiring w);

  LoggerIdentity identity;

  // The ledger file; none (nothing is home, nothing is asked) when empty.
  void SetLedgerPath(std::string path);
  bool Active() const { return ledger_.has_value(); }

  // Get Logger Directory sends its request: the logger is asked quietly for
  // its hardware configuration too, so that the directory's logger is known.
  void DirectoryRequested();
  // Line `line` of the run list was added for the row of the same index.
  void LineAdded(int line);
  // A hardware configuration from the logger: its serial number learned;
  // true when it answered the host's own request (not the operator's to see).
  bool HardwareConfigArrived(int serialNumber);
  void FileArrivedWhole(const std::filesystem::path& path, const RunDirectoryRow& row);
  void BTSelectNewRunsClick();
  // Before the logger's memory is cleared: asks when runs of it are not on
  // this PC, or when that cannot be told; false when the operator declined.
  bool ConfirmClearMemory();

  bool Home(const RunDirectoryRow& row);

 private:
  void RefreshMarks();
  std::vector<int> RowsOfDirectory() const;
  // The ledger's lines, read again when the file changed; damage is told once.
  const LedgerContents& Ledger();
  void TellDamage(const std::vector<int>& damaged);
  bool DirectoryCurrent() const;
  bool Ask(const std::string& caption, const std::string& text);
  // "KR-7", or "logger" while the model is not known.
  std::string LoggerName() const;

  Wiring w_;
  std::optional<DownloadLedger> ledger_;
  LedgerContents contents_;
  std::optional<std::pair<std::uintmax_t, std::filesystem::file_time_type>> readStamp_;
  std::vector<int> damageTold_;
  bool unreadableTold_ = false;
  bool appendFailureTold_ = false;
  RunFileChecker checker_;
  // When the run list's directory was asked for.
  struct DirectoryRead {
    std::uint64_t acquaintance, runsBegun, clears;
  };
  std::optional<DirectoryRead> directoryRead_;
};

// "Runs 3, 4 and 7" (or "Run 3"): up to ten numbers, then how many more.
std::string RunNumberList(const std::vector<int>& runs);

}  // namespace qv
