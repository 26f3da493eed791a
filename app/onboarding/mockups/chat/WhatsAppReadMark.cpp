#include "app/onboarding/mockups/chat/WhatsAppReadMark.h"

namespace orv {

WhatsAppReadMark::WhatsAppReadMark(Executor& main, std::function<void()> onChange)
    : main_(main), onChange_(std::move(onChange)) {}

void WhatsAppReadMark::start(bool sent) {
  cancel();
  set(false);
  if (!sent)
    return;
  // The handle is checked again inside: a task already handed to the queue when it was
  // cancelled changes nothing.
  const Cancellable handle;
  pending_ = handle;
  main_.postAfter(seconds(delaySeconds), [this, handle] {
    if (!handle.isCancelled())
      set(true);
  });
}

void WhatsAppReadMark::cancel() {
  pending_.cancel();
}

void WhatsAppReadMark::set(bool read) {
  if (read_ == read)
    return;
  read_ = read;
  if (onChange_)
    onChange_();
}

} // namespace orv
