/*
 * Feeds audio to the recogniser during capture and hands over a single answer. start sets up
 * recogniser, request and task, then samples are appended until finish ends the audio. The
 * recogniser may answer before or after finish, so both sides meet in a shared, locked state.
 */
#include "app/dictation/transcription/CapturedAudioRecognition.h"

#include "base/TextTrim.h"

namespace orv {

// What the recogniser's handler and `finish` share.
struct CapturedAudioRecognition::State {
  std::mutex lock;
  std::optional<Answer> answer;
  std::function<void(Answer)> done;

  // The first answer wins and later ones are ignored. The callback is moved out under the lock but
  // called after its release, so it can come back here without a deadlock.
  void settle(Answer a) {
    std::function<void(Answer)> call;
    {
      std::lock_guard guard(lock);
      if (answer)
        return;
      answer = a;
      call = std::move(done);
    }
    if (call)
      call(std::move(a));
  }
};

CapturedAudioRecognition::CapturedAudioRecognition(SpeechLocale locale)
    : locale_(std::move(locale)), state_(std::make_shared<State>()) {}

CapturedAudioRecognition::~CapturedAudioRecognition() {
  cancel();
}

std::shared_ptr<CapturedAudioRecognition>
CapturedAudioRecognition::start(SpeechRecognitionSystem& system, const SpeechLocale& locale) {
  auto recognizer = system.makeRecognizer(locale);
  if (!recognizer || !recognizer->isAvailable() || !recognizer->supportsOnDeviceRecognition())
    return nullptr;
  std::shared_ptr<CapturedAudioRecognition> r(new CapturedAudioRecognition(locale));
  r->recognizer_ = recognizer;
  SpeechRecognitionOptions options;
  options.shouldReportPartialResults = false;
  options.requiresOnDeviceRecognition = true;
  options.addsPunctuation = true;
  options.taskHint = "dictation";
  r->request_ = std::make_shared<SpeechAudioBufferRequest>(options);
  // The handler holds the state and not the object, so an answer that arrives after the object is
  // gone still finds valid memory.
  auto state = r->state_;
  r->task_ = recognizer->startTask(r->request_, [state](const auto& result, const auto& error) {
    if (error)
      return state->settle({std::nullopt, *error});
    if (result && result->isFinal)
      state->settle({std::string(TextTrim::whitespace(result->formattedString)), std::nullopt});
  });
  return r;
}

void CapturedAudioRecognition::appendPCM16(const std::vector<uint8_t>& bytes, double sampleRate) {
  std::vector<float> samples(bytes.size() / 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    // Low byte first: the bytes 00 80 give 0x8000, which is -32768 as int16_t and -1.0 after
    // scaling.
    auto v = int16_t(uint16_t(bytes[2 * i]) | uint16_t(bytes[2 * i + 1]) << 8);
    samples[i] = float(v) / 32768.0f;
  }
  request_->append(samples.data(), samples.size(), sampleRate);
}

void CapturedAudioRecognition::finish(std::function<void(Answer)> done) {
  {
    // Check and store share one lock, or an answer arriving between them would find no callback
    // and be lost.
    std::lock_guard guard(state_->lock);
    if (!state_->answer) {
      state_->done = std::move(done);
      // A moved-from function has unspecified content; clearing it marks that the state now owns
      // the callback.
      done = nullptr;
    }
  }
  request_->endAudio();
  if (done) // answered before the end (an error at start)
    done(*state_->answer);
}

void CapturedAudioRecognition::cancel() {
  if (task_)
    task_->cancel();
  request_->endAudio();
}

} // namespace orv
