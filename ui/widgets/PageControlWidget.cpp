/*
 * Puts a TabRows strip above a QTabWidget whose own tab bar is hidden. Each change of the current
 * page calls Sync, so the strip redraws the selected tab.
 */
#include "ui/widgets/PageControlWidget.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/widgets/TabRows.h"

namespace qv::ui {

PageControlWidget::PageControlWidget(QWidget* parent)
    : QWidget(parent), pages_(new QTabWidget(this)), rows_(new TabRows(*pages_, this)) {
  pages_->tabBar()->hide();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(rows_);
  column->addWidget(pages_, 1);
  connect(pages_, &QTabWidget::currentChanged, rows_, &TabRows::Sync);
}

}  // namespace qv::ui
