#include "common/Prompter.h"

#include <utility>

namespace qv {

Prompter::TimerWork::~TimerWork() {
  if (--prompter_.timerWork_ == 0) prompter_.ShowWaiting();
}

void Prompter::ShowNotice(const std::string& caption, const std::string& text,
                          std::function<void()> closed) {
  if (OpenNotices() >= kMaxOpenNotices) {
    if (closed) closed();
    return;
  }
  Notice notice{caption, text, std::move(closed)};
  if (timerWork_ > 0) {
    waiting_.push_back(std::move(notice));
    return;
  }
  Show(std::move(notice));
}

void Prompter::Show(Notice notice) {
  Sound(Beep::Warning);
  ++openNotices_;
  {
    // Keeps the count right even if the box's nested loop unwinds by exception.
    struct Guard {
      int& n;
      ~Guard() { --n; }
    } guard{openNotices_};
    ShowMessage(notice.caption, notice.text);
  }
  if (notice.closed) notice.closed();
}

// Boxes raised by work inside an open box join the queue; the loop that is
// already showing takes them in turn, so only one waiting box is open at a time.
void Prompter::ShowWaiting() {
  if (showingWaiting_) return;
  showingWaiting_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{showingWaiting_};
  while (!waiting_.empty()) {
    Notice next = std::move(waiting_.front());
    waiting_.pop_front();
    Show(std::move(next));
  }
}

}  // namespace qv
