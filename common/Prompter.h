// Every modal box and file dialog of the program goes through this interface,
// so behaviour can be tested with a scripted prompter instead of windows.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace qv {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icon { None, Information, Exclamation, Question, Error };
enum class Answer { Ok, Cancel, Yes, No };
enum class Beep { Warning, Question };

struct FileDialogSpec {
  std::string title;
  std::string defaultExtension;  // without the dot; empty for none
  std::string filter;            // "Raw Files|*.raw|All Files|*.*"
  std::string initialName;
  bool overwritePrompt = false;
};

class Prompter {
 public:
  static constexpr int kMaxOpenNotices = 10;

  virtual ~Prompter() = default;

  // Timer work in progress. A box holds its caller until it is answered, so a
  // notice raised inside timer work waits until the outermost work has
  // returned; the work goes on at once and the box never holds it up.
  class TimerWork {
   public:
    explicit TimerWork(Prompter& prompter) : prompter_(prompter) { ++prompter_.timerWork_; }
    // The last work to end shows the waiting notices, one box at a time.
    ~TimerWork();
    TimerWork(const TimerWork&) = delete;
    TimerWork& operator=(const TimerWork&) = delete;

   private:
    Prompter& prompter_;
  };

  // The notice box: warning beep, then a modal box with one OK button; inside
  // timer work it is shown once the work has returned. While ten notices are
  // open or waiting a further one is dropped. `closed` runs when the box has
  // been closed, or at once when the notice was dropped.
  void ShowNotice(const std::string& caption, const std::string& text,
                  std::function<void()> closed = {});
  // Notices open or waiting to be shown.
  int OpenNotices() const { return openNotices_ + static_cast<int>(waiting_.size()); }
  // Notices that will not be shown any more: the program is ending.
  void DropWaitingNotices() { waiting_.clear(); }

  // A question box; the caller sounds any beep it wants first. Only asked
  // where no data path waits on the answer (an operator's action, the slow ticks).
  virtual Answer Ask(const std::string& caption, const std::string& text, Buttons buttons,
                     Icon icon) = 0;
  // A question whose default button is its most cautious answer (Cancel, or
  // No), for a warning where a hasty Enter must lose nothing.
  virtual Answer AskCautiously(const std::string& caption, const std::string& text, Buttons buttons,
                               Icon icon) {
    return Ask(caption, text, buttons, icon);
  }
  virtual void Sound(Beep beep) = 0;
  // The chosen path, or nothing when the operator cancelled.
  virtual std::optional<std::string> SaveFile(const FileDialogSpec& spec) = 0;
  virtual std::optional<std::string> OpenFile(const FileDialogSpec& spec) = 0;

 protected:
  // Shows one modal OK box and returns when it is closed.
  virtual void ShowMessage(const std::string& caption, const std::string& text) = 0;

 private:
  struct Notice {
    std::string caption;
    std::string text;
    std::function<void()> closed;
  };
  void Show(Notice notice);
  void ShowWaiting();

  int openNotices_ = 0;
  int timerWork_ = 0;
  bool showingWaiting_ = false;
  std::deque<Notice> waiting_;
};

}  // namespace qv
