#include "base/Log.h"

#include <cstdio>
#include <mutex>

namespace orv {
namespace {
std::mutex sinkMutex;
Log::Sink& sink() {
  static Log::Sink s;
  return s;
}
} // namespace

void Log::line(std::string_view tag, std::string_view message) {
  std::string text;
  text.reserve(tag.size() + message.size() + 3);
  text += '[';
  text += tag;
  text += "] ";
  text += message;
  std::lock_guard lock(sinkMutex);
  if (sink()) {
    sink()(text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void Log::setSink(Sink s) {
  std::lock_guard lock(sinkMutex);
  sink() = std::move(s);
}

} // namespace orv
