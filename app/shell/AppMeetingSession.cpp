/*
 * Joins a live model with the session engine that works on it. The model is made first and given
 * its identifier and start time, so the session can be asked for them while the engine still waits
 * on the analyst's server. attach() then brings in the engine and passes on the finishes that came
 * before it, after which finish() goes straight to the engine. Titles, review cards and the
 * identifier are read from the model, not from the engine.
 */
#include "app/shell/AppMeetingSession.h"

#include "app/backend/MeetingAnalysisClient.h"
#include "app/dictation/take/OnDeviceTranscriber.h"
#include "app/dictation/transcription/CustomDictionaryService.h"
#include "app/dictation/transcription/SharedSpeechAnalyzer.h"
#include "app/meetings/FoundationMeetingAnalyst.h"
#include "app/meetings/MeetingAgentJobClient.h"
#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/MeetingOwnerVoiceProfileStore.h"
#include "app/meetings/MeetingRepoResolver.h"
#include "app/meetings/MeetingSessionCoordinator.h"
#include "app/meetings/MeetingSessionStore.h"
#include "app/meetings/live/MeetingAudioFeed.h"
#include "app/meetings/live/MeetingFluidDiariser.h"
#include "app/meetings/live/MeetingStreamingTranscriber.h"
#include "app/shell/DIContainer.h"
#include "base/Crypto.h"
#include "base/SettingsStore.h"
#include "platform/diarisation/MeetingFluidDiariserEngine.h"

namespace orv {

std::shared_ptr<AppMeetingSession>
AppMeetingSession::start(MeetingSessionDependencies deps, std::shared_ptr<MeetingAudioFeed> feed,
                         std::shared_ptr<FoundationMeetingAnalyst> analyst) {
  auto model = std::make_shared<MeetingLiveModel>();
  model->sessionID.set(Crypto::randomUUID());
  model->startedAt.set(deps.now->wallNow());
  auto session = std::make_shared<AppMeetingSession>(model);
  if (!analyst) {
    // With no server to ask, the engine is attached before start() returns, so no finish has to be
    // queued.
    session->attach(MeetingSessionCoordinator::start(model, std::move(deps), std::move(feed)));
    return session;
  }
  // The callback must not keep the session alive, or one dropped by its owner would still start an
  // engine with nobody left to finish it. The model and the feed are held strongly, as the engine
  // is started with them.
  std::weak_ptr<AppMeetingSession> weak = session;
  MeetingSessionCoordinator::offerOnDeviceAnalyst(
      std::move(deps), std::move(analyst),
      [weak, model, feed = std::move(feed)](MeetingSessionDependencies offered) {
        // A session dropped meanwhile starts nothing.
        if (auto self = weak.lock())
          self->attach(MeetingSessionCoordinator::start(model, std::move(offered), feed));
      });
  return session;
}

MeetingSessionDependencies AppMeetingSession::applicationDependencies(SettingsStore& settings) {
  // The launcher's client is the process's: the resolver keeps a reference to it.
  static const auto jobs = std::make_shared<MeetingAgentJobClient>();
  MeetingSessionDependencies deps;
  // The locale and the user's words are taken at the start, as a dictation take takes them.
  const SpeechLocale locale = OnDeviceTranscriber::shared().transcriptionLocale();
  // A dictionary that was never stored is treated as an empty one.
  const auto words = CustomDictionaryService::contextualStrings(
      settings.stringList("customDictionary").value_or(std::vector<std::string>{}));
  // Locale and words are captured by value, so a settings change during the meeting does not reach
  // a transcriber made later from the same parts.
  deps.makeTranscriber = [locale, words](MeetingTrack track) {
    return std::shared_ptr<MeetingStreamingTranscribing>(
        MeetingStreamingTranscriber::onDevice(track, words, sharedSpeechAnalyzer(), locale));
  };
  deps.makeDiariser = [](MeetingTrack track, MeetingSessionDependencies::Turns onTurns) {
    return std::shared_ptr<MeetingDiarising>(MeetingFluidDiariser::onDevice(
        track, std::move(onTurns), MeetingFluidDiariserEngine::shared()));
  };
  deps.analysis = std::make_shared<MeetingAnalysisClient>(DIContainer::shared().apiClient());
  deps.ownerProfile = std::make_shared<MeetingOwnerVoiceProfileStore>();
  deps.jobs = jobs;
  deps.repos = std::make_shared<MeetingRepoResolver>(*jobs);
  deps.store = std::make_shared<MeetingSessionStore>(MeetingSessionStore::defaultRoot());
  return deps;
}

AppMeetingSession::AppMeetingSession(std::shared_ptr<MeetingLiveModel> model)
    : model_(std::move(model)) {}

AppMeetingSession::~AppMeetingSession() = default;

void AppMeetingSession::attach(std::shared_ptr<MeetingSessionCoordinator> coordinator) {
  coordinator_ = std::move(coordinator);
  // The queue is emptied before the first stop, so a finish() called from within a done goes
  // straight to the engine and does not change the list under the loop. Two queued finishes give
  // two stops, in the order they were asked for.
  for (auto& done : std::exchange(pendingFinish_, {}))
    coordinator_->stop(std::move(done));
}

void AppMeetingSession::finish(std::function<void()> done) {
  // Until the engine is attached there is nothing to stop, so the request waits in the queue and
  // done is not called early.
  if (!coordinator_)
    return pendingFinish_.push_back(std::move(done));
  coordinator_->stop(std::move(done));
}

std::optional<std::string> AppMeetingSession::title() const {
  return model_->title.get();
}

std::optional<std::string> AppMeetingSession::calendarTitle() const {
  const auto& calendar = model_->calendar.get();
  // The title is copied out, so the result does not depend on the model's calendar entry staying
  // in place.
  return calendar ? std::optional(calendar->title) : std::nullopt;
}

std::string AppMeetingSession::sessionID() const {
  return model_->sessionID.get();
}

bool AppMeetingSession::hasReviewCards() const {
  return !model_->reviewCards.get().empty();
}

std::shared_ptr<MeetingLiveModel> AppMeetingSession::model() const {
  return model_;
}

} // namespace orv
