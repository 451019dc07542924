// Where an upload of run files stands, shared by the run directory (which
// refuses to reload during an upload and clears it when it does) and the
// upload itself, which alone moves it from phase to phase.
#pragma once

namespace qv {

enum class UploadPhase {
  Idle,        // no upload since the start or the last directory
  Pending,     // files wait; the next one-second tick takes the next one
  Asking,      // the next file exists: the operator is asked whether to overwrite it
  Requested,   // CmdUploadRun sent, no block of the file yet
  Receiving,   // blocks of the file arriving and written
  Cancelling,  // Cancel pressed: acknowledges ask the logger to end the file
  Draining,    // the file failed on this side: the logger is asked to end it
  Extracting,  // the file is complete and being extracted
  Complete,    // ended, every file arrived whole
  Incomplete,  // ended, some file did not arrive whole
  Cancelled,   // ended early by the operator
};

struct UploadState {
  UploadPhase phase = UploadPhase::Idle;
  int FilesPending = 0;  // files of the upload not yet finished
  int FilesFailed = 0;   // files of the upload that did not arrive whole

  bool InProgress() const {
    switch (phase) {
      case UploadPhase::Idle:
      case UploadPhase::Complete:
      case UploadPhase::Incomplete:
      case UploadPhase::Cancelled: return false;
      default: return true;
    }
  }
  // A file of the logger's is in transfer: its blocks are answered.
  bool InTransfer() const {
    return phase == UploadPhase::Requested || phase == UploadPhase::Receiving ||
           phase == UploadPhase::Cancelling || phase == UploadPhase::Draining;
  }
  bool ExtractionRunning() const { return phase == UploadPhase::Extracting; }
  void Clear() { *this = UploadState{}; }
};

}  // namespace qv
