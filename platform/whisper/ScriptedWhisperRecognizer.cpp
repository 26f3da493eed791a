/*
 * Stands in for a speech recogniser in callers' tests. transcribe() records its call, waits while
 * the recogniser is held, and then answers with the script that is set at that moment. One mutex
 * guards the calls, the script and the hold flags, and one condition variable announces both new
 * calls and releases. The script itself runs outside the lock.
 */
#include "platform/whisper/ScriptedWhisperRecognizer.h"

#include "platform/whisper/WhisperRecognizerError.h"

#include <chrono>

namespace orv {

std::vector<int32_t> ScriptedWhisperRecognizer::Tokenizer::encode(std::string_view text) const {
  if (encoder)
    return encoder(text);
  std::vector<int32_t> tokens;
  // Unsigned, so bytes above 127 do not turn negative. With the default `firstSpecial` of 50257
  // the offset is 25128: "A" (65) becomes 25193, and the largest byte gives 25383, still below the
  // special tokens.
  for (unsigned char c : text)
    tokens.push_back(int32_t(c) + firstSpecial / 2);
  return tokens;
}

ScriptedWhisperRecognizer::ScriptedWhisperRecognizer(std::vector<std::string> languages)
    : languages_(std::move(languages)) {
  replyAlways({"scripted words"});
}

void ScriptedWhisperRecognizer::script(Script script) {
  std::lock_guard lock(mutex_);
  script_ = std::move(script);
}

void ScriptedWhisperRecognizer::replyAlways(std::vector<std::string> texts) {
  script([texts](const Call&) {
    std::vector<WhisperResult> results;
    for (const auto& text : texts)
      results.push_back({text});
    return results;
  });
}

void ScriptedWhisperRecognizer::hold(bool deafToCancellation) {
  std::lock_guard lock(mutex_);
  held_ = true;
  deaf_ = deafToCancellation;
}

void ScriptedWhisperRecognizer::release() {
  {
    std::lock_guard lock(mutex_);
    held_ = false;
  }
  changed_.notify_all();
}

bool ScriptedWhisperRecognizer::waitForCalls(size_t count, double seconds) const {
  std::unique_lock lock(mutex_);
  // The count includes calls that are still held, because transcribe() records a call before it
  // waits.
  return changed_.wait_for(lock, std::chrono::duration<double>(seconds),
                           [&] { return calls_.size() >= count; });
}

std::vector<ScriptedWhisperRecognizer::Call> ScriptedWhisperRecognizer::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

void ScriptedWhisperRecognizer::prepare(WhisperUser user) {
  std::lock_guard lock(mutex_);
  // Recorded before the throw, so a failed preparation shows up in prepared() too.
  prepared_.push_back(user);
  if (prepareFails)
    throw WhisperRecognizerError(WhisperRecognizerError::Code::transcription,
                                 "scripted: no decoding state");
}

std::vector<WhisperUser> ScriptedWhisperRecognizer::prepared() const {
  std::lock_guard lock(mutex_);
  return prepared_;
}

size_t ScriptedWhisperRecognizer::running() const {
  std::lock_guard lock(mutex_);
  return running_;
}

std::vector<WhisperResult>
ScriptedWhisperRecognizer::transcribe(WhisperUser user, const std::vector<float>& samples,
                                      const WhisperDecodingOptions& options,
                                      const Cancellable& cancel) {
  Call call{user, samples, options};
  Script script;
  {
    std::unique_lock lock(mutex_);
    calls_.push_back(call);
    ++running_;
    changed_.notify_all();
    // A cancellation has no signal of its own, so a held call looks at it now and then.
    while (held_ && (deaf_ || !cancel.isCancelled()))
      changed_.wait_for(lock, std::chrono::milliseconds(2));
    // Copied under the lock, so the script can be replaced, or can call this object, while it
    // runs.
    script = script_;
  }
  // Lowers the running count on every way out, including the cancellation below and a script that
  // throws.
  struct Done {
    ScriptedWhisperRecognizer* self;
    ~Done() {
      {
        std::lock_guard lock(self->mutex_);
        --self->running_;
      }
      self->changed_.notify_all();
    }
  } done{this};
  if (cancel.isCancelled())
    throw WhisperRecognizerError(WhisperRecognizerError::Code::cancelled, "cancelled");
  return script(call);
}

} // namespace orv
