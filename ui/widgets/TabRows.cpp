/*
 * Draws a page control's tabs in rows with the style's own tab painting, taking captions,
 * visibility and enabled state from the QTabWidget it serves. Lay decides the rows for a given
 * width. Fill first packs the tabs greedily, then a search finds the narrowest width that needs no
 * more rows, and each row is widened to the full width. placed_ holds the layout that painting,
 * hit tests and TabRect use, and Sync, resizes and font or style changes recompute it. Clicks and
 * arrow keys only emit tabClicked and leave changing the page to the receiver.
 */
#include "ui/widgets/TabRows.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

namespace qv::ui {

TabRows::TabRows(QTabWidget& pages, QWidget* parent) : QWidget(parent), pages_(pages) {
  setFocusPolicy(Qt::TabFocus);
  setMouseTracking(true);
  // As high as its rows need at its width; the pages below take the rest.
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  Sync();
}

void TabRows::InitOption(QStyleOptionTab& option, int index) const {
  option.initFrom(this);
  // initFrom sets focus and hover for the whole strip. Both are cleared here and set again only
  // for the current tab and the hovered one.
  option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
  option.shape = QTabBar::RoundedNorth;
  option.text = pages_.tabText(index);
  if (!pages_.isTabEnabled(index)) option.state &= ~QStyle::State_Enabled;
  if (index == pages_.currentIndex()) {
    option.state |= QStyle::State_Selected;
    if (hasFocus()) option.state |= QStyle::State_HasFocus;
  }
  if (index == hovered_) option.state |= QStyle::State_MouseOver;
}

// As a tab bar measures its tabs, never shortening the caption.
QSize TabRows::TabSizeHint(int index) const {
  QStyleOptionTab option;
  InitOption(option, index);
  const int hframe = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this);
  const int vframe = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this);
  const QSize content(fontMetrics().size(Qt::TextShowMnemonic, option.text).width() + hframe,
                      fontMetrics().height() + vframe);
  return style()->sizeFromContents(QStyle::CT_TabBarTab, &option, content, this);
}

int TabRows::RowHeight() const {
  int height = 0;
  for (int i = 0; i < pages_.count(); ++i) height = std::max(height, TabSizeHint(i).height());
  // With no tabs, the strip still keeps one line of text height.
  return height > 0 ? height : fontMetrics().height();
}

std::vector<TabRows::Placed> TabRows::Fill(int width) const {
  std::vector<Placed> placed;
  const int height = RowHeight();
  int row = 0;
  int x = 0;
  for (int i = 0; i < pages_.count(); ++i) {
    if (!pages_.isTabVisible(i)) continue;
    const int w = TabSizeHint(i).width();
    // The x > 0 test lets a tab wider than the width start a row on its own rather than leave an
    // empty row.
    if (x > 0 && x + w > width) {
      ++row;
      x = 0;
    }
    placed.push_back({i, QRect(x, row * height, w, height), row});
    x += w;
  }
  return placed;
}

int TabRows::RowsOf(const std::vector<Placed>& placed) {
  return placed.empty() ? 0 : placed.back().row + 1;
}

std::vector<TabRows::Placed> TabRows::Lay(int width) const {
  std::vector<Placed> placed = Fill(width);
  const int rows = RowsOf(placed);
  if (rows <= 1) return placed;
  // The narrowest width that needs no more rows: the tabs are shared out
  // evenly instead of leaving one alone in the last row.
  int low = 1, high = width;
  while (low < high) {
    const int mid = low + (high - low) / 2;
    if (RowsOf(Fill(mid)) <= rows)
      high = mid;
    else
      low = mid + 1;
  }
  placed = Fill(high);
  const int row = rows - 1;
  // Rows of the same width read as one control, as a multi-row tab control does.
  for (int r = 0; r <= row; ++r) {
    std::vector<Placed*> inRow;
    int used = 0;
    for (Placed& p : placed)
      if (p.row == r) {
        inRow.push_back(&p);
        used += p.rect.width();
      }
    const int spare = std::max(0, width - used);
    int shift = 0;
    for (std::size_t k = 0; k < inRow.size(); ++k) {
      // Spare width is split by cumulative rounding, so the extras sum to it exactly. For example,
      // 100 over three tabs gives 33, 33 and 34, and each tab shifts right by the extras given to
      // the tabs before it.
      const int extra = spare * static_cast<int>(k + 1) / static_cast<int>(inRow.size()) -
                        spare * static_cast<int>(k) / static_cast<int>(inRow.size());
      inRow[k]->rect.translate(shift, 0);
      inRow[k]->rect.setWidth(inRow[k]->rect.width() + extra);
      shift += extra;
    }
  }
  return placed;
}

void TabRows::Sync() {
  placed_ = Lay(width());
  // updateGeometry makes the parent layout ask heightForWidth again, since the row count may have
  // changed.
  updateGeometry();
  update();
}

int TabRows::RowCount() const {
  int rows = 0;
  for (const Placed& p : placed_) rows = std::max(rows, p.row + 1);
  return rows;
}

QRect TabRows::TabRect(int index) const {
  for (const Placed& p : placed_)
    if (p.index == index) return p.rect;
  return {};
}

int TabRows::heightForWidth(int width) const {
  const std::vector<Placed> placed = Lay(width);
  // The count starts at one row, so an empty strip keeps its height.
  int rows = 1;
  for (const Placed& p : placed) rows = std::max(rows, p.row + 1);
  return rows * RowHeight();
}

QSize TabRows::sizeHint() const {
  int width = 0;
  // At the widest width, Fill keeps every visible tab in row 0, so the hint is their total width
  // in a single row.
  for (const Placed& p : Lay(QWIDGETSIZE_MAX)) width += p.rect.width();
  return {width, heightForWidth(width)};
}

// The widest tab alone fits: narrower, a caption would be cut.
QSize TabRows::minimumSizeHint() const {
  int widest = 0;
  for (int i = 0; i < pages_.count(); ++i)
    if (pages_.isTabVisible(i)) widest = std::max(widest, TabSizeHint(i).width());
  return {widest, RowHeight()};
}

void TabRows::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  for (std::size_t k = 0; k < placed_.size(); ++k) {
    const Placed& p = placed_[k];
    QStyleOptionTab option;
    InitOption(option, p.index);
    option.rect = p.rect;
    // Whether the neighbours in placed_ share this tab's row decides the tab's position. The style
    // uses first and last to shape each row's ends, and selectedPosition to draw tabs next to the
    // current one.
    const bool first = k == 0 || placed_[k - 1].row != p.row;
    const bool last = k + 1 == placed_.size() || placed_[k + 1].row != p.row;
    option.position = first && last ? QStyleOptionTab::OnlyOneTab
                      : first       ? QStyleOptionTab::Beginning
                      : last        ? QStyleOptionTab::End
                                    : QStyleOptionTab::Middle;
    const int current = pages_.currentIndex();
    if (!first && placed_[k - 1].index == current)
      option.selectedPosition = QStyleOptionTab::PreviousIsSelected;
    else if (!last && placed_[k + 1].index == current)
      option.selectedPosition = QStyleOptionTab::NextIsSelected;
    painter.drawControl(QStyle::CE_TabBarTab, option);
  }
}

int TabRows::TabAt(const QPoint& at) const {
  for (const Placed& p : placed_)
    if (p.rect.contains(at)) return p.index;
  return -1;
}

void TabRows::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int index = TabAt(event->position().toPoint());
  // Clicks outside every tab or on a disabled tab emit nothing.
  if (index >= 0 && pages_.isTabEnabled(index)) emit tabClicked(index);
}

void TabRows::mouseMoveEvent(QMouseEvent* event) {
  const int index = TabAt(event->position().toPoint());
  if (index == hovered_) return;
  hovered_ = index;
  update();
}

void TabRows::leaveEvent(QEvent*) {
  hovered_ = -1;
  update();
}

void TabRows::keyPressEvent(QKeyEvent* event) {
  const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
  if (step == 0) {
    QWidget::keyPressEvent(event);
    return;
  }
  // Steps past hidden or disabled tabs in the arrow's direction and stops at either end without
  // wrapping. If no such tab exists, nothing is emitted.
  for (int i = pages_.currentIndex() + step; i >= 0 && i < pages_.count(); i += step) {
    if (pages_.isTabVisible(i) && pages_.isTabEnabled(i)) {
      emit tabClicked(i);
      return;
    }
  }
}

// The layout is recomputed for the new width, so painting and hit tests match the size the widget
// was given.
void TabRows::resizeEvent(QResizeEvent*) { placed_ = Lay(width()); }

void TabRows::changeEvent(QEvent* event) {
  // A new font or style changes every tab's measured size, so the rows are laid out again.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) Sync();
  QWidget::changeEvent(event);
}

}  // namespace qv::ui
