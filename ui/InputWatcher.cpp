#include "ui/InputWatcher.h"

#include <QSocketNotifier>

#include "app/HostProgram.h"

namespace qv::ui {

InputWatcher::InputWatcher(HostProgram& host, QObject* parent) : QObject(parent), host_(host) {
  host_.onInputWatchChange = [this] { Sync(); };
  Sync();
}

InputWatcher::~InputWatcher() { host_.onInputWatchChange = {}; }

int InputWatcher::Watching() const {
  return notifier_ && notifier_->isEnabled() ? static_cast<int>(notifier_->socket()) : -1;
}

void InputWatcher::Sync() {
  const int fd = host_.LoggerInputDescriptor();
  if (notifier_ && notifier_->socket() != fd) Drop();
  if (fd < 0) return;
  if (!notifier_) {
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { host_.LoggerInputWaiting(); });
  }
  notifier_->setEnabled(host_.LoggerInputWatched());
}

// The descriptor may be closed already: the notifier lets go of it now, and
// goes once the event that may be delivering to it has returned.
void InputWatcher::Drop() {
  notifier_->setEnabled(false);
  notifier_->deleteLater();
  notifier_ = nullptr;
}

}  // namespace qv::ui
