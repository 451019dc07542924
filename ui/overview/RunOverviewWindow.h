// The Run Overview window: the coverage table above a chart of each port's
// bytes per record along the run. It opens without taking the focus from
// whatever the operator is doing, and closes with Escape or Ctrl+W.
#pragma once

#include <cstdint>

#include "ui/BuildContext.h"
#include "ui/widgets/FormDialog.h"

class QChart;
class QValueAxis;

namespace qv {
struct RunOverviewForm;
}

namespace qv::ui {

class RunOverviewWindow : public FormDialog {
 public:
  RunOverviewWindow(BuildContext& ctx, RunOverviewForm& form);
  ~RunOverviewWindow() override;

  QChart* Chart() const { return chart_; }
  // Draws the chart's series as the model holds them now, if they changed.
  void Redraw();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  RunOverviewForm& form_;
  QChart* chart_ = nullptr;
  QValueAxis* x_ = nullptr;
  QValueAxis* y_ = nullptr;
  std::uint64_t drawn_ = ~std::uint64_t{0};
};

}  // namespace qv::ui
