// The coverage of a run: the figures of the archive its extraction wrote,
// with every port its summary names an instrument on, so that a port that
// never sent a byte shows as silent. For the host's Run Overview after each
// extraction and for qvextract --report.
#pragma once

#include <optional>
#include <string>

#include "datatable/Coverage.h"
#include "protocol/RunFile.h"

namespace qv {

// The first summary record of a run file, when it holds one before any damage.
std::optional<RunSummaryRecord> ReadRunSummary(const std::string& runPath);

// The ports the summary names an instrument on (a pump is none), under its
// unit's logger ID; the analog port when an analog input is on.
void ExpectPortsOfRun(const RunSummaryRecord& summary, CoverageCounter& counter);

// The coverage of an extracted run: `archivePath` (none when empty) and the
// summary of `runPath`. Nothing when the archive could not be read, and
// `problem` says why as a notice would.
std::optional<Coverage> CoverageOfRun(const std::string& runPath, const std::string& archivePath,
                                      std::string& problem);

// Whether a file reads as a run file: every record head gives a known type
// and a length of at least 0 (the last record may be cut short).
bool LooksLikeRunFile(const std::string& path);

}  // namespace qv
