// The Upload Logger Data tab: the logger's run directory, its commands, the
// upload of run files with its progress, and the extraction of run files.
#pragma once

#include "forms/Form.h"

namespace qv {

struct UploadTab : forms::Form {
  UploadTab();
  forms::Button BTGetDirectory{this, "BTGetDirectory", "Get Logger Directory"};
  // Selects the runs of the directory that are not on this PC.
  forms::Button BTSelectNewRuns{this, "BTSelectNewRuns", "Select New Runs"};
  forms::ListBox LBProfiles{this, "LBProfiles", true};
  forms::RadioGroup ExtractFilesRG{this, "ExtractFilesRG", "Extract File Types",
                                   {"QV Archive", "QV Archive Plus Raw Files"}};
  forms::Button BTExtract{this, "BTExtract", "Parse Run Files"};
  forms::Label LBAddPad{this, "LBAddPad", "Archive file Correction:  Adding Pad Bytes"};

  // The run directory and the upload.
  forms::GroupBox GBUpload{this, "GBUpload", "Data Logger Run Directory"};
  forms::Label LBHeader{this, "LBHeader",
                        "Run #   Mode     Date           Time       Start    End        Size    "};
  forms::Label Label31{this, "Label31", "Voltage"};
  forms::Button BTUpload{this, "BTUpload", "Upload  Data"};
  forms::Button BTCancelUpload{this, "BTCancelUpload", "Cancel Upload"};
  forms::ProgressBar UpLoadPB{this, "UpLoadPB", 0, 100};
  forms::Label UpLoadRun{this, "UpLoadRun", "Run.xxx"};
  forms::Label UpLoadSize{this, "UpLoadSize", "File Size: "};
  forms::Label CSError{this, "CSError", "Duplicate Packets:"};
};

}  // namespace qv
