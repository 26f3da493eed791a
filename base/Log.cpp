#include "base/Log.h"

#include "base/LogRepeats.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace orv {
namespace {

std::mutex sinkMutex;
Log::Sink& sink() {
  static Log::Sink s;
  return s;
}

void write(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Lives to the very end, past every static's destruction, for lines logged then; the last count
// is written at exit.
LogRepeats& repeats() {
  static LogRepeats* shared = [] {
    auto* made = new LogRepeats;
    std::atexit([] {
      std::lock_guard lock(sinkMutex);
      if (auto count = repeats().flush())
        write(*count);
    });
    return made;
  }();
  return *shared;
}

} // namespace

void Log::line(std::string_view tag, std::string_view message) {
  std::string text;
  text.reserve(tag.size() + message.size() + 3);
  text += '[';
  text += tag;
  text += "] ";
  text += message;
  LogRepeats& counter = repeats(); // made outside the lock: its exit handler takes it
  std::lock_guard lock(sinkMutex);
  if (sink()) {
    sink()(text);
    return;
  }
  for (const std::string& out : counter.take(text, std::chrono::steady_clock::now()))
    write(out);
}

void Log::setSink(Sink s) {
  std::lock_guard lock(sinkMutex);
  sink() = std::move(s);
}

} // namespace orv
