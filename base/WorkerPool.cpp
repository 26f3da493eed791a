#include "base/WorkerPool.h"

namespace orv {

WorkerPool& WorkerPool::shared() {
  static WorkerPool* pool = new WorkerPool(4); // lives for the whole process
  return *pool;
}

} // namespace orv
