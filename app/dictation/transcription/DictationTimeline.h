#pragma once

#include "app/dictation/transcription/TraceLog.h"
#include "base/Clock.h"
#include "base/Executor.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

// The timing stamps of one dictation take; writes the take's summary line to the trace log
// once, when the take is armed and pasted (or a second after arming when no paste comes).
class DictationTimeline : public std::enable_shared_from_this<DictationTimeline> {
public:
  enum class Stamp { keydown, socket, session, pcm, release, partial, final, paste };
  struct Armed {
    std::string path;
    int64_t ms = 0;
    int64_t audioSeconds = 0;
    int64_t bytes = 0;
    std::string race;
    std::string extra;
  };
  // Where the timeline takes its time, runs its delayed writes and writes its line.
  struct Environment {
    Clock& clock;
    Executor& background;
    TraceLog& log;
    static Environment standard();
  };

  static std::shared_ptr<DictationTimeline>
  create(Environment environment = Environment::standard());

  // The timeline of the take in progress.
  static std::shared_ptr<DictationTimeline> current();
  static void setCurrent(std::shared_ptr<DictationTimeline> timeline);

  void mark(Stamp stamp);
  void markKeyUp();
  void arm(Armed values);
  void markFormatPending();
  void setFormat(std::string value);
  void writeLineIfReady();

  static std::string_view stampName(Stamp stamp);
  // " keydown=0 release=812 ... keyup=12" from copies of the stamps.
  static std::string stampSummary(const std::map<Stamp, int64_t>& stamps,
                                  std::optional<int64_t> keyUp);

private:
  explicit DictationTimeline(Environment environment);
  int64_t elapsedMs() const;
  void scheduleWrite();

  Environment env_;
  TimePoint started_;
  std::mutex lock_;
  std::map<Stamp, int64_t> stamps_;
  std::optional<int64_t> keyUp_;
  std::optional<Armed> armed_;
  bool written_ = false;
  std::optional<std::string> format_;
  bool formatPending_ = false;
};

} // namespace orv
