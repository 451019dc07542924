// Where an upload of run files stands, shared by the run directory (which
// refuses to reload during an upload and clears the flags when it does) and
// the upload itself.
#pragma once

namespace qv {

enum class UploadPhase {
  Idle,        // no upload: no file pending
  Pending,     // files wait; the next one-second tick requests the next one
  Requested,   // CmdUploadRun sent (or being sent), no block of the file yet
  Receiving,   // blocks of the file arriving
  Extracting,  // the file is complete and being extracted
};

struct UploadState {
  UploadPhase phase = UploadPhase::Idle;
  int FilesPending = 0;  // not 0: an upload is in progress
  bool CancelRequested = false;

  bool InProgress() const { return FilesPending != 0; }
  bool FileStarted() const {
    return phase == UploadPhase::Requested || phase == UploadPhase::Receiving;
  }
  bool ExtractionRunning() const { return phase == UploadPhase::Extracting; }
  // No file pending, none started or being extracted, no cancel waiting.
  void Clear() {
    phase = UploadPhase::Idle;
    FilesPending = 0;
    CancelRequested = false;
  }
};

}  // namespace qv
