// qvextract: see ExtractCommand.h and LedgerCommand.h, or run it with --help.
#include <algorithm>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "qvextract/ExtractCommand.h"
#include "qvextract/LedgerCommand.h"

// Dispatches the command line: the ledger options run first, and anything else goes to extraction.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // When help is asked for, the ledger command is skipped so extraction prints its help; the
  // ledger usage is appended only if that returned kExitDone.
  const bool help = std::any_of(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; });
  if (!help)
    if (const auto status = qv::RunLedgerCommand(args, std::cout, std::cerr, std::time(nullptr)))
      return *status;
  const int status = qv::RunExtractCommand(args, std::cout, std::cerr);
  if (help && status == qv::kExitDone) std::cout << qv::LedgerUsage();
  return status;
}
