// The Run Overview window, shown after each extraction: the run's coverage
// table and a chart of each port's bytes per record along the run, so that a
// silent instrument or a gap shows at a glance.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "forms/Form.h"

namespace qv {

// The chart: one line per logger ID and port, bytes per record against the
// logger's record number (lost records included). Views follow it through
// its change listener and Version.
class CoverageChart {
 public:
  struct Series {
    std::string name;
    std::vector<std::pair<double, double>> points;
    bool silent = false;  // an instrument that sent nothing: drawn to stand out
  };
  const std::vector<Series>& AllSeries() const { return series_; }
  void SetSeries(std::vector<Series> series);
  std::uint64_t Version() const { return version_; }
  void SetChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }

 private:
  std::vector<Series> series_;
  std::uint64_t version_ = 0;
  std::function<void()> listener_;
};

struct RunOverviewForm : forms::Form {
  RunOverviewForm() : forms::Form("TRunOverviewForm") {}
  forms::Window window{this, "TRunOverviewForm", "Run Overview"};
  forms::Label LBRunFile{this, "LBRunFile", "Run File:"};
  forms::Memo MemoCoverage{this, "MemoCoverage"};
  forms::Button BTClose{this, "BTClose", "Close"};
  // Not a form control: a view follows it by itself.
  CoverageChart chart;
};

}  // namespace qv
