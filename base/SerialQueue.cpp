#include "base/SerialQueue.h"

#include <future>

namespace orv {

void SerialQueue::sync() {
  std::promise<void> done;
  post([&done] { done.set_value(); });
  done.get_future().wait();
}

} // namespace orv
