#include "base/ParkedExecutor.h"

namespace orv {

void ParkedExecutor::post(Task task) {
  new Task(std::move(task)); // kept for the rest of the process, never run nor freed
}

Cancellable ParkedExecutor::postAfter(Duration, Task task) {
  post(std::move(task));
  return {};
}

} // namespace orv
