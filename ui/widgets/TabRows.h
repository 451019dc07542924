// The tabs of a page control in as many rows as their captions need at the
// width given, so that no caption is ever cut short or scrolled away; the
// pages stay in a QTabWidget, whose own single row of tabs is hidden.
#pragma once

#include <QWidget>
#include <vector>

class QStyleOptionTab;
class QTabWidget;

namespace qv::ui {

class TabRows : public QWidget {
  Q_OBJECT

 public:
  TabRows(QTabWidget& pages, QWidget* parent);

  // Follows the pages' captions, shown tabs and current page.
  void Sync();

  int RowCount() const;
  // Where the tab is now; empty while it is hidden.
  QRect TabRect(int index) const;
  // The least room the tab needs to show its whole caption.
  QSize TabSizeHint(int index) const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // The operator clicked the tab, or chose it with the arrow keys.
  void tabClicked(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct Placed {
    int index;
    QRect rect;
    int row;
  };
  // Rows filled in tab order, each as full as the width allows.
  std::vector<Placed> Fill(int width) const;
  static int RowsOf(const std::vector<Placed>& placed);
  // As few rows as the width allows, evenly filled; with more than one, each
  // row takes the whole width.
  std::vector<Placed> Lay(int width) const;
  void InitOption(QStyleOptionTab& option, int index) const;
  int RowHeight() const;
  int TabAt(const QPoint& at) const;

  QTabWidget& pages_;
  std::vector<Placed> placed_;
  int hovered_ = -1;
};

}  // namespace qv::ui
