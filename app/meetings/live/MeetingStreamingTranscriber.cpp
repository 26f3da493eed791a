/*
 * Takes one track's session from start to finish, with calls allowed from different threads. lock_
 * guards the pointers, futures and closed_, while the session's own start, append and finish run
 * outside it, so a slow one does not hold up the others. start makes the session and publishes a
 * future; finish sets closed_ and launches a single task that waits for that future, finishes the
 * session and ends the updates.
 */
#include "app/meetings/live/MeetingStreamingTranscriber.h"

#include "app/meetings/live/MeetingStreamingTranscriberEngine.h"

namespace orv {

MeetingStreamingTranscriber::MeetingStreamingTranscriber(MeetingTrack track,
                                                         std::vector<std::string> context,
                                                         SessionFactory makeSession)
    : track_(track), makeSession_(std::move(makeSession)),
      updates_(std::make_shared<MeetingTranscriptUpdateStream>()),
      status_(std::make_shared<MeetingStreamingTranscriberStatus>()), context_(std::move(context)) {
}

std::unique_ptr<MeetingStreamingTranscriber>
MeetingStreamingTranscriber::onDevice(MeetingTrack track, std::vector<std::string> context,
                                      SpeechAnalyzer& analyzer, const SpeechLocale& locale) {
  return std::make_unique<MeetingStreamingTranscriber>(
      track, std::move(context),
      [&analyzer, locale](MeetingTrack track, std::vector<std::string> context,
                          std::shared_ptr<MeetingTranscriptUpdateStream> updates,
                          std::shared_ptr<MeetingStreamingTranscriberStatus> status) {
        return std::make_unique<MeetingStreamingTranscriberEngine>(
            track, locale, std::move(context), std::move(updates), std::move(status), analyzer);
      });
}

MeetingStreamingTranscriber::~MeetingStreamingTranscriber() {
  std::optional<std::shared_future<void>> finishing;
  {
    std::lock_guard guard(lock_);
    finishing = finishTask_;
  }
  if (finishing)
    finishing->wait(); // the finishing task uses the session
  // Ends the stream even if finish was never called.
  updates_->finish();
}

void MeetingStreamingTranscriber::start() {
  std::shared_ptr<MeetingStreamingTranscriberSession> session;
  std::promise<void> started;
  {
    std::lock_guard guard(lock_);
    if (closed_ || session_)
      return; // a late start after finishing, or a second start
    // The session and its start future are set under one lock, so finish sees both or neither.
    session_ = makeSession_(track_, context_, updates_, status_);
    session = session_;
    startTask_ = started.get_future().share();
  }
  try {
    session->start();
  } catch (const MeetingLiveError& error) {
    status_->record(error, track_);
  }
  // Fulfilled after a recorded failure too, as the finishing task waits for it.
  started.set_value();
}

void MeetingStreamingTranscriber::append(const MeetingAudioChunk& chunk) {
  std::shared_ptr<MeetingStreamingTranscriberSession> session;
  {
    std::lock_guard guard(lock_);
    if (closed_ || !session_)
      return;
    session = session_;
  }
  session->append(chunk);
}

void MeetingStreamingTranscriber::finish() {
  std::shared_future<void> task;
  {
    std::lock_guard guard(lock_);
    // Later callers find the task and wait on the same future. Without an earlier start, the
    // session and start future copied here are empty and the task just ends the updates.
    if (!finishTask_) {
      closed_ = true;
      auto startTask = startTask_;
      auto session = session_;
      auto updates = updates_;
      finishTask_ = std::async(std::launch::async, [startTask, session, updates] {
                      if (startTask)
                        startTask->wait(); // a failed start does not stop the finish
                      if (session)
                        session->finish();
                      updates->finish();
                    }).share();
    }
    task = *finishTask_;
  }
  task.wait();
}

} // namespace orv
