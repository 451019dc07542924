// The logger's run directory on the Upload tab: Get Logger Directory and
// its refusals, one list line and one table row per directory entry, and
// the warning when list and table no longer agree.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>

#include "common/Prompter.h"
#include "link/CommandLink.h"
#include "protocol/OperationState.h"
#include "protocol/RunDirectoryEntry.h"
#include "upload/RunDirectoryTable.h"
#include "upload/UploadForms.h"
#include "upload/UploadState.h"

namespace qv {

// What the directory needs to know of the logger: its state from the last
// status record (none before one came) and its model's short name.
struct LoggerStanding {
  std::optional<OperationState> state;
  std::string shortName;
};

class RunDirectory {
 public:
  struct Wiring {
    UploadTab& tab;
    Prompter& prompter;
    CommandLink& commands;
    std::function<LoggerStanding()> logger;
    RunDirectoryTable& table;
    UploadState& upload;
    // Told just before the request goes out, and of each line added.
    std::function<void()> directoryRequested = {};
    std::function<void(int line)> lineAdded = {};
  };
  // Sets the click handler of BTGetDirectory.
  explicit RunDirectory(Wiring w);

  void BTGetDirectoryClick();
  void AcceptDirectoryEntry(std::span<const std::uint8_t> packet);
  // Every row and the upload's flags to 0; at start-up and by Get Directory.
  void ClearRunDirectory();
  // The page control showed a page or changed size: on the Upload tab the
  // list is emptied (the table stays; later entries then trip the warning).
  void PageChanged(bool uploadTabShown);

  int DirectoryWarningShown() const { return warningShown_; }

 private:
  Wiring w_;
  int warningShown_ = 0;
};

}  // namespace qv
