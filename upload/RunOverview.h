// Fills and shows the Run Overview after each extraction, from the archive it
// wrote and the ports the run's summary names.
#pragma once

#include "datatable/Coverage.h"
#include "upload/RunOverviewForm.h"
#include "upload/extraction/RunFileExtractor.h"

namespace qv {

class RunOverview {
 public:
  RunOverview();

  RunOverviewForm form;

  // An extraction has finished: its coverage, shown; or, when its archive
  // cannot be read as whole records, why.
  void ShowExtractedRun(const RunFileExtractor::Extracted& run);
  void BTCloseClick() { form.window.Hide(); }

 private:
  void ShowCoverage(const Coverage& coverage);
};

}  // namespace qv
