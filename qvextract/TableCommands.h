// qvextract's tables for a scientist: --csv writes the CSV of each archive,
// --report prints the coverage of archives and run files.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "common/Prompter.h"

namespace qv {

// ARCHIVE.csv for each archive, beside it or in `folder` when not empty; a
// CSV the host wrote while recording (it holds the PC times) is not replaced.
void WriteCsvFiles(const std::vector<std::string>& archives, const std::string& folder, Prompter& prompter);

// For each file, its name and its coverage table; a run file is extracted
// (with its raw files, into a folder of its own that goes again) and its
// archive read with the ports its summary names.
void PrintCoverageReports(const std::vector<std::string>& files, std::ostream& out, Prompter& prompter);

}  // namespace qv
