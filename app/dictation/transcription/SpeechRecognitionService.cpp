#include "app/dictation/transcription/SpeechRecognitionService.h"

namespace orv {

SpeechRecognitionService::SpeechRecognitionService(const SpeechLocale& locale,
                                                   SpeechRecognitionSystem& system, Executor& main)
    : system_(system), main_(main), self_(std::make_shared<SpeechRecognitionService*>(this)) {
  speechRecognizer_ = system_.makeRecognizer(locale);
  isAvailable_ = speechRecognizer_ && speechRecognizer_->isAvailable();
  authorizationStatus_ = system_.authorizationStatus();
}

SpeechRecognitionService::~SpeechRecognitionService() {
  if (liveRecognitionTask_)
    liveRecognitionTask_->cancel();
}

void SpeechRecognitionService::changed() {
  if (onChange)
    onChange();
}

void SpeechRecognitionService::syncGate() {
  if (gate_)
    gate_->setOpen(isLiveTranscribing_);
}

void SpeechRecognitionService::setLiveTranscribing(bool value) {
  isLiveTranscribing_ = value;
  syncGate();
  changed();
}

void SpeechRecognitionService::setMicrophoneBufferGate(std::shared_ptr<MicrophoneBufferGate> gate) {
  gate_ = std::move(gate);
  syncGate();
}

void SpeechRecognitionService::requestAuthorization(std::function<void(bool)> done) {
  std::weak_ptr<SpeechRecognitionService*> weak = self_;
  Executor& main = main_;
  system_.requestAuthorization([weak, done, &main](SpeechAuthorizationStatus status) {
    main.post([weak, done, status] {
      auto self = weak.lock();
      if (!self) {
        done(false);
        return;
      }
      SpeechRecognitionService& s = **self;
      s.authorizationStatus_ = status;
      bool granted = status == SpeechAuthorizationStatus::authorized;
      s.isAvailable_ = granted && s.speechRecognizer_ && s.speechRecognizer_->isAvailable();
      s.changed();
      done(granted);
    });
  });
}

void SpeechRecognitionService::startLiveTranscription(std::function<void(bool)> done) {
  startLiveTranscription(Cancellable{}, std::move(done));
}

void SpeechRecognitionService::startLiveTranscription(Cancellable take,
                                                      std::function<void(bool)> done) {
  stopLiveTranscription(true);
  SessionId session = nextSession_++;
  liveSessionID_ = session;
  if (authorizationStatus_ == SpeechAuthorizationStatus::authorized)
    return begin(session, true, take, std::move(done));
  std::weak_ptr<SpeechRecognitionService*> weak = self_;
  requestAuthorization([weak, session, take, done](bool granted) {
    if (auto self = weak.lock())
      (*self)->begin(session, granted, take, done);
    else
      done(false);
  });
}

void SpeechRecognitionService::begin(SessionId session, bool granted, Cancellable take,
                                     std::function<void(bool)> done) {
  // A stop or a newer start ran while permission was asked for, or the take was cancelled.
  if (take.isCancelled() || liveSessionID_ != session || !granted || !speechRecognizer_ ||
      !speechRecognizer_->isAvailable())
    return done(false);
  SpeechRecognitionOptions options;
  options.shouldReportPartialResults = true;
  options.taskHint = "dictation";
  options.addsPunctuation = true;
  auto request = std::make_shared<SpeechAudioBufferRequest>(options);
  std::weak_ptr<SpeechRecognitionService*> weak = self_;
  Executor& main = main_;
  auto task = speechRecognizer_->startTask(
      request, [weak, session, &main](const auto& result, const auto& error) {
        bool failed = error.has_value();
        main.post([weak, session, result, failed] {
          if (auto self = weak.lock())
            (*self)->handleResult(session, result, failed);
        });
      });
  liveRecognitionTask_ = std::move(task);
  liveRecognitionRequest_ = std::move(request);
  setLiveTranscribing(true);
  done(true);
}

void SpeechRecognitionService::handleResult(std::optional<SessionId> session,
                                            const std::optional<SpeechRecognitionResult>& result,
                                            bool failed) {
  if (liveSessionID_ != session)
    return;
  if (result) {
    liveTranscript_ = result->formattedString;
    if (failed || result->isFinal)
      setLiveTranscribing(false);
    else
      changed();
  } else if (failed) {
    setLiveTranscribing(false);
  }
}

void SpeechRecognitionService::stopLiveTranscription(bool clear) {
  liveSessionID_.reset();
  if (liveRecognitionRequest_)
    liveRecognitionRequest_->endAudio();
  if (liveRecognitionTask_)
    liveRecognitionTask_->cancel();
  liveRecognitionTask_.reset();
  liveRecognitionRequest_.reset();
  isLiveTranscribing_ = false;
  syncGate();
  if (clear)
    liveTranscript_.clear();
  changed();
}

void SpeechRecognitionService::appendMicrophoneBuffer(const float* samples, size_t count,
                                                      double sampleRate) {
  if (isLiveTranscribing_ && liveRecognitionRequest_)
    liveRecognitionRequest_->append(samples, count, sampleRate);
}

} // namespace orv
