// A file that grows while data arrives (a recording, an upload): its writes go
// straight to the system, so a full disk or a removed medium shows at the
// write that failed, and a killed program loses nothing it wrote; Flush puts
// them on the medium.
// It holds whole records only: a record cut short is cut off again before
// anything else is written.
#pragma once

#include "common/WholeRecordFile.h"

namespace qv {

class RecordFile : public WholeRecordFile {
 public:
  RecordFile() : WholeRecordFile(Options{.bufferBytes = 0, .syncOnFlush = true}) {}
};

}  // namespace qv
