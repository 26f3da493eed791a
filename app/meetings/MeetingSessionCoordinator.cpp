/*
 * Runs a live meeting from preparation through recording to the final drain. Each captured track
 * has a pipeline: audio chunks fan out through the ingress to a transcriber and a diariser on
 * their own threads, and their results are posted to the main executor, which alone changes the
 * session's state. From there results go to the model and into saved snapshots, and are analysed
 * either on the device or through the scheduler. Stopping follows a strict order, so that each
 * stage has received its last input before it is finished.
 */
#include "app/meetings/MeetingSessionCoordinator.h"

#include "app/meetings/FoundationMeetingAnalyst.h"
#include "app/meetings/live/MeetingAudioFeed.h"
#include "base/Log.h"
#include "base/SerialQueue.h"
#include "common/MeetingLiveError.h"

#include <algorithm>
#include <mutex>

namespace orv {

namespace {

constexpr MeetingTrack capturedTracks[] = {MeetingTrack::microphone, MeetingTrack::system};

const char* trackLabel(MeetingTrack track) {
  return track == MeetingTrack::microphone ? "microphone" : "system";
}

// One piece of a pipeline's background work on its own thread; the main executor learns of
// its end after everything it posted before.
struct PipelineTask {
  explicit PipelineTask(const std::string& label) : queue(std::make_unique<SerialQueue>(label)) {}

  // Main executor only.
  void whenEnded(std::function<void()> then) {
    if (ended)
      then();
    else
      waiters.push_back(std::move(then));
  }
  // The flag is set and the list moved out before any callback runs: one that calls whenEnded()
  // again is run at once and cannot alter the list being walked.
  void end() {
    ended = true;
    auto pending = std::move(waiters);
    for (auto& then : pending)
      then();
  }
  // Runs `work` on the task's thread; `onMain` runs on `main` afterwards while the task exists.
  static void run(const std::shared_ptr<PipelineTask>& task, Executor& main,
                  std::function<void()> work, std::function<void(PipelineTask&)> onMain) {
    // The continuation moves on to the main executor, so nothing it holds is released here.
    task->queue->post([&main, life = WeakOwner<PipelineTask>(std::weak_ptr(task)),
                       work = std::move(work), onMain = std::move(onMain)]() mutable {
      work();
      life.post(main, std::move(onMain));
    });
  }

  std::unique_ptr<SerialQueue> queue;
  bool ended = false;
  std::vector<std::function<void()>> waiters;
};

} // namespace

// The work of one track on three threads: one feeds the transcriber, one the diariser, and one
// waits for transcript updates. That last wait blocks, so it cannot share a thread with the audio
// it depends on.
struct MeetingSessionCoordinator::Pipeline {
  MeetingTrack track = MeetingTrack::microphone;
  std::shared_ptr<MeetingStreamingTranscribing> transcriber;
  std::shared_ptr<MeetingDiarising> diariser;
  std::shared_ptr<PipelineTask> appendTask;
  std::shared_ptr<PipelineTask> diariseTask;
  std::shared_ptr<PipelineTask> updateTask;

  // A session dropped without stop(): the transcriber is finished so its update reader ends.
  ~Pipeline() {
    // After a full stop the update task has ended and finish() is not called again. This body runs
    // before the members are destroyed, so the reader is released while its queue still exists.
    if (updateTask && !updateTask->ended)
      transcriber->finish();
  }
};

// Fans each track's chunks out to that track's consumers, each on its own thread. From the
// feed's delivery queue and the main executor alike.
class MeetingSessionCoordinator::Ingress {
public:
  struct Consumer {
    std::shared_ptr<PipelineTask> task;
    std::function<void(const MeetingAudioChunk&)> take;
    std::function<void()> finished; // on the consumer's thread, after its last chunk
  };

  ~Ingress() { finishAll(); }

  void add(MeetingTrack track, Consumer consumer) {
    std::lock_guard guard(lock_);
    continuations_[track].push_back(std::move(consumer));
  }
  // A chunk for a track without consumers is dropped. Each consumer's closure gets its own copy,
  // since the caller's chunk need not outlive this call.
  void yield(const MeetingAudioChunk& chunk) {
    std::lock_guard guard(lock_);
    auto found = continuations_.find(chunk.track);
    if (found == continuations_.end())
      return;
    // Posting happens under the lock, so no chunk can slip in behind the closing call that
    // finishAll() posts to the same queue.
    for (const auto& consumer : found->second)
      consumer.task->queue->post([take = consumer.take, chunk] { take(chunk); });
  }
  void finishAll() {
    // Declared outside the locked block, so that the consumers, and whatever their closures own,
    // are released after the lock is.
    std::map<MeetingTrack, std::vector<Consumer>> taken;
    {
      std::lock_guard guard(lock_);
      // Emptying the shared map makes later yields find no consumer and a second finishAll(), as
      // from the destructor after a stop, post nothing.
      taken.swap(continuations_);
      // Each closing call lands behind the chunks already queued for that consumer, so it marks
      // the true end of its audio.
      for (auto& [track, consumers] : taken)
        for (auto& consumer : consumers)
          consumer.task->queue->post(consumer.finished);
    }
  }

private:
  std::mutex lock_;
  std::map<MeetingTrack, std::vector<Consumer>> continuations_;
};

MeetingSessionCoordinator::MeetingSessionCoordinator(Private,
                                                     std::shared_ptr<MeetingLiveModel> model,
                                                     MeetingSessionDependencies deps)
    : model(std::move(model)), deps(std::move(deps)), ingress_(std::make_shared<Ingress>()),
      background_(std::make_unique<SerialQueue>("orvindle.meeting.session")) {}

// Cancels the outstanding timers and lookups, then cuts off the audio, and only then drops the
// pipelines, whose destructors finish transcribers that are still running.
MeetingSessionCoordinator::~MeetingSessionCoordinator() {
  if (saveTask_)
    saveTask_->cancel();
  if (onDeviceTask_)
    onDeviceTask_->cancel();
  if (calendarTask_)
    calendarTask_->cancel();
  if (speakerTask_)
    speakerTask_->cancel();
  if (jobPoll_)
    jobPoll_->cancel();
  ingress_->finishAll();
  // The feed may outlive the session: it stops handing chunks to this one.
  if (auto feed = feed_.lock(); feed && feed->generation() == feedGeneration_)
    feed->setHandler({});
  pipelines_.clear();
}

std::shared_ptr<MeetingSessionCoordinator>
MeetingSessionCoordinator::start(std::shared_ptr<MeetingLiveModel> model,
                                 MeetingSessionDependencies deps,
                                 std::shared_ptr<MeetingAudioFeed> feed) {
  auto session =
      std::make_shared<MeetingSessionCoordinator>(Private{}, std::move(model), std::move(deps));
  // A second step after construction, because the callbacks bound in prepare() refer to a session
  // that is already owned by its shared pointer.
  session->prepare(std::move(feed));
  return session;
}

// Works on its own copy of the dependencies and adds the analyst only when no reason against it is
// given. Either way `done` gets the result on the main executor.
void MeetingSessionCoordinator::offerOnDeviceAnalyst(
    MeetingSessionDependencies deps, std::shared_ptr<FoundationMeetingAnalyst> analyst,
    std::function<void(MeetingSessionDependencies)> done) {
  analyst->unavailableReason([deps, analyst, done](std::optional<std::string> reason) mutable {
    if (reason) {
      Log::line("Meeting", "The on-device analysis is not used: " + *reason);
    } else {
      Log::line("Meeting", "The meeting is analysed on this device");
      deps.onDevice = analyst;
    }
    // Taken out first, because the dependencies are moved into the closure that is posted to this
    // executor.
    Executor* main = deps.sleep;
    main->post([deps = std::move(deps), done] { done(deps); });
  });
}

void MeetingSessionCoordinator::prepare(std::shared_ptr<MeetingAudioFeed> feed) {
  setPhase(MeetingSessionPhase::preparing);
  model->onRenameSpeaker.set(
      owner().bind([](MeetingSessionCoordinator& self, const std::string& speakerID,
                      const std::string& name) { self.renameSpeaker(speakerID, name); }));
  installReviewHandlers();
  // Read now, before any segment is final: the first batch waits for 20 s of speech and no
  // early final segment is left unsent.
  if (usesScheduler())
    scheduler();
  prepareSpeakers();
  startPipelines(std::move(feed));
}

// Gathers three inputs for naming speakers: calendar attendees, roster names and the owner's
// voice. They may arrive in any order; each sets its own flag, and the last one in creates the
// resolver. An input that is not configured counts as arrived.
void MeetingSessionCoordinator::prepareSpeakers() {
  // The calendar and roster callbacks both hold a copy of this one token, so a single cancel
  // silences both.
  Cancellable calendarTask;
  calendarTask_ = calendarTask;
  if (!deps.calendar) {
    calendarDone_ = true;
  } else {
    within<std::optional<MeetingCalendarContext>>(
        calendarLimitSeconds,
        [calendar = deps.calendar](auto done) {
          calendar->currentContext(std::move(done));
          return Cancellable();
        },
        owner().bind([calendarTask](MeetingSessionCoordinator& self,
                                    std::optional<std::optional<MeetingCalendarContext>> context) {
          // The flag is left unset on purpose of the check in makeResolverWhenReady(): no resolver
          // is created by an answer that arrives after cancellation.
          if (calendarTask.isCancelled())
            return;
          // The outer optional is empty when no answer came through, the inner one when there is
          // no current meeting. Both still count as arrived, so a silent calendar cannot hold the
          // resolver back.
          if (context && *context) {
            self.model->calendar.set(**context);
            self.scheduleSave();
          }
          self.calendarDone_ = true;
          self.makeResolverWhenReady();
        }));
  }
  if (!deps.roster) {
    rosterDone_ = true;
  } else {
    Executor* main = deps.sleep;
    within<std::vector<std::string>>(
        calendarLimitSeconds,
        [roster = deps.roster, main](auto done) {
          roster([main, done](std::vector<std::string> names) {
            // The roster may answer on another thread, so its names go to the main executor before
            // `done` sees them.
            main->post([done, names = std::move(names)] {
              done(Outcome<std::vector<std::string>>::success(names));
            });
          });
          return Cancellable();
        },
        owner().bind([calendarTask](MeetingSessionCoordinator& self,
                                    std::optional<std::vector<std::string>> names) {
          if (calendarTask.isCancelled())
            return;
          if (names)
            self.rosterNames_ = std::move(*names);
          self.rosterDone_ = true;
          self.makeResolverWhenReady();
        }));
  }
  Cancellable speakerTask;
  speakerTask_ = speakerTask;
  if (!deps.ownerProfile) {
    embeddingDone_ = true;
    // No callback will follow for the voice, so the check is made here. It also covers the case
    // where none of the three is configured, as the branches above set their flags without
    // checking.
    makeResolverWhenReady();
    return;
  }
  auto loaded = owner().bindOn(
      *deps.sleep, [speakerTask](MeetingSessionCoordinator& self, const auto& embedding) {
        if (speakerTask.isCancelled())
          return;
        self.ownerEmbedding_ = embedding;
        self.embeddingDone_ = true;
        self.makeResolverWhenReady();
      });
  // Loaded off the main executor, since it reads a file and the secret store; `loaded` brings the
  // result back to the main executor.
  background_->post([loaded, profile = deps.ownerProfile] { loaded(profile->loadEmbedding()); });
}

void MeetingSessionCoordinator::makeResolverWhenReady() {
  // The first condition makes this a one-time step: later calls leave the existing resolver, and
  // the names applied to it, alone.
  if (resolver_ || !calendarDone_ || !rosterDone_ || !embeddingDone_)
    return;
  std::vector<MeetingAttendee> attendees;
  if (const auto& calendar = model->calendar.get())
    attendees = calendar->attendees;
  resolver_.emplace(ownerEmbedding_, std::move(attendees), rosterNames_);
  // Names the user gave before the resolver existed are replayed, so an early rename is not lost.
  for (const auto& [speakerID, name] : manualNames_)
    resolver_->applyManualName(speakerID, name);
  publishSpeakers();
}

void MeetingSessionCoordinator::renameSpeaker(const std::string& speakerID,
                                              const std::string& name) {
  // Recorded even when there is no resolver yet; makeResolverWhenReady() applies it later. The
  // last name given for an ID wins.
  manualNames_[speakerID] = name;
  if (resolver_)
    resolver_->applyManualName(speakerID, name);
  publishSpeakers();
  scheduleSave();
}

// Builds a pipeline for each track that has both a transcriber and a diariser; a track lacking
// either is left out.
void MeetingSessionCoordinator::startPipelines(std::shared_ptr<MeetingAudioFeed> feed) {
  std::vector<std::shared_ptr<Pipeline>> made;
  Executor* main = deps.sleep;
  for (MeetingTrack track : capturedTracks) {
    auto transcriber = deps.makeTranscriber ? deps.makeTranscriber(track) : nullptr;
    auto diariser =
        deps.makeDiariser
            ? deps.makeDiariser(track, owner().bindOn(*main,
                                                      [](MeetingSessionCoordinator& self,
                                                         std::vector<MeetingSpeakerTurn> turns) {
                                                        self.ingest(turns);
                                                      }))
            : nullptr;
    if (!transcriber || !diariser)
      continue;
    auto pipeline = std::make_shared<Pipeline>();
    pipeline->track = track;
    pipeline->transcriber = std::move(transcriber);
    pipeline->diariser = std::move(diariser);
    const std::string name = std::string("orvindle.meeting.") + trackLabel(track);
    pipeline->appendTask = std::make_shared<PipelineTask>(name + ".append");
    pipeline->diariseTask = std::make_shared<PipelineTask>(name + ".diarise");
    pipeline->updateTask = std::make_shared<PipelineTask>(name + ".update");
    made.push_back(std::move(pipeline));
  }
  // Recording still begins without pipelines. This has to be handled apart, because the countdown
  // below would have no task to run it.
  if (made.empty()) {
    beginRecording({}, std::move(feed));
    return;
  }
  // Each transcriber starts on its own append thread; recording begins once all have.
  auto remaining = std::make_shared<size_t>(made.size());
  // The continuations hold the whole list, which keeps the pipelines alive until beginRecording()
  // stores them in the session.
  for (const auto& pipeline : made)
    PipelineTask::run(
        pipeline->appendTask, *main,
        [transcriber = pipeline->transcriber] { transcriber->start(); },
        [begin = std::function<void()>(owner().bind(
             [made, feed](MeetingSessionCoordinator& self) { self.beginRecording(made, feed); })),
         remaining](PipelineTask&) {
          if (--*remaining == 0)
            begin();
        });
}

void MeetingSessionCoordinator::beginRecording(std::vector<std::shared_ptr<Pipeline>> pipelines,
                                               std::shared_ptr<MeetingAudioFeed> feed) {
  const auto life = owner();
  Executor& main = *deps.sleep;
  for (const auto& pipeline : pipelines) {
    pipelines_[pipeline->track] = pipeline;
    // Indexing creates an empty reconciler for the track before its first update.
    reconcilers_[pipeline->track];
    // Makes a closure to be run last on a task's own thread. It posts the end to the main
    // executor, behind the results that thread posted earlier, so whoever waits for the end has
    // already seen them.
    auto ended = [&main](const std::shared_ptr<PipelineTask>& task) {
      return [&main, life = WeakOwner<PipelineTask>(std::weak_ptr(task))] {
        life.post(main, [](PipelineTask& task) { task.end(); });
      };
    };
    // The closures capture the transcriber or diariser and not the pipeline, so queued audio does
    // not keep a dropped pipeline from being destroyed.
    ingress_->add(pipeline->track,
                  {pipeline->appendTask,
                   [transcriber = pipeline->transcriber](const MeetingAudioChunk& chunk) {
                     transcriber->append(chunk);
                   },
                   ended(pipeline->appendTask)});
    ingress_->add(pipeline->track,
                  {pipeline->diariseTask,
                   [diariser = pipeline->diariser](const MeetingAudioChunk& chunk) {
                     diariser->append(chunk);
                   },
                   ended(pipeline->diariseTask)});
    auto updates = pipeline->transcriber->updates();
    pipeline->updateTask->queue->post(
        [&main, life, updates, track = pipeline->track, end = ended(pipeline->updateTask)] {
          // Holds the update thread until the transcriber's updates run out, which is what
          // finishing the transcriber brings about. Each update is folded in on the main executor,
          // in the order received.
          while (auto update = updates->next())
            life.post(main, [track, update = std::move(*update)](MeetingSessionCoordinator& self) {
              self.takeUpdate(track, update);
            });
          end();
        });
  }
  if (feed) {
    feed_ = feed;
    feed->setHandler([ingress = ingress_, life, &main](const MeetingAudioChunk& chunk) {
      ingress->yield(chunk);
      // A rate of zero would make the division below meaningless; such a chunk is passed on but
      // does not move the clock.
      if (chunk.sampleRate > 0) {
        const auto endSample = chunk.startSample + int64_t(chunk.samples.size());
        // The time at which the chunk ends: start sample 16000 plus 1600 samples at 16000 Hz is
        // 17600 samples, or 1100 ms.
        const auto endMs = int64_t(double(endSample) * 1000.0 / chunk.sampleRate);
        life.post(main, [endMs](MeetingSessionCoordinator& self) { self.noteAudioEnd(endMs); });
      }
    });
    // Read after setHandler(), so that it is the generation that belongs to this session's
    // handler.
    feedGeneration_ = feed->generation();
  }
  setPhase(MeetingSessionPhase::recording);
  if (deps.onDevice)
    startOnDeviceTask();
  // A stop asked for during preparation was only noted, since there was nothing to drain yet. It
  // is carried out now that the phase is recording.
  if (stopRequested_)
    stop();
}

void MeetingSessionCoordinator::noteAudioEnd(int64_t endMs) {
  // Tracks deliver independently, so a chunk may end earlier than one already seen: after 5200, a
  // 5100 leaves the value at 5200.
  latestAudioMs_ = std::max(latestAudioMs_, endMs);
}

void MeetingSessionCoordinator::takeUpdate(MeetingTrack track,
                                           const MeetingTranscriptUpdate& update) {
  reconcilers_[track].fold(update);
  rebuildSegments();
}

// Arms a single poll with a fresh token. Polling goes on only because each round arms the next, so
// one cancelled token ends the chain.
void MeetingSessionCoordinator::startOnDeviceTask() {
  Cancellable task;
  onDeviceTask_ = task;
  owner().postAfter(*deps.sleep, seconds(onDevicePollSeconds),
                    [task](MeetingSessionCoordinator& self) {
                      if (!task.isCancelled())
                        self.pollOnDevice();
                    });
}

void MeetingSessionCoordinator::pollOnDevice() {
  // This must come before the token is read: stop() resets it while leaving the recording phase,
  // and there would be nothing to dereference.
  if (model->phase.get() != MeetingSessionPhase::recording)
    return;
  // A copy, so that the end of a long digest still sees a cancel made after stop() has reset the
  // member.
  Cancellable task = *onDeviceTask_;
  // While one batch is being digested no second one is taken; the poll is simply armed again.
  auto batch = onDeviceDigesting_ ? std::nullopt : nextDigestBatch(false);
  if (!batch) {
    startOnDeviceTask();
    return;
  }
  onDeviceDigesting_ = true;
  digest(std::move(*batch), true, task, owner().bind([task](MeetingSessionCoordinator& self) {
    // Cleared even after a cancel, so the flag tells only whether a digest is running; the token
    // alone decides whether polling resumes.
    self.onDeviceDigesting_ = false;
    if (!task.isCancelled())
      self.startOnDeviceTask();
  }));
}

// Only a recording session is taken through the stages below. In any other phase `done` runs at
// once, and during preparation the request is remembered for beginRecording(), so `done` does not
// mean there that the meeting has been finalised.
void MeetingSessionCoordinator::stop(Done done) {
  const auto phase = model->phase.get();
  if (phase == MeetingSessionPhase::preparing)
    stopRequested_ = true;
  if (phase != MeetingSessionPhase::recording) {
    if (done)
      done();
    return;
  }
  // First of all, no more audio is accepted; the chunks already queued are still processed, each
  // queue then reporting its end.
  ingress_->finishAll();
  if (usesScheduler())
    scheduler().stop();
  // Answers still on their way find their token cancelled and change nothing.
  for (auto* task : {&onDeviceTask_, &calendarTask_, &speakerTask_})
    if (*task)
      (*task)->cancel();
  onDeviceTask_.reset();
  model->currentSpeakerID.set(std::nullopt);
  model->finalisingProgress.set(0.1);
  model->finalisingStep.set("Finishing the transcript");
  // Leaving the recording phase also makes handleResponse() ignore late backend answers, and saves
  // a snapshot.
  setPhase(MeetingSessionPhase::finalising);

  std::vector<std::shared_ptr<Pipeline>> pipelines;
  for (const auto& [track, pipeline] : pipelines_)
    pipelines.push_back(pipeline);
  // Counts the pipelines still draining, on the main executor only; the one that brings it to zero
  // moves on to afterDrains().
  auto remaining = std::make_shared<size_t>(pipelines.size());
  auto drained = [after = std::function<void()>(owner().bind(
                      [done](MeetingSessionCoordinator& self) { self.afterDrains(done); })),
                  remaining] {
    if (--*remaining == 0)
      after();
  };
  // With nothing to drain the countdown would never run, so the next stage is entered directly.
  if (pipelines.empty()) {
    afterDrains(done);
    return;
  }
  for (const auto& pipeline : pipelines)
    drain(pipeline, drained);
}

// Waits in a chain: the last chunk is transcribed, the transcriber is finished, its remaining
// updates are folded in, and the diariser has taken its last chunk. Only then is the diariser
// finished, so the final turns meet a complete transcript.
void MeetingSessionCoordinator::drain(const std::shared_ptr<Pipeline>& pipeline, Done done) {
  std::function<void()> finish = owner().bind(
      [pipeline, done](MeetingSessionCoordinator& self) { self.finishDiariser(pipeline, done); });
  Executor& main = *deps.sleep;
  pipeline->appendTask->whenEnded([finish, pipeline, &main] {
    // The transcriber finishes on the append thread, which has nothing left to do.
    PipelineTask::run(
        pipeline->appendTask, main, [pipeline] { pipeline->transcriber->finish(); },
        [finish, pipeline](PipelineTask&) {
          // The order of these two waits does not matter, as a task that has already ended calls
          // back immediately.
          pipeline->updateTask->whenEnded(
              [finish, pipeline] { pipeline->diariseTask->whenEnded(finish); });
        });
  });
}

void MeetingSessionCoordinator::finishDiariser(const std::shared_ptr<Pipeline>& pipeline,
                                               Done done) {
  // Shared between the worker that fills it and the continuation that reads it. The continuation
  // is posted after the work, so the two never overlap. It stays empty when finishing fails.
  auto result = std::make_shared<std::optional<std::vector<MeetingSpeakerTurn>>>();
  PipelineTask::run(
      pipeline->diariseTask, *deps.sleep,
      [pipeline, result] {
        try {
          *result = pipeline->diariser->finish();
        } catch (const MeetingLiveError& error) {
          Log::line("Meeting", "The final diarisation failed: " + error.description());
        } catch (const std::exception& error) {
          Log::line("Meeting", std::string("The final diarisation failed: ") + error.what());
        }
      },
      owner().bind([result, done](MeetingSessionCoordinator& self, PipelineTask&) {
        // A failed diarisation costs only the final labels: the user is told and the stop
        // continues. In both cases `done` must run, or the countdown in stop() would never reach
        // zero.
        if (*result)
          self.ingest(**result);
        else
          self.model->finalisingStep.set("Some speaker labels could not be finalised.");
        done();
      }));
}

void MeetingSessionCoordinator::afterDrains(Done done) {
  model->currentSpeakerID.set(std::nullopt);
  model->finalisingProgress.set(0.3);
  model->finalisingStep.set("Naming who spoke");
  // Saved before the final analysis begins, so the drained transcript is already handed to the
  // store if that analysis does not complete.
  saveSnapshot();
  if (deps.onDevice)
    finishOnDevice(done);
  else
    finishWithBackend(done);
}

// Each phase change is saved at once and not left to the delayed save, so the stored phase keeps
// up with the session.
void MeetingSessionCoordinator::setPhase(MeetingSessionPhase phase) {
  model->phase.set(phase);
  saveSnapshot();
}

std::optional<MeetingSessionSnapshot> MeetingSessionCoordinator::makeSnapshot() const {
  // Without a session ID and a start time there is nothing to file the meeting under, so callers
  // get no snapshot and skip the save.
  if (model->sessionID.get().empty() || !model->startedAt.get())
    return std::nullopt;
  MeetingSessionSnapshot snapshot;
  snapshot.sessionID = model->sessionID.get();
  snapshot.startedAt = *model->startedAt.get();
  snapshot.phase = model->phase.get();
  snapshot.title = model->title.get();
  snapshot.calendar = model->calendar.get();
  snapshot.speakers = model->speakers.get();
  snapshot.segments = model->segments.get();
  snapshot.topics = model->topics.get();
  snapshot.topicRevision = topicStore_.revision;
  snapshot.insights = model->insights.get();
  snapshot.insightRevision = insightStore_.revision;
  // The latest end among final segments: finals ending at 4000 and 9000 with an open one at 12000
  // give 9000. With no final segment the default stays.
  for (const auto& segment : snapshot.segments)
    if (segment.isFinal)
      snapshot.transcriptWatermarkMs = std::max(snapshot.transcriptWatermarkMs, segment.endMs);
  snapshot.reviewCards = model->reviewCards.get();
  snapshot.jobs = model->jobs.get();
  snapshot.noteID = std::nullopt;
  snapshot.managedByPanel = true;
  return snapshot;
}

void MeetingSessionCoordinator::saveSnapshot() {
  // This save covers whatever a delayed one was waiting to write, so the delayed one is dropped.
  if (saveTask_)
    saveTask_->cancel();
  saveTask_.reset();
  auto snapshot = makeSnapshot();
  if (!snapshot || !deps.store)
    return;
  try {
    deps.store->save(*snapshot);
    // Cleared only once the store has returned without throwing; on failure the changes still
    // count as unsaved and the user sees a message.
    hasUnsavedChanges_ = false;
  } catch (...) {
    logFailure(std::current_exception());
    hasUnsavedChanges_ = true;
    model->finalisingStep.set(
        "This meeting could not be saved locally. Check available disk space.");
  }
}

void MeetingSessionCoordinator::scheduleSave() {
  hasUnsavedChanges_ = true;
  // Changes made while a save is pending ride along with it. The delay runs from the first of them
  // and is not extended, so steady changes cannot put the save off for ever.
  if (saveTask_)
    return;
  saveTask_ = owner().postAfter(*deps.sleep, seconds(saveDelaySeconds),
                                [](MeetingSessionCoordinator& self) {
                                  // Cleared first, so that the next change can arm a new timer.
                                  self.saveTask_.reset();
                                  if (self.hasUnsavedChanges_)
                                    self.saveSnapshot();
                                });
}

// Created on first use and kept. It dereferences the analysis client and the clock, so the callers
// here ask usesScheduler() first.
MeetingAnalysisScheduler& MeetingSessionCoordinator::scheduler() {
  if (scheduler_)
    return *scheduler_;
  scheduler_ = std::make_unique<MeetingAnalysisScheduler>(*deps.analysis, *deps.now, *deps.sleep);
  scheduler_->snapshotProvider =
      owner().bindOr(std::optional<MeetingSessionSnapshot>(),
                     [](MeetingSessionCoordinator& self) { return self.makeSnapshot(); });
  scheduler_->tick();
  scheduler_->applyTopicResponse =
      owner().bind([](MeetingSessionCoordinator& self, const MeetingAnalyseResponse& response) {
        self.handleResponse([&] { self.applyTopicOps(response.baseRevision, response.ops); });
      });
  scheduler_->applyInsightResponse =
      owner().bind([](MeetingSessionCoordinator& self, const MeetingInsightsResponse& response) {
        self.handleResponse([&] { self.applyInsightOps(response.baseRevision, response.ops); });
      });
  scheduler_->onStatus =
      owner().bind([](MeetingSessionCoordinator& self, MeetingBackendStatus status) {
        // Outside the recording phase a late status is ignored and does not overwrite what the
        // model shows.
        if (self.model->phase.get() == MeetingSessionPhase::recording)
          self.model->backendStatus.set(status);
      });
  return *scheduler_;
}

// Applies a backend answer and schedules a save only if that succeeds. Answers that arrive once
// recording is over are dropped.
void MeetingSessionCoordinator::handleResponse(const std::function<void()>& apply) {
  if (model->phase.get() != MeetingSessionPhase::recording)
    return;
  try {
    apply();
    scheduleSave();
  } catch (const MeetingLiveError& error) {
    // A stale revision is passed back to the caller, while other failures are logged and shown as
    // a delayed backend.
    if (error.kind == MeetingLiveError::Kind::staleRevision)
      throw;
    logFailure(std::current_exception());
    model->backendStatus.set(MeetingBackendStatus::delayed);
  } catch (...) {
    logFailure(std::current_exception());
    model->backendStatus.set(MeetingBackendStatus::delayed);
  }
}

// Rethrows to recover the concrete type, with the project's own error first because its text comes
// from description(). The pointer must not be null: rethrowing a null one is undefined.
void MeetingSessionCoordinator::logFailure(std::exception_ptr error) const {
  try {
    std::rethrow_exception(error);
  } catch (const MeetingLiveError& e) {
    Log::line("Meeting", e.description());
  } catch (const std::exception& e) {
    Log::line("Meeting", e.what());
  } catch (...) {
    Log::line("Meeting", "An unknown failure.");
  }
}

} // namespace orv
