// How long a Qt test waits for what it expects: generous, so that a busy
// machine slows a test down but never fails it.
#pragma once

namespace qv {

inline constexpr int kPatienceMs = 30000;

}  // namespace qv
