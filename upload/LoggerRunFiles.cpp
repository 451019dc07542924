/*
 * Builds the Upload tab's run-file parts over one shared table and upload state; the directory
 * tells the home ledger of each request and added line, and the upload tells it of each whole
 * file.
 */
#include "upload/LoggerRunFiles.h"

namespace qv {

namespace {

RunUpload::Wiring TellingHome(RunUpload::Wiring w, RunsHome& home) {
  w.arrivedWhole = [&home](const std::filesystem::path& path, const RunDirectoryRow& row) {
    home.FileArrivedWhole(path, row);
  };
  return w;
}

}  // namespace

// table_ and state_ are declared before the three parts, so both exist before the parts take
// references to them.
LoggerRunFiles::LoggerRunFiles(const Wiring& w)
    : home(RunsHome::Wiring{w.upload.tab, w.upload.prompter, w.upload.clock, w.upload.commands, table_}),
      directory(RunDirectory::Wiring{w.upload.tab, w.upload.prompter, w.upload.commands, w.logger,
                                     table_, state_, [this] { home.DirectoryRequested(); },
                                     [this](int line) { home.LineAdded(line); }}),
      upload(TellingHome(w.upload, home), table_, state_) {}

}  // namespace qv
