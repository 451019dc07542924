// qvextract's download-ledger options: --verify FOLDER checks every run file
// the ledger lists in a folder against its SHA-256, --adopt FOLDER registers
// the run files of a folder that was moved; --ledger FILE names the ledger
// when it is not the host's own.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace qv {

// The lines of "qvextract --help" for these options.
std::string LedgerUsage();
// Nothing when `args` name neither --verify nor --adopt; else the exit
// status: 0 when every file is ok (or adopted), 1 when any is not, 2 on a
// usage error. `nowUtc` is the time adopted files are said to arrive.
std::optional<int> RunLedgerCommand(const std::vector<std::string>& args, std::ostream& out,
                                    std::ostream& err, std::int64_t nowUtc);

}  // namespace qv
