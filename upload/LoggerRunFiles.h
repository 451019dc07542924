// The logger's run files as the Upload tab handles them: the run directory
// and the upload, sharing the directory table and the upload's state, and
// which of the runs are home after the download ledger.
#pragma once

#include <functional>
#include <string>

#include "common/Prompter.h"
#include "link/CommandLink.h"
#include "upload/RunDirectory.h"
#include "upload/RunDirectoryTable.h"
#include "upload/RunUpload.h"
#include "upload/RunsHome.h"
#include "upload/UploadForms.h"
#include "upload/UploadState.h"

namespace qv {

class LoggerRunFiles {
 public:
  struct Wiring {
    RunUpload::Wiring upload;
    std::function<LoggerStanding()> logger;
  };
  explicit LoggerRunFiles(const Wiring& w);

  const RunDirectoryTable& Table() const { return table_; }
  const UploadState& State() const { return state_; }

 private:
  RunDirectoryTable table_;
  UploadState state_;

 public:
  RunsHome home;
  RunDirectory directory;
  RunUpload upload;
};

}  // namespace qv
