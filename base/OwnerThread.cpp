/*
 * Writes the fault to the log before looking at ORV_TEST_MODE; with any value but "1" it returns
 * and the offending call goes on.
 */
#include "base/OwnerThread.h"

#include "base/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace orv {

void OwnerThread::report(const char* what) {
  const std::string line = std::string(what) + " ran off the thread that owns it";
  Log::line("Threads", line);
  const char* testMode = std::getenv("ORV_TEST_MODE");
  if (testMode && std::strcmp(testMode, "1") == 0) {
    std::fprintf(stderr, "[Threads] %s\n", line.c_str());
    std::fflush(stderr);
    std::abort();
  }
}

} // namespace orv
