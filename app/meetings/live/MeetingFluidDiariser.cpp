/*
 * Feeds one track's chunks to a replaceable session and passes on the turns its runs produce.
 * `lock_` guards only the session pointer: `append` and `finish` take a shared copy, work on it
 * unlocked, then check that `reset` hasn't replaced it before using the result.
 */
#include "app/meetings/live/MeetingFluidDiariser.h"

#include "base/Log.h"
#include "base/RawEnum.h"
#include "common/MeetingLiveError.h"
#include "platform/diarisation/MeetingFluidDiariserEngine.h"

namespace orv {

MeetingFluidDiariser::MeetingFluidDiariser(MeetingTrack track, SessionFactory makeSession,
                                           Turns onTurns)
    : track_(track), makeSession_(std::move(makeSession)), onTurns_(std::move(onTurns)),
      session_(makeSession_()) {}

// The factory keeps a reference to `engine`, which must outlive the diariser and its sessions.
std::unique_ptr<MeetingFluidDiariser>
MeetingFluidDiariser::onDevice(MeetingTrack track, Turns onTurns,
                               MeetingFluidDiariserEngine& engine) {
  return std::make_unique<MeetingFluidDiariser>(
      track,
      [track, &engine] {
        return std::make_shared<MeetingFluidDiariserSession>(
            track,
            [&engine](const std::vector<float>& samples) { return engine.diarise(samples); });
      },
      std::move(onTurns));
}

std::shared_ptr<MeetingFluidDiariserSession> MeetingFluidDiariser::session() const {
  std::lock_guard guard(lock_);
  return session_;
}

bool MeetingFluidDiariser::isCurrent(
    const std::shared_ptr<MeetingFluidDiariserSession>& session) const {
  std::lock_guard guard(lock_);
  return session_ == session;
}

void MeetingFluidDiariser::reset() {
  // Built before locking, so if the factory throws, the old session stays in place.
  auto fresh = makeSession_();
  std::lock_guard guard(lock_);
  session_ = std::move(fresh);
}

void MeetingFluidDiariser::append(const MeetingAudioChunk& chunk) {
  auto current = session();
  bool due = false;
  try {
    due = current->intake(chunk);
  } catch (const MeetingLiveError& error) {
    Log::line("Meeting", std::string(rawValue(track_)) + " diarisation: " + error.description());
    return;
  }
  if (!due)
    return;
  std::vector<MeetingSpeakerTurn> turns;
  current->acquire();
  try {
    turns = current->run(false);
  } catch (const MeetingLiveError& error) {
    // A live run that fails leaves its stretch unsettled for the next run or the final one.
    Log::line("Meeting", std::string(rawValue(track_)) + " diarisation: " + error.description());
  }
  current->release();
  // A `reset` during the run makes these turns stale, so they are dropped. The callback runs after
  // `release` and without `lock_`.
  if (!turns.empty() && isCurrent(current) && onTurns_)
    onTurns_(std::move(turns));
}

std::vector<MeetingSpeakerTurn> MeetingFluidDiariser::finish() {
  auto taken = session();
  taken->acquire();
  std::vector<MeetingSpeakerTurn> turns;
  try {
    turns = taken->run(true);
  } catch (...) {
    taken->release();
    // An error matters only while its session is current; after a `reset` the caller gets an empty
    // list instead.
    if (isCurrent(taken))
      throw;
    return {};
  }
  taken->release();
  if (!isCurrent(taken))
    return {};
  return turns;
}

} // namespace orv
