/*
 * Turns a finished extraction into the Run Overview window. When coverage comes back from the run
 * and its archive, the memo gets the coverage table and the chart gets one series per port.
 * Otherwise the memo shows the problem and the chart empties. The window is shown either way.
 */
#include "upload/RunOverview.h"

#include "common/Format.h"
#include "upload/extraction/RunCoverage.h"

namespace qv {

void CoverageChart::SetSeries(std::vector<Series> series) {
  series_ = std::move(series);
  // Version rises on every call, empty series included, so a view can tell a new set from the one
  // it drew.
  ++version_;
  if (listener_) listener_();
}

RunOverview::RunOverview() {
  form.BTClose.OnClick = [this](forms::Control&) { BTCloseClick(); };
}

void RunOverview::ShowExtractedRun(const RunFileExtractor::Extracted& run) {
  form.LBRunFile.SetCaption(Format("Run File:  %s", run.runPath.c_str()));
  std::string problem;
  if (const auto coverage = CoverageOfRun(run.runPath, run.archivePath, problem)) {
    ShowCoverage(*coverage);
    // Else its instruments would look silent when only the choice left them out.
    if (run.rawLeftOut)
      form.MemoCoverage.AddLine("Raw records of the run were not extracted: \"QV Archive Plus Raw Files\" "
                                "extracts them and what the archive builds from them.");
  } else {
    // Said here rather than in a box: the extraction itself went well.
    form.MemoCoverage.Clear();
    form.MemoCoverage.AddLine(problem);
    form.chart.SetSeries({});
  }
  form.window.Show();
}

void RunOverview::ShowCoverage(const Coverage& coverage) {
  form.MemoCoverage.Clear();
  for (std::string& line : CoverageTable(coverage)) form.MemoCoverage.AddLine(std::move(line));
  std::vector<CoverageChart::Series> series;
  for (const PortCoverage& p : coverage.ports) {
    std::uint64_t width = 1;
    // The port's bin width comes from the entry with its logger ID, the last one if several match,
    // and is 1 when none does; for example, width 50 puts bin 3 at x 150.
    for (const LoggerCoverage& l : coverage.loggers)
      if (l.loggerId == p.loggerId) width = l.binWidth;
    CoverageChart::Series s;
    s.silent = p.records == 0 && p.expected;
    s.name = Format("Logger %u Port %d%s", p.loggerId, p.port, s.silent ? " (silent)" : "");
    for (std::size_t i = 0; i < p.bytesPerRecord.size(); ++i)
      s.points.emplace_back(static_cast<double>(i * width), p.bytesPerRecord[i]);
    series.push_back(std::move(s));
  }
  form.chart.SetSeries(std::move(series));
}

}  // namespace qv
