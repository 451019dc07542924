// The Qt prompter's boxes: modal, answered by their buttons, with the
// program's timers still firing while one is open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "forms/Form.h"
#include "tests/ui/Patience.h"
#include "ui/Binder.h"
#include "ui/QtPrompter.h"
#include "ui/widgets/FormDialog.h"

namespace qv::ui {
namespace {

// Runs `act` on the modal box as soon as it is open.
template <class Box, class Act>
void WhenOpen(Act act) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, act] {
    if (auto* box = qobject_cast<Box*>(QApplication::activeModalWidget())) {
      poll->deleteLater();
      act(*box);
    }
  });
  poll->start(20);
}

TEST(QtPrompterTest, QuestionsAnswerByTheirButtonsWhileTimersKeepFiring) {
  forms::Form form("TTimerForm");
  forms::Timer timer(&form, "timer", 25, true);
  int ticks = 0;
  timer.OnTimer = [&](forms::Control&) { ++ticks; };
  Binder binder;
  binder.Make(timer);

  QtPrompter prompter;
  const std::tuple<Buttons, QMessageBox::StandardButton, Answer> cases[] = {
      {Buttons::OkCancel, QMessageBox::Cancel, Answer::Cancel},
      {Buttons::OkCancel, QMessageBox::Ok, Answer::Ok},
      {Buttons::YesNoCancel, QMessageBox::No, Answer::No},
      {Buttons::YesNo, QMessageBox::Yes, Answer::Yes},
  };
  for (const auto& [buttons, press, answer] : cases) {
    WhenOpen<QMessageBox>([press = press, &ticks](QMessageBox& box) {
      EXPECT_EQ(box.windowTitle(), "Caption");
      EXPECT_EQ(box.text(), "<b>Text</b>");  // shown as it stands, not as markup
      const int before = ticks;
      EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > before + 2; }, kPatienceMs));
      box.button(press)->click();
    });
    EXPECT_EQ(prompter.Ask("Caption", "<b>Text</b>", buttons, Icon::Question), answer);
  }

  // The notice box: one OK button.
  WhenOpen<QMessageBox>([](QMessageBox& box) {
    EXPECT_EQ(box.buttons().size(), 1);
    box.button(QMessageBox::Ok)->click();
  });
  prompter.ShowNotice("Notice", "Something happened");
  EXPECT_EQ(prompter.OpenNotices(), 0);
}

TEST(QtPrompterTest, FileDialogsTakeTitleFilterExtensionAndInitialName) {
  QtPrompter prompter;
  WhenOpen<QFileDialog>([](QFileDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Save Raw File");
    EXPECT_EQ(d.nameFilters(), QStringList({"Raw Files (*.raw)", "All Files (*.*)"}));
    EXPECT_EQ(d.defaultSuffix(), "raw");
    EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_FALSE(d.testOption(QFileDialog::DontConfirmOverwrite));
    d.reject();
  });
  EXPECT_EQ(prompter.SaveFile({"Save Raw File", "raw", "Raw Files|*.raw|All Files|*.*", "x.raw", true}),
            std::nullopt);

  // An open dialog takes a name that names no file; the opener tells.
  WhenOpen<QFileDialog>([](QFileDialog& d) {
    EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(d.fileMode(), QFileDialog::AnyFile);
    d.reject();
  });
  EXPECT_EQ(prompter.OpenFile({"Open Setup File", "lst", "Setup Files|*.lst", "", false}),
            std::nullopt);
}

// Whether `box` is the active window, holds the keyboard, stays on top and
// belongs to `above`, so that a window manager keeps it over that window.
void ExpectOnTopOf(QWidget& box, QWidget* above) {
  EXPECT_TRUE(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  ASSERT_NE(box.windowHandle(), nullptr);
  EXPECT_EQ(box.windowHandle()->transientParent(), above->windowHandle());
  EXPECT_EQ(QApplication::activeWindow(), &box);
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  EXPECT_EQ(QApplication::focusWidget()->window(), &box);
}

// A box raised while a dialog that stays on top is shown (the host-port
// dialog at a first start) comes above that dialog and takes the keyboard;
// a box raised while another is open comes above that one.
TEST(QtPrompterTest, BoxesComeAboveEveryWindowAndTakeTheKeyboard) {
  QWidget main;
  main.resize(400, 300);
  main.show();
  FormDialog onTop(&main, Qt::WindowStaysOnTopHint);
  onTop.resize(200, 100);
  onTop.show();
  main.activateWindow();  // the operator went back to the main window
  QTest::qWait(20);
  QtPrompter prompter;
  prompter.SetOwner(&main);

  bool asked = false;
  WhenOpen<QMessageBox>([&](QMessageBox& notice) {
    QTest::qWait(20);
    ExpectOnTopOf(notice, &onTop);
    // A question from a timer while the notice is open.
    QTimer::singleShot(0, [&] {
      WhenOpen<QMessageBox>([&](QMessageBox& question) {
        QTest::qWait(20);
        ExpectOnTopOf(question, &notice);
        question.button(QMessageBox::Yes)->click();
      });
      asked = prompter.Ask("Invalid Data Received", "Try another baud rate?", Buttons::YesNo,
                           Icon::Question) == Answer::Yes;
      notice.button(QMessageBox::Ok)->click();
    });
  });
  prompter.ShowNotice("No Data Has Been Detected", "Check the cable");
  EXPECT_TRUE(asked);

  WhenOpen<QFileDialog>([&](QFileDialog& d) {
    QTest::qWait(20);
    ExpectOnTopOf(d, &onTop);
    d.reject();
  });
  EXPECT_EQ(prompter.OpenFile({"Load Logger Setup", "lst", "", "", false}), std::nullopt);

  // With nothing on top, a box belongs to the main window.
  onTop.hide();
  WhenOpen<QMessageBox>([&](QMessageBox& box) {
    QTest::qWait(20);
    ExpectOnTopOf(box, &main);
    box.button(QMessageBox::Ok)->click();
  });
  prompter.ShowNotice("Caption", "Text");
}

}  // namespace
}  // namespace qv::ui
