// The line of the run list that shows one directory entry: columns of run
// number, mode, start date and time, start and end voltage, size, and the
// serial, analog and pump ports the run used (for a fixed-width font).
#pragma once

#include <string>

#include "protocol/RunDirectoryEntry.h"

namespace qv {

// The seven-character mode column, " MOOR  " and the like.
std::string RunModeColumn(int runMode);
std::string DirectoryLine(const RunDirectoryEntry& entry);

}  // namespace qv
