/*
 * Binds form model controls to Qt widgets and actions. Each Make or Bind method either creates a
 * widget or takes one it is given. It then hands Attach a push lambda that copies the model's
 * state into the widget; Attach makes that lambda the control's change listener and runs it once.
 * Each method also connects widget signals back to the model's User methods. Pushes block the
 * widget's signals and set only what differs, so a push neither echoes into the model nor repaints
 * for nothing. The destructor undoes, in a fixed order, every connection, callback, listener and
 * timer the binder made.
 */
#include "ui/Binder.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "ui/Look.h"
#include "ui/TimerDriver.h"
#include "ui/widgets/ElidingLabel.h"
#include "ui/widgets/PageControlWidget.h"
#include "ui/widgets/TabRows.h"
#include "ui/widgets/FormDialog.h"
#include "ui/widgets/UpDownBox.h"

namespace qv::ui {

namespace {

// Converts through QString::fromStdString, which reads the bytes as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Tells of every resize of the widget it watches, until detached.
class ResizeWatcher : public QObject {
 public:
  // Parented to the watched widget, so it is deleted with it; the filter returns false, so the
  // widget still gets each event.
  ResizeWatcher(QWidget* watched, std::function<void()> onResize)
      : QObject(watched), onResize_(std::move(onResize)) {
    watched->installEventFilter(this);
  }
  // Clears the callback, so resizes after the owner has gone call nothing.
  void Detach() { onResize_ = nullptr; }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The comparison with parent() limits reports to the widget this watcher was made for.
    if (event->type() == QEvent::Resize && watched == parent() && onResize_) onResize_();
    return false;
  }

 private:
  std::function<void()> onResize_;
};

// Tells the model of the window's state and of its size while it is in the
// normal state, until detached.
class WindowWatcher : public QObject {
 public:
  // Holds the model by pointer, so that Detach can null it and end all reports.
  WindowWatcher(QWidget* watched, forms::Window& model) : QObject(watched), model_(&model) {
    watched->installEventFilter(this);
  }
  void Detach() { model_ = nullptr; }
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!model_ || watched != parent() || !w) return false;
    // A state change is reported whatever the window's size or visibility.
    if (event->type() == QEvent::WindowStateChange) model_->SetState(StateOf(*w));
    // Only a visible, normal, non-fullscreen size is kept, so the model holds the size to go back
    // to, never a maximised or full-screen one.
    if (event->type() == QEvent::Resize && w->isVisible() &&
        StateOf(*w) == forms::WindowState::Normal && !w->isFullScreen())
      model_->SetSize(w->width(), w->height());
    return false;
  }
  // Minimised is tested first, so a window both minimised and maximised counts as minimised.
  static forms::WindowState StateOf(const QWidget& w) {
    if (w.isMinimized()) return forms::WindowState::Minimised;
    if (w.isMaximized()) return forms::WindowState::Maximised;
    return forms::WindowState::Normal;
  }

 private:
  forms::Window* model_;
};

// The blocker keeps these setters from emitting signals, and each property is set only when it
// differs from the model.
void PushWindow(QWidget& w, const forms::Window& c) {
  QSignalBlocker block(&w);
  if (w.windowTitle() != Q(c.Caption())) w.setWindowTitle(Q(c.Caption()));
  if (w.isEnabled() != c.Enabled()) w.setEnabled(c.Enabled());
  if (w.isVisible() != c.Visible()) w.setVisible(c.Visible());
}

// The room the screen the window is on has for it.
QSize AvailableSize(const QWidget& w) {
  // Falls back to the primary screen when the widget has none yet; with no screen at all it
  // returns an empty size, which callers take as no limit.
  const QScreen* screen = w.screen() ? w.screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry().size() : QSize();
}

// The state, and the size while the window is in the normal state; a window
// that goes back to it from another state takes the model's size, never
// more than the screen has room for.
void PushWindowGeometry(QWidget& w, const forms::Window& c) {
  // boundedTo takes the smaller of each side: a model size of 1920x1200 on a screen with 1920x1040
  // free becomes 1920x1040.
  QSize size(c.Width(), c.Height());
  if (const QSize room = AvailableSize(w); !room.isEmpty()) size = size.boundedTo(room);
  // QSize::isEmpty is true when either side is zero or less, so such a model size never resizes
  // the window.
  const bool sized = !size.isEmpty();
  const forms::WindowState shown = WindowWatcher::StateOf(w);
  if (c.State() != shown) {
    // Keeps flags such as full screen and active, and replaces only the minimised and maximised
    // bits.
    const Qt::WindowStates others = w.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    switch (c.State()) {
      case forms::WindowState::Normal: w.setWindowState(others); break;
      case forms::WindowState::Minimised: w.setWindowState(others | Qt::WindowMinimized); break;
      case forms::WindowState::Maximised: w.setWindowState(others | Qt::WindowMaximized); break;
    }
  }
  // While minimised or maximised the window is not resized; the bounded model size is applied once
  // the model's state is normal again.
  if (c.State() == forms::WindowState::Normal && sized && w.size() != size) w.resize(size);
}

// Visibility, enabled state and colour, touched only when they differ, so a
// push never repaints or re-polishes a widget for nothing.
void PushCommon(QWidget& w, const forms::Control& c, bool fill) {
  // isHidden only reflects an explicit hide, so a widget inside a hidden parent is not shown again
  // by every push; equality here means the two differ.
  if (w.isHidden() == c.Visible()) w.setVisible(c.Visible());
  if (w.isEnabled() != c.Enabled()) w.setEnabled(c.Enabled());
  const int colour = static_cast<int>(c.GetColour());
  // The property records the colour last applied; on the first push it is invalid, so the colour
  // is applied then.
  const QVariant shown = w.property("qvColour");
  if (!shown.isValid() || shown.toInt() != colour) {
    ApplyColour(w, c.GetColour(), fill);
    w.setProperty("qvColour", colour);
  }
}

// PushCommon for a widget pushed many times a second: the colour shown is
// kept by the caller, as looking a property up by name costs more than the rest.
void PushCommonKept(QWidget& w, const forms::Control& c, bool fill, int& shownColour) {
  // Same rules as PushCommon, except the colour last applied is kept in shownColour rather than in
  // a property.
  if (w.isHidden() == c.Visible()) w.setVisible(c.Visible());
  if (w.isEnabled() != c.Enabled()) w.setEnabled(c.Enabled());
  const int colour = static_cast<int>(c.GetColour());
  // MakePaced starts shownColour at -1, so its first push applies the colour.
  if (colour == shownColour) return;
  ApplyColour(w, c.GetColour(), fill);
  shownColour = colour;
}

// Skipping an equal text spares the label a relayout and repaint.
void SetTextIfDiffers(QLabel& w, const QString& t) {
  if (w.text() != t) w.setText(t);
}

// The item as the operator sees it: the device behind a COM item beside it.
QStringList ComboTexts(const forms::ComboBox& c) {
  // Three spaces separate an item from its hint; a missing or empty hint leaves the item bare, so
  // items {"A","B"} with hints {"x"} give "A   x" and "B".
  QStringList texts;
  const auto& items = c.Items();
  const auto& hints = c.ItemHints();
  for (size_t i = 0; i < items.size(); ++i) {
    QString t = Q(items[i]);
    if (i < hints.size() && !hints[i].empty()) t += QStringLiteral("   ") + Q(hints[i]);
    texts << t;
  }
  return texts;
}

// Joins lines from index `from` on, with newlines between them and none at the end; when `from` is
// at or past the end the result is empty.
QString JoinLines(const std::vector<std::string>& lines, size_t from) {
  QString text;
  for (size_t i = from; i < lines.size(); ++i) {
    if (i > from) text += QLatin1Char('\n');
    text += Q(lines[i]);
  }
  return text;
}

// What a memo view has taken of its model so far.
struct MemoFollower {
  std::uint64_t added = 0;
  std::uint64_t dropped = 0;
  size_t shown = 0;
};

void FollowMemo(QPlainTextEdit& w, const forms::Memo& c, MemoFollower& f) {
  // The model's counts only grow, so these unsigned differences are the lines added and dropped
  // since the last push.
  const std::uint64_t adds = c.AddedCount() - f.added;
  const std::uint64_t drops = c.DroppedCount() - f.dropped;
  f.added = c.AddedCount();
  f.dropped = c.DroppedCount();
  if (adds == 0 && drops == 0) return;
  const auto& lines = c.Lines();
  // Only the lines that came and went are touched, unless the counts do not
  // add up (a drop of lines never shown), then the view starts over.
  if (drops > f.shown || adds > lines.size() || f.shown - drops + adds != lines.size()) {
    w.setPlainText(JoinLines(lines, 0));
    f.shown = lines.size();
    // After a full reload the view is scrolled to its last line.
    w.verticalScrollBar()->setValue(w.verticalScrollBar()->maximum());
    return;
  }
  // When every shown line is dropped, clearing is cheaper than selecting them all.
  if (drops == f.shown) {
    w.clear();
  } else if (drops > 0) {
    // Moving drops blocks forward from the start selects the oldest lines with their newlines, so
    // removing them leaves the next line first.
    QTextCursor cursor(w.document());
    cursor.movePosition(QTextCursor::Start);
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, static_cast<int>(drops));
    cursor.removeSelectedText();
  }
  f.shown -= static_cast<size_t>(drops);
  if (adds > 0) w.appendPlainText(JoinLines(lines, lines.size() - static_cast<size_t>(adds)));
  f.shown += static_cast<size_t>(adds);
}

}  // namespace

// The pacer timer and every TimerDriver are children of timerOwner_, so the destructor can delete
// them all at a chosen point.
Binder::Binder() : timerOwner_(std::make_unique<QObject>()) {}

// Signals are cut first, so no widget reaches a model during teardown; then widget callbacks are
// cleared, then model listeners, and the timers go last.
Binder::~Binder() {
  for (auto& connection : connections_) QObject::disconnect(connection);
  for (auto& detach : detachers_) detach();
  for (forms::Control* c : attached_) c->SetChangeListener(nullptr);
  timerOwner_.reset();
}

// The sender is the context object, so the connection ends if the sender is deleted; its handle is
// kept so the destructor can cut it.
template <class Sender, class Signal, class Slot>
void Binder::Connect(Sender* sender, Signal signal, Slot slot) {
  connections_.push_back(QObject::connect(sender, signal, sender, std::move(slot)));
}

// The push runs at once, so the widget starts in the model's state; the object is recorded for
// ObjectOf.
void Binder::Attach(forms::Control& c, QObject* object, std::function<void()> push) {
  objects_[&c] = object;
  attached_.push_back(&c);
  c.SetChangeListener(push);
  push();
}

// A QPointer reads null once its object is deleted, so a destroyed widget, like an unknown
// control, gives nullptr.
QObject* Binder::ObjectOf(const forms::Control& c) const {
  auto it = objects_.find(&c);
  return it == objects_.end() ? nullptr : it->second.data();
}

// Collects, in the form's order, each control that IsBound rejects.
std::vector<const forms::Control*> Binder::Unbound(const forms::Form& form) const {
  std::vector<const forms::Control*> missing;
  for (const forms::Control* c : form.Controls())
    if (!IsBound(*c)) missing.push_back(c);
  return missing;
}

// True once any one control of the form is bound; an empty form gives false.
bool Binder::Claimed(const forms::Form& form) const {
  return std::any_of(form.Controls().begin(), form.Controls().end(),
                     [this](const forms::Control* c) { return IsBound(*c); });
}

// Shared by the label makers: `shown` turns the caption into the text displayed, and `tip` puts
// the whole caption in the tooltip.
QLabel* Binder::BindLabel(forms::Label& c, QLabel* w,
                          std::function<QString(const QString&)> shown, bool tip) {
  w->setTextFormat(Qt::PlainText);
  // The lambda keeps a reference to c, so the model control must outlive its listener; the
  // QPointer makes a push after the label's deletion do nothing.
  Attach(c, w, [&c, w = QPointer<QLabel>(w), shown = std::move(shown), tip] {
    if (!w) return;
    QSignalBlocker block(w);
    PushCommon(*w, c, true);
    const QString caption = Q(c.Caption());
    SetTextIfDiffers(*w, shown ? shown(caption) : caption);
    if (tip && w->toolTip() != caption) w->setToolTip(caption);
  });
  return w;
}

QLabel* Binder::Make(forms::Label& c, QWidget* parent) {
  return BindLabel(c, new QLabel(parent), nullptr, false);
}

// A paced label takes colour and visibility at once, but its text only when the shared single-shot
// pacer fires, so many changes cost one showing.
QLabel* Binder::MakePaced(forms::Label& c, QWidget* parent) {
  auto* w = new QLabel(parent);
  w->setTextFormat(Qt::PlainText);
  // The one pacer is made on the first paced label and belongs to timerOwner_.
  if (!pacer_) {
    pacer_ = new QTimer(timerOwner_.get());
    pacer_->setSingleShot(true);
    Connect(pacer_, &QTimer::timeout, [this] { ShowPacedTexts(); });
  }
  // Each paced label adds a text setter, and ShowPacedTexts runs them all.
  pacedShows_.push_back([&c, w = QPointer<QLabel>(w)] {
    if (w) SetTextIfDiffers(*w, Q(c.Caption()));
  });
  // std::function copies its lambda, so the shown colour lives in a shared_ptr that every copy
  // uses.
  Attach(c, w, [this, &c, w = QPointer<QLabel>(w), colour = std::make_shared<int>(-1)] {
    if (!w) return;
    QSignalBlocker block(w);
    PushCommonKept(*w, c, true, *colour);
    // A change waits for the next showing, which comes at once after a quiet spell.
    if (pacer_->isActive() || w->text() == Q(c.Caption())) return;
    // With no showing yet, since equals kPaceMs and the timer fires at once; a showing 30 ms ago
    // waits kPaceMs minus 30 ms, and one older than kPaceMs waits 0.
    const qint64 since = pacedShown_.isValid() ? pacedShown_.elapsed() : kPaceMs;
    pacer_->start(static_cast<int>(std::max<qint64>(0, kPaceMs - since)));
  });
  return w;
}

// Every paced label at once, so that labels changed by one tick show in one
// painting of their window.
void Binder::ShowPacedTexts() {
  // The clock is restarted after the showing, so the next wait is measured from it.
  for (const auto& show : pacedShows_) show();
  pacedShown_.start();
}

// The caption goes through ExpandTabs with the given columns before it is shown.
QLabel* Binder::MakeColumns(forms::Label& c, QWidget* parent, std::vector<int> tabColumns) {
  return BindLabel(
      c, new QLabel(parent),
      [columns = std::move(tabColumns)](const QString& t) { return ExpandTabs(t, columns); },
      false);
}

// The middle of a long caption is elided, and the tooltip holds the whole caption.
QLabel* Binder::MakeElided(forms::Label& c, QWidget* parent) {
  return BindLabel(c, new ElidingLabel(Qt::ElideMiddle, parent), nullptr, true);
}

// A panel is a raised, framed label whose caption is centred and wrapped.
QLabel* Binder::Make(forms::Panel& c, QWidget* parent) {
  auto* w = new QLabel(parent);
  w->setTextFormat(Qt::PlainText);
  w->setFrameStyle(QFrame::Panel | QFrame::Raised);
  w->setAlignment(Qt::AlignCenter);
  w->setWordWrap(true);
  Attach(c, w, [&c, w = QPointer<QLabel>(w)] {
    if (!w) return;
    QSignalBlocker block(w);
    PushCommon(*w, c, true);
    SetTextIfDiffers(*w, Q(c.Caption()));
  });
  return w;
}

QGroupBox* Binder::Make(forms::GroupBox& c, QWidget* parent) {
  auto* w = new QGroupBox(parent);
  Attach(c, w, [&c, w = QPointer<QGroupBox>(w)] {
    if (!w) return;
    QSignalBlocker block(w);
    PushCommon(*w, c, false);
    if (w->title() != Q(c.Caption())) w->setTitle(Q(c.Caption()));
  });
  return w;
}

QPushButton* Binder::Make(forms::Button& c, QWidget* parent) {
  auto* w = new QPushButton(parent);
  // Without auto-default, pressing Enter in a dialog does not click this button.
  w->setAutoDefault(false);
  Attach(c, w, [&c, w = QPointer<QPushButton>(w)] {
    if (!w) return;
    QSignalBlocker block(w);
    PushCommon(*w, c, false);
    if (w->text() != Q(c.Caption())) w->setText(Q(c.Caption()));
  });
  // The click only informs the model; any change the model makes comes back through the listener.
  Connect(w, &QPushButton::clicked, [&c] { c.UserClick(); });
  return w;
}

QCheckBox* Binder::Make(forms::CheckBox& c, QWidget* parent) {
  auto* w = new QCheckBox(parent);
  auto push = [&c, w = QPointer<QCheckBox>(w)] {
    if (!w) return;
    QSignalBlocker block(w);
    PushCommon(*w, c, true);
    if (w->text() != Q(c.Caption())) w->setText(Q(c.Caption()));
    if (w->isChecked() != c.Checked()) w->setChecked(c.Checked());
  };
  Attach(c, w, push);
  // The model toggles itself and may be set back by its handler.
  Connect(w, &QCheckBox::clicked, [&c, push] {
    c.UserClick();
    // Pushing after the click sets the box to the model's Checked, whatever Qt's own toggle did.
    push();
  });
  return w;
}

QGroupBox* Binder::Make(forms::RadioGroup& c, QWidget* parent) {
  auto* w = new QGroupBox(parent);
  auto* layout = new QVBoxLayout(w);
  auto* group = new QButtonGroup(w);
  // A radio's id is its item index, so idClicked hands the model its own index.
  for (size_t i = 0; i < c.Items().size(); ++i) {
    auto* radio = new QRadioButton(Q(c.Items()[i]), w);
    group->addButton(radio, static_cast<int>(i));
    layout->addWidget(radio);
  }
  auto push = [&c, w = QPointer<QGroupBox>(w), group = QPointer<QButtonGroup>(group)] {
    if (!w || !group) return;
    QSignalBlocker block(w);
    QSignalBlocker blockGroup(group);
    PushCommon(*w, c, true);
    if (w->title() != Q(c.Caption())) w->setTitle(Q(c.Caption()));
    // Equal ids need nothing; this includes -1 on both sides, meaning nothing chosen.
    if (group->checkedId() == c.ItemIndex()) return;
    // button() gives null for an index with no button, such as -1, which clears every radio.
    if (QAbstractButton* b = group->button(c.ItemIndex())) {
      b->setChecked(true);
    } else {
      // An exclusive group cannot be emptied by unchecking its checked button.
      group->setExclusive(false);
      for (QAbstractButton* any : group->buttons()) any->setChecked(false);
      group->setExclusive(true);
    }
  };
  Attach(c, w, push);
  // The push after UserSelect puts the radios back if the model did not take the choice.
  Connect(group, &QButtonGroup::idClicked, [&c, push](int id) {
    c.UserSelect(id);
    push();
  });
  return w;
}

QLineEdit* Binder::Make(forms::Edit& c, QWidget* parent) {
  auto* w = new QLineEdit(parent);
  Attach(c, w, [&c, w = QPointer<QLineEdit>(w)] {
    if (!w) return;
    QSignalBlocker block(w);
    PushCommon(*w, c, false);
    // The model is told through textEdited, which only user typing emits, so this setText never
    // reaches it.
    if (w->text() != Q(c.Text())) w->setText(Q(c.Text()));
    if (w->isReadOnly() != c.ReadOnly()) w->setReadOnly(c.ReadOnly());
  });
  Connect(w, &QLineEdit::textEdited, [&c](const QString& t) { c.UserType(t.toStdString()); });
  Connect(w, &QLineEdit::returnPressed, [&c] { c.UserPressEnter(); });
  return w;
}

QComboBox* Binder::Make(forms::ComboBox& c, QWidget* parent) {
  auto* w = new QComboBox(parent);
  // The box widens to fit its longest item, hint included.
  w->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  Attach(c, w, [&c, w = QPointer<QComboBox>(w)] {
    if (!w) return;
    QSignalBlocker block(w);
    PushCommon(*w, c, false);
    const QStringList texts = ComboTexts(c);
    // Items are compared one by one, and the list is rebuilt only when any differs, since clear()
    // also drops the current index.
    bool same = w->count() == texts.size();
    for (int i = 0; same && i < texts.size(); ++i) same = w->itemText(i) == texts[i];
    if (!same) {
      w->clear();
      w->addItems(texts);
    }
    // An index of -1 leaves no item chosen, and the placeholder shows.
    if (w->currentIndex() != c.ItemIndex()) w->setCurrentIndex(c.ItemIndex());
    if (w->placeholderText() != Q(c.Placeholder())) w->setPlaceholderText(Q(c.Placeholder()));
    if (w->maxVisibleItems() != c.DropDownCount()) w->setMaxVisibleItems(c.DropDownCount());
  });
  // activated is emitted only for the user's choice, not for setCurrentIndex in a push.
  Connect(w, &QComboBox::activated, [&c](int index) { c.UserSelect(index); });
  return w;
}

UpDownBox* Binder::Make(forms::UpDown& c, QWidget* parent) {
  forms::Edit* edit = c.Associated();
  auto* w = new UpDownBox(parent);
  // Without keyboard tracking, the spin box takes a typed value only once editing finishes.
  w->setKeyboardTracking(false);
  w->onStep = [&c](bool up) { c.UserClick(up); };
  // A hidden or disabled model cannot step; a wrapping one steps either way when its range has
  // room; otherwise with Min 0, Max 10 and Position 10, up is refused and down allowed.
  w->canStep = [&c](bool up) {
    if (!c.Enabled() || !c.Visible()) return false;
    if (c.Wrap()) return c.Max() > c.Min();
    return up ? c.Position() < c.Max() : c.Position() > c.Min();
  };
  // The editor shows the associated edit's text, or else the position as a number.
  w->textOf = [&c, edit] { return edit ? Q(edit->Text()) : QString::number(c.Position()); };
  // These callbacks keep references to the models, so the destructor clears them in case the
  // widget outlives the binder.
  detachers_.push_back([w = QPointer<UpDownBox>(w)] {
    if (!w) return;
    w->onStep = nullptr;
    w->canStep = nullptr;
    w->textOf = nullptr;
  });
  auto push = [&c, edit, w = QPointer<UpDownBox>(w)] {
    if (!w) return;
    QSignalBlocker block(w);
    QSignalBlocker blockEditor(w->Editor());
    // The two models share one widget: it shows while either is visible.
    const forms::Control& face = edit ? static_cast<const forms::Control&>(*edit) : c;
    PushCommon(*w, face, false);
    // PushCommon set visibility from face alone; here it is redone so that a hidden edit with a
    // visible up-down still shows the box.
    if (w->isHidden() == (c.Visible() || face.Visible())) w->setVisible(c.Visible() || face.Visible());
    // The bounds are put in order, so Min 10 and Max 0 give a range of 0 to 10.
    w->setRange(std::min(c.Min(), c.Max()), std::max(c.Min(), c.Max()));
    w->setValue(c.Position());
    const QString text = edit ? Q(edit->Text()) : QString::number(c.Position());
    if (w->Editor()->text() != text) w->Editor()->setText(text);
    // Without an associated edit, typed text has no model to go to, so the editor is read-only.
    const bool readOnly = !edit || edit->ReadOnly();
    if (w->Editor()->isReadOnly() != readOnly) w->Editor()->setReadOnly(readOnly);
    w->update();
  };
  // Both models share one push, so a change in either refreshes the whole box.
  Attach(c, w, push);
  if (edit) {
    Attach(*edit, w, push);
    Connect(w->Editor(), &QLineEdit::textEdited,
            [edit](const QString& t) { edit->UserType(t.toStdString()); });
    Connect(w->Editor(), &QLineEdit::returnPressed, [edit] { edit->UserPressEnter(); });
  }
  return w;
}

QListWidget* Binder::Make(forms::ListBox& c, QWidget* parent) {
  auto* w = new QListWidget(parent);
  w->setFont(FixedFont());
  // Multi-select models get extended selection, with shift and ctrl, and others allow a single
  // line.
  w->setSelectionMode(c.MultiSelect() ? QAbstractItemView::ExtendedSelection
                                      : QAbstractItemView::SingleSelection);
  auto push = [&c, w = QPointer<QListWidget>(w)] {
    if (!w) return;
    // The selection model is blocked too, since selection signals come from it and not from the
    // list widget.
    QSignalBlocker block(w);
    QSignalBlocker blockSelection(w->selectionModel());
    PushCommon(*w, c, false);
    const auto& lines = c.Lines();
    // A mark is a check before the line; an unmarked line keeps the mark's room.
    auto shown = [&c, &lines](int i) {
      const QString line = Q(lines[static_cast<size_t>(i)]);
      if (!c.ShowsMarks()) return line;
      return (c.Marked(i) ? QStringLiteral("\u2713 ") : QStringLiteral("  ")) + line;
    };
    if (w->count() == static_cast<int>(lines.size())) {
      // The same lines: only a changed text is set, so the view keeps its place.
      for (int i = 0; i < w->count(); ++i)
        if (const QString text = shown(i); w->item(i)->text() != text) w->item(i)->setText(text);
    } else {
      w->clear();
      // A change in line count rebuilds every item from the model.
      for (int i = 0; i < static_cast<int>(lines.size()); ++i) w->addItem(shown(i));
    }
    // Each row's selection is set to the model's, one row at a time.
    for (int i = 0; i < w->count(); ++i)
      if (w->item(i)->isSelected() != c.Selected(i)) w->item(i)->setSelected(c.Selected(i));
    w->viewport()->update();
  };
  Attach(c, w, push);
  Connect(w, &QListWidget::itemSelectionChanged, [&c, w = QPointer<QListWidget>(w), push] {
    if (!w) return;
    // Only rows that differ from the model are reported; deselections go first, so in single
    // selection the model drops the old line before taking the new one.
    std::vector<int> on, off;
    for (int i = 0; i < w->count(); ++i) {
      const bool s = w->item(i)->isSelected();
      if (s != c.Selected(i)) (s ? on : off).push_back(i);
    }
    for (int i : off) c.UserSetSelected(i, false);
    for (int i : on) c.UserSetSelected(i, true);
    // The push afterwards shows the selection the model ended with.
    push();
  });
  return w;
}

QProgressBar* Binder::Make(forms::ProgressBar& c, QWidget* parent) {
  auto* w = new QProgressBar(parent);
  w->setTextVisible(false);
  Attach(c, w, [&c, w = QPointer<QProgressBar>(w)] {
    if (!w) return;
    QSignalBlocker block(w);
    PushCommon(*w, c, false);
    // A Max below Min is raised to Min: Min 5 and Max 2 give a range of 5 to 5.
    w->setRange(c.Min(), std::max(c.Min(), c.Max()));
    w->setValue(c.Position());
  });
  return w;
}

QPlainTextEdit* Binder::Make(forms::Memo& c, QWidget* parent) {
  auto* w = new QPlainTextEdit(parent);
  w->setReadOnly(true);
  w->setUndoRedoEnabled(false);  // an undo history would keep every line ever shown
  w->setLineWrapMode(QPlainTextEdit::NoWrap);
  w->setFont(FixedFont());
  // Shared through a shared_ptr, so every copy of the push follows the memo with one record.
  auto follower = std::make_shared<MemoFollower>();
  Attach(c, w, [&c, w = QPointer<QPlainTextEdit>(w), follower] {
    if (!w) return;
    QSignalBlocker block(w);
    PushCommon(*w, c, false);
    FollowMemo(*w, c, *follower);
  });
  return w;
}

PageControlWidget* Binder::Make(forms::PageControl& c, QWidget* parent) {
  // Every tab stays in view with its whole caption (the recording status
  // changes each second during a replay): the tabs take a second row when
  // one is not enough.
  auto* control = new PageControlWidget(parent);
  QTabWidget* w = control->Pages();
  TabRows* rows = control->Rows();
  // Each page scrolls, so a large tab stays usable in a small window; a
  // hidden tab's page is hidden too, so no hidden tab's content is ever seen.
  auto areas = std::make_shared<std::vector<QPointer<QWidget>>>();
  for (forms::TabSheet* sheet : c.Pages()) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* area = new QScrollArea(page);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    // The content widget takes the sheet's name as its object name.
    content->setObjectName(Q(sheet->Name()));
    area->setWidget(content);
    layout->addWidget(area);
    w->addTab(page, Q(sheet->Caption()));
    // Page() returns this content widget, so controls placed on the sheet go inside its scroll
    // area.
    pages_[sheet] = content;
    areas->push_back(area);
  }
  auto push = [&c, w = QPointer<QTabWidget>(w), rows = QPointer<TabRows>(rows), areas] {
    if (!w || !rows) return;
    QSignalBlocker block(w);
    PushCommon(*w, c, false);
    const auto& pages = c.Pages();
    for (size_t i = 0; i < pages.size(); ++i) {
      const int index = static_cast<int>(i);
      const forms::TabSheet& sheet = *pages[i];
      if (w->tabText(index) != Q(sheet.Caption())) w->setTabText(index, Q(sheet.Caption()));
      if (w->isTabVisible(index) != sheet.Visible()) w->setTabVisible(index, sheet.Visible());
      if (w->isTabEnabled(index) != sheet.Enabled()) w->setTabEnabled(index, sheet.Enabled());
      if (QWidget* area = (*areas)[i]; area && area->isHidden() == sheet.Visible())
        area->setVisible(sheet.Visible());
    }
    // The current tab changes only when the active page is one of the pages and is visible;
    // otherwise it stays as it is.
    const auto it = std::find(pages.begin(), pages.end(), c.ActivePage());
    if (it != pages.end() && (*it)->Visible())
      w->setCurrentIndex(static_cast<int>(it - pages.begin()));
    // Rows->Sync runs after every tab's caption, visibility and enabled state are set.
    rows->Sync();
  };
  // Each sheet gets the same push, so a change to any sheet refreshes the whole control.
  for (size_t i = 0; i < c.Pages().size(); ++i)
    Attach(*c.Pages()[i], w->widget(static_cast<int>(i)), push);
  Attach(c, w, push);
  // Indexes out of range, such as the -1 a tab widget reports when it has no tabs, are ignored.
  auto choose = [&c](int index) {
    if (index < 0 || index >= static_cast<int>(c.Pages().size())) return;
    c.UserChangePage(c.Pages()[static_cast<size_t>(index)]);
  };
  // A push blocks the tab widget, so only the user's tab changes reach the model here.
  Connect(w, &QTabWidget::currentChanged, choose);
  // Also a click on the tab shown while the model's active page is hidden.
  Connect(rows, &TabRows::tabClicked, [w = QPointer<QTabWidget>(w), choose](int index) {
    if (w && w->currentIndex() != index)
      w->setCurrentIndex(index);  // the model hears of it through currentChanged
    else
      choose(index);
  });
  // The whole control's size: a second row of tabs is no resize of the page control.
  auto* watcher = new ResizeWatcher(control, [&c] { c.Resized(); });
  // The watcher lives as long as the control, so the destructor detaches it to stop calls to
  // c.Resized.
  detachers_.push_back([watcher = QPointer<ResizeWatcher>(watcher)] {
    if (watcher) watcher->Detach();
  });
  return control;
}

// Returns the content widget made for the sheet, or nullptr for an unknown sheet or one whose
// widget is gone.
QWidget* Binder::Page(const forms::TabSheet& sheet) const {
  auto it = pages_.find(&sheet);
  return it == pages_.end() ? nullptr : it->second.data();
}

TimerDriver* Binder::Make(forms::Timer& c) {
  // The driver belongs to timerOwner_, so the destructor deletes it last, after it is detached.
  auto* driver = new TimerDriver(c, timerOwner_.get());
  detachers_.push_back([driver = QPointer<TimerDriver>(driver)] {
    if (driver) driver->Detach();
  });
  // Any change to the timer model runs Sync on the driver.
  Attach(c, driver, [driver = QPointer<TimerDriver>(driver)] {
    if (driver) driver->Sync();
  });
  return driver;
}

void Binder::BindAction(forms::MenuItem& item, QAction& action) {
  // Text, visibility, enabled state and check mark follow the item, each set only when it differs.
  auto push = [&item, a = QPointer<QAction>(&action)] {
    if (!a) return;
    QSignalBlocker block(a);
    if (a->text() != Q(item.Caption())) a->setText(Q(item.Caption()));
    if (a->isVisible() != item.Visible()) a->setVisible(item.Visible());
    if (a->isEnabled() != item.Enabled()) a->setEnabled(item.Enabled());
    // Only an item that shows a check mark is drawn checkable.
    if (a->isCheckable() != item.Checked()) a->setCheckable(item.Checked());
    if (a->isChecked() != item.Checked()) a->setChecked(item.Checked());
  };
  Attach(item, &action, push);
  // The handler decides the check mark; Qt's own toggle is put right after.
  Connect(&action, &QAction::triggered, [&item, push] {
    item.UserClick();
    push();
  });
}

void Binder::MakeMenuItem(forms::MenuItem& item, QMenu& into) {
  // An item marked for a separator gets one right before it.
  if (item.IsSeparatorBefore()) into.addSeparator();
  if (item.Children().empty()) {
    BindAction(item, *into.addAction(Q(item.Caption())));
    return;
  }
  // An item with children becomes a submenu, and its menu action carries the item's caption and
  // state.
  QMenu* sub = into.addMenu(Q(item.Caption()));
  BindAction(item, *sub->menuAction());
  // Opening an item with children is its click.
  Connect(sub, &QMenu::aboutToShow, [&item] { item.UserClick(); });
  // Children are added in order, each recursing through its own children.
  for (forms::MenuItem* child : item.Children()) MakeMenuItem(*child, *sub);
}

void Binder::MakeMenus(forms::Form& form, QMenuBar& bar) {
  for (forms::Control* c : form.Controls()) {
    if (c->GetKind() != forms::Kind::MenuItem) continue;
    auto& item = static_cast<forms::MenuItem&>(*c);
    // Items with a parent are skipped here, since MakeMenuItem adds them under their parent.
    if (item.Parent()) continue;
    if (item.Children().empty()) {
      BindAction(item, *bar.addAction(Q(item.Caption())));
      continue;
    }
    QMenu* menu = bar.addMenu(Q(item.Caption()));
    BindAction(item, *menu->menuAction());
    // As with submenus, opening a top menu counts as the item's click.
    Connect(menu, &QMenu::aboutToShow, [&item] { item.UserClick(); });
    for (forms::MenuItem* child : item.Children()) MakeMenuItem(*child, *menu);
  }
}

void Binder::BindWindow(forms::Window& c, QWidget& window) {
  // A FormDialog tells the model when the user closes it; other windows get no close hook here.
  if (auto* dialog = dynamic_cast<FormDialog*>(&window)) {
    dialog->onUserClose = [&c] { c.UserClose(); };
    detachers_.push_back([d = QPointer<FormDialog>(dialog)] {
      if (d) d->onUserClose = nullptr;
    });
  }
  // Window bindings push caption, enabled state and visibility only, never size or state.
  Attach(c, &window, [&c, w = QPointer<QWidget>(&window)] {
    if (w) PushWindow(*w, c);
  });
}

void Binder::BindMainWindow(forms::Window& c, QWidget& window) {
  // A restored size (from a file, perhaps a hostile one) is cut to the screen.
  if (const QSize room = AvailableSize(window); !room.isEmpty())
    c.SetLargestSize(room.width(), room.height());
  // The watcher sends the window's state and normal size back into the model.
  auto* watcher = new WindowWatcher(&window, c);
  detachers_.push_back([watcher = QPointer<WindowWatcher>(watcher)] {
    if (watcher) watcher->Detach();
  });
  Attach(c, &window, [&c, w = QPointer<QWidget>(&window)] {
    if (!w) return;
    // Sized before it is shown, so it never shows at another size.
    PushWindowGeometry(*w, c);
    PushWindow(*w, c);
  });
}

// Builds the widget for a control by its kind. An edit with a mask is bound as a plain edit. A
// timer is bound but has no widget. Menu items, tab sheets and windows give nullptr here, as
// MakeMenus, the page control and the window bindings handle them.
QWidget* Binder::MakeAny(forms::Control& c, QWidget* parent) {
  using forms::Kind;
  switch (c.GetKind()) {
    case Kind::Label: return Make(static_cast<forms::Label&>(c), parent);
    case Kind::Panel: return Make(static_cast<forms::Panel&>(c), parent);
    case Kind::GroupBox: return Make(static_cast<forms::GroupBox&>(c), parent);
    case Kind::Button: return Make(static_cast<forms::Button&>(c), parent);
    case Kind::CheckBox: return Make(static_cast<forms::CheckBox&>(c), parent);
    case Kind::RadioGroup: return Make(static_cast<forms::RadioGroup&>(c), parent);
    case Kind::Edit:
    case Kind::MaskEdit: return Make(static_cast<forms::Edit&>(c), parent);
    case Kind::ComboBox: return Make(static_cast<forms::ComboBox&>(c), parent);
    case Kind::UpDown: return Make(static_cast<forms::UpDown&>(c), parent);
    case Kind::ListBox: return Make(static_cast<forms::ListBox&>(c), parent);
    case Kind::ProgressBar: return Make(static_cast<forms::ProgressBar&>(c), parent);
    case Kind::Memo: return Make(static_cast<forms::Memo&>(c), parent);
    case Kind::PageControl: return Make(static_cast<forms::PageControl&>(c), parent);
    case Kind::Timer: Make(static_cast<forms::Timer&>(c)); return nullptr;
    case Kind::MenuItem:
    case Kind::TabSheet:
    case Kind::Window: return nullptr;
  }
  // Reached only for a kind value outside the listed cases.
  return nullptr;
}

}  // namespace qv::ui
