// The page control on screen: its tabs in rows over its pages, so that every
// caption shows whole at any width the window allows.
#pragma once

#include <QWidget>

class QTabWidget;

namespace qv::ui {

class TabRows;

class PageControlWidget : public QWidget {
 public:
  explicit PageControlWidget(QWidget* parent);

  // The pages, one per tab sheet; their own tab bar stays hidden.
  QTabWidget* Pages() const { return pages_; }
  TabRows* Rows() const { return rows_; }

 private:
  QTabWidget* pages_;
  TabRows* rows_;
};

}  // namespace qv::ui
