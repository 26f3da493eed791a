#pragma once

#include "base/Executor.h"
#include "base/ScopedCancellable.h"

#include <functional>

namespace orv {

// The open chat's read mark: the task keyed on `sent` that marks the just-sent message read
// 1.3 s after sending. Each start() cancels the task before it and sets `read` false; a
// cancelled or destroyed mark never turns read. Runs on the executor it is given (the main
// one, or a test's manual clock).
class WhatsAppReadMark {
public:
  static constexpr double delaySeconds = 1.3;

  WhatsAppReadMark(Executor& main, std::function<void()> onChange);
  WhatsAppReadMark(const WhatsAppReadMark&) = delete;
  WhatsAppReadMark& operator=(const WhatsAppReadMark&) = delete;

  void start(bool sent);
  void cancel();
  bool read() const { return read_; }

private:
  void set(bool read);

  Executor& main_;
  std::function<void()> onChange_;
  ScopedCancellable pending_;
  bool read_ = false;
};

} // namespace orv
