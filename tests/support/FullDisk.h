// A disk that fills up, without root: while one of these lives, no file this
// process writes may grow past a cap (RLIMIT_FSIZE), so a write that would is
// cut short with EFBIG exactly where a full disk would cut it. Lift() gives
// the space back, as an operator who freed some would; the old limit returns
// when it goes.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <stdexcept>

namespace qv::testing {

class FullDisk {
 public:
  explicit FullDisk(std::uint64_t capBytes) {
    if (getrlimit(RLIMIT_FSIZE, &old_) != 0) throw std::runtime_error("getrlimit failed");
    // The signal a write past the cap raises would end the test; the failed write is what we want.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    SetCap(capBytes);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  // A file may grow to this many bytes from now on.
  void SetCap(std::uint64_t capBytes) {
    rlimit cap = old_;
    cap.rlim_cur = static_cast<rlim_t>(capBytes);
    if (old_.rlim_max != RLIM_INFINITY && cap.rlim_cur > old_.rlim_max) cap.rlim_cur = old_.rlim_max;
    if (setrlimit(RLIMIT_FSIZE, &cap) != 0) throw std::runtime_error("setrlimit failed");
  }
  // Space comes back: files grow as before.
  void Lift() { setrlimit(RLIMIT_FSIZE, &old_); }

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = SIG_DFL;
};

}  // namespace qv::testing
