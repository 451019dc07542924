// Wakes the host program as soon as the logger port has input, between its
// fast ticks, so that an upload block is acknowledged when it has arrived and
// not at the next tick. Listens only while the program can take the input at
// once; a wake-up it would turn away would otherwise come back at once, again
// and again.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace qv {
class HostProgram;
}

namespace qv::ui {

class InputWatcher : public QObject {
 public:
  InputWatcher(HostProgram& host, QObject* parent);
  ~InputWatcher() override;
  InputWatcher(const InputWatcher&) = delete;
  InputWatcher& operator=(const InputWatcher&) = delete;

  // The descriptor listened to now; -1 while not listening.
  int Watching() const;

 private:
  // Follows the logger port's descriptor and whether the program takes input now.
  void Sync();
  void Drop();

  HostProgram& host_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace qv::ui
