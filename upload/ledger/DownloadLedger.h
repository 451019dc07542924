// The download ledger file: one per PC user beside the host configuration,
// a line appended for each run file that arrived whole and never rewritten.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "upload/ledger/LedgerLine.h"

namespace qv {

inline constexpr const char* kLedgerFileName = "download-ledger.txt";

// The ledger in the host's configuration folder: $XDG_CONFIG_HOME/qvhost/,
// else ~/.config/qvhost/; empty when neither is known.
std::string DefaultLedgerPath();

// What the notice about skipped lines says: "Lines 3 and 7 of the download
// ledger PATH could not be read and are skipped."
std::string LedgerDamageText(const std::vector<int>& damaged, const std::string& path);
// "3, 4 and 7": up to ten numbers, then how many more.
std::string NumberList(const std::vector<int>& numbers);

class DownloadLedger {
 public:
  explicit DownloadLedger(std::string path) : path_(std::move(path)) {}
  const std::string& Path() const { return path_; }

  // Every line; a ledger that is not there yet is empty. False in `readable`
  // when it is there but cannot be read.
  struct Reading {
    LedgerContents contents;
    bool readable = true;
  };
  Reading Read() const;
  // Appends the lines, each whole, behind what is there (a new ledger gets a
  // heading comment first). False when they could not all be written.
  bool Append(std::span<const LedgerLine> lines) const;

 private:
  std::string path_;
};

}  // namespace qv
