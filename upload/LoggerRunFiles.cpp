#include "upload/LoggerRunFiles.h"

namespace qv {

LoggerRunFiles::LoggerRunFiles(const Wiring& w)
    : directory(RunDirectory::Wiring{w.upload.tab, w.upload.prompter, w.upload.commands, w.logger,
                                     table_, state_}),
      upload(w.upload, table_, state_) {}

}  // namespace qv
