#pragma once

namespace orv {

// True on the thread that runs the main executor's work (the thread that installed an executor
// with MainExecutor::install, else the default main queue's own thread), so that main-queue work
// may be done at once there instead of being queued.
bool isMainExecutorThread();

} // namespace orv
