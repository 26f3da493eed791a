/*
 * Collects millisecond stamps for one dictation take and turns them into a single trace line.
 * Stamps, the key-up time and the format may arrive in varying order, while arm supplies the
 * take's figures. A paste, the format's arrival or a delayed task then tries to write, and
 * writeLineIfReady lets one attempt through. Each timeline's fields are guarded by its own lock_;
 * a separate mutex guards the process-wide slot for the current timeline, which is emptied once
 * that timeline's line is written.
 */
#include "app/dictation/transcription/DictationTimeline.h"

#include "base/WorkerPool.h"

#include <algorithm>

namespace orv {
namespace {

std::mutex currentMutex;
std::shared_ptr<DictationTimeline>& currentSlot() {
  static std::shared_ptr<DictationTimeline> slot;
  return slot;
}

// The summary prints stamps in this order, not in the order they were taken. A stamp missing from
// this array would be recorded but never printed.
constexpr DictationTimeline::Stamp allStamps[] = {
    DictationTimeline::Stamp::keydown, DictationTimeline::Stamp::socket,
    DictationTimeline::Stamp::session, DictationTimeline::Stamp::pcm,
    DictationTimeline::Stamp::release, DictationTimeline::Stamp::partial,
    DictationTimeline::Stamp::final,   DictationTimeline::Stamp::paste};

} // namespace

DictationTimeline::Environment DictationTimeline::Environment::standard() {
  return {Clock::system(), WorkerPool::shared(), TraceLog::shared()};
}

DictationTimeline::DictationTimeline(Environment environment)
    : env_(environment), started_(environment.clock.now()) {}

std::shared_ptr<DictationTimeline> DictationTimeline::create(Environment environment) {
  return std::shared_ptr<DictationTimeline>(new DictationTimeline(environment));
}

// The caller gets its own reference, so the timeline stays alive even if the slot is emptied or
// replaced meanwhile.
std::shared_ptr<DictationTimeline> DictationTimeline::current() {
  std::lock_guard guard(currentMutex);
  return currentSlot();
}

void DictationTimeline::setCurrent(std::shared_ptr<DictationTimeline> timeline) {
  std::lock_guard guard(currentMutex);
  currentSlot() = std::move(timeline);
}

int64_t DictationTimeline::elapsedMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(env_.clock.now() - started_).count();
}

std::string_view DictationTimeline::stampName(Stamp stamp) {
  switch (stamp) {
  case Stamp::keydown:
    return "keydown";
  case Stamp::socket:
    return "socket";
  case Stamp::session:
    return "session";
  case Stamp::pcm:
    return "pcm";
  case Stamp::release:
    return "release";
  case Stamp::partial:
    return "partial";
  case Stamp::final:
    return "final";
  case Stamp::paste:
    return "paste";
  }
  return "";
}

void DictationTimeline::mark(Stamp stamp) {
  bool write;
  {
    std::lock_guard guard(lock_);
    // The first time wins: marking a stamp again leaves its earlier value in place.
    stamps_.try_emplace(stamp, elapsedMs());
    // The decision is taken under the lock but acted on after it, because writeLineIfReady takes
    // the same non-recursive mutex.
    write = stamp == Stamp::paste && armed_ && !written_;
  }
  if (write)
    writeLineIfReady();
}

void DictationTimeline::markKeyUp() {
  std::lock_guard guard(lock_);
  if (!keyUp_)
    keyUp_ = elapsedMs();
}

void DictationTimeline::arm(Armed values) {
  bool pasted;
  {
    std::lock_guard guard(lock_);
    armed_ = std::move(values);
    // The paste may come before arm. Then nothing is left to wait for and the line is tried at
    // once; otherwise the delayed write covers a take that is never pasted.
    pasted = stamps_.count(Stamp::paste) > 0;
  }
  if (pasted)
    writeLineIfReady();
  else
    scheduleWrite();
}

void DictationTimeline::markFormatPending() {
  std::lock_guard guard(lock_);
  // While this is set every write attempt returns early, so the line waits for setFormat.
  formatPending_ = true;
}

void DictationTimeline::setFormat(std::string value) {
  bool later;
  {
    std::lock_guard guard(lock_);
    if (!format_)
      format_ = std::move(value);
    formatPending_ = false;
    // Armed but not pasted gives the paste another second. In the other cases the attempt is made
    // now, and does nothing if the take is not armed yet.
    later = armed_ && !written_ && stamps_.count(Stamp::paste) == 0;
  }
  if (later)
    scheduleWrite();
  else
    writeLineIfReady();
}

// One second later, if the timeline still exists then.
void DictationTimeline::scheduleWrite() {
  // A weak reference keeps the queued task from extending the timeline's life.
  std::weak_ptr<DictationTimeline> weak = weak_from_this();
  env_.background.postAfter(seconds(1.0), [weak] {
    if (auto self = weak.lock())
      self->writeLineIfReady();
  });
}

std::string DictationTimeline::stampSummary(const std::map<Stamp, int64_t>& stamps,
                                            std::optional<int64_t> keyUp) {
  std::string out;
  for (Stamp s : allStamps)
    if (auto it = stamps.find(s); it != stamps.end())
      out += " " + std::string(stampName(s)) + "=" + std::to_string(it->second);
  // The time from key-up to the release stamp, never below zero: release at 812 and key-up at 800
  // give keyup=12. It is left out unless both are known.
  if (auto release = stamps.find(Stamp::release); keyUp && release != stamps.end())
    out += " keyup=" + std::to_string(std::max<int64_t>(0, release->second - *keyUp));
  return out;
}

void DictationTimeline::writeLineIfReady() {
  Armed armed;
  std::map<Stamp, int64_t> stamps;
  std::optional<int64_t> keyUp;
  std::optional<std::string> format;
  {
    std::lock_guard guard(lock_);
    if (written_ || formatPending_ || !armed_)
      return;
    // Claimed in the same locked step as the check, so a paste and a delayed write racing each
    // other give one line. The copies let the log be written without holding the lock.
    written_ = true;
    armed = *armed_;
    stamps = stamps_;
    keyUp = keyUp_;
    format = format_;
  }
  std::string race = "race=" + armed.race;
  if (!armed.extra.empty())
    race += " " + armed.extra;
  if (format)
    race += " format=" + *format;
  race += stampSummary(stamps, keyUp);
  env_.log.append(env_.log.timestamp() + " transcribe path=" + armed.path + " took=" +
                  std::to_string(armed.ms) + "ms audio=" + std::to_string(armed.audioSeconds) +
                  "s bytes=" + std::to_string(armed.bytes) + " " + race + "\n");
  // Released outside the lock and last: it may be the final owner of this timeline.
  std::shared_ptr<DictationTimeline> released;
  {
    std::lock_guard guard(currentMutex);
    // The slot may already hold a newer take's timeline, which must stay.
    if (currentSlot().get() == this)
      released = std::move(currentSlot());
  }
}

} // namespace orv
