/*
 * Runs Whisper models on the CPU through whisper.cpp. load() reads the model into one context that
 * all users share, while each WhisperUser has a slot with its own decoding state and mutex. Calls
 * for the same user therefore run one after another, and different users do not wait for each
 * other's slot. transcribe() maps the options to whisper.cpp parameters, hooks the caller's
 * cancellation into the computation, and copies segments and tokens out of the state before the
 * slot is unlocked.
 */
#include "platform/whisper/WhisperCppRecognizer.h"

#include "base/Log.h"
#include "platform/whisper/WhisperParameterMapping.h"
#include "platform/whisper/WhisperRecognizerError.h"

#include <algorithm>
#include <sched.h>
#include <string>
#include <thread>
#include <whisper.h>

namespace orv {
namespace {

// whisper.cpp and ggml talk a lot; only their errors reach our log.
void forwardErrors(ggml_log_level level, const char* text, void*) {
  if (level != GGML_LOG_LEVEL_ERROR || !text)
    return;
  std::string line(text);
  // Log texts usually end in a line break; one that holds nothing else becomes empty and is
  // dropped.
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
    line.pop_back();
  if (!line.empty())
    Log::line("Whisper", line);
}

void quietenOnce() {
  // A static local is initialised once even when several threads load models at the same time.
  static const bool done = [] {
    whisper_log_set(&forwardErrors, nullptr);
    ggml_log_set(&forwardErrors, nullptr);
    return true;
  }();
  (void)done;
}

// The pointer must be the address of a Cancellable that outlives the whisper.cpp call. Returning
// true aborts the computation.
bool isCancelled(void* cancel) {
  return static_cast<const Cancellable*>(cancel)->isCancelled();
}
// The encoder callback has the opposite sense to the abort callback: true lets the encoder begin,
// false stops the run.
bool keepEncoding(whisper_context*, whisper_state*, void* cancel) {
  return !isCancelled(cancel);
}

} // namespace

// The processors this process may run on, not those of the machine: on a machine pinned to two
// cores, four threads would wait on each other at every step of the decoder's spinning barriers.
int WhisperCppRecognizer::defaultThreads() {
  unsigned cores = std::thread::hardware_concurrency();
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (::sched_getaffinity(0, sizeof(allowed), &allowed) == 0 && CPU_COUNT(&allowed) > 0)
    cores = unsigned(CPU_COUNT(&allowed));
  // hardware_concurrency may give 0 when the count is unknown, which becomes 1 here. Two allowed
  // processors give 2 threads and sixteen give 4.
  return int(std::clamp(cores, 1u, 4u));
}

std::shared_ptr<WhisperCppRecognizer>
WhisperCppRecognizer::load(const std::filesystem::path& modelFile, Configuration configuration) {
  quietenOnce();
  std::error_code error;
  // The error_code overload does not throw, so a path that cannot be examined ends in the same
  // load error as a missing file.
  if (!std::filesystem::is_regular_file(modelFile, error))
    throw WhisperRecognizerError(WhisperRecognizerError::Code::load,
                                 "no model file at " + modelFile.string());
  whisper_context_params params = whisper_context_default_params();
  params.use_gpu = false;
  // Loads the model without a decoding state, since stateOf() makes one for each user.
  whisper_context* context = whisper_init_from_file_with_params_no_state(modelFile.c_str(), params);
  if (!context)
    throw WhisperRecognizerError(WhisperRecognizerError::Code::load,
                                 "not a Whisper model: " + modelFile.string());
  return std::shared_ptr<WhisperCppRecognizer>(new WhisperCppRecognizer(context, configuration));
}

WhisperCppRecognizer::WhisperCppRecognizer(whisper_context* context, Configuration configuration)
    : context_(context), configuration_(configuration), tokenizer_(context) {
  if (whisper_is_multilingual(context_)) {
    // Language ids run from 0 up to and including the maximum.
    for (int id = 0; id <= whisper_lang_max_id(); ++id)
      languages_.emplace_back(whisper_lang_str(id));
  } else {
    languages_.emplace_back("en");
  }
}

WhisperCppRecognizer::~WhisperCppRecognizer() {
  // The states go before the context they were made from. No transcription may still be running at
  // this point.
  for (auto& user : users_)
    if (user.state)
      whisper_free_state(user.state);
  whisper_free(context_);
}

int WhisperCppRecognizer::modelAudioContext() const {
  return whisper_model_n_audio_ctx(context_);
}

bool WhisperCppRecognizer::isMultilingual() const {
  return whisper_is_multilingual(context_) != 0;
}

// Makes the user's state on first use and keeps it for later calls. The caller must hold the
// slot's mutex. After a failure the pointer stays null, so the next call tries again.
whisper_state* WhisperCppRecognizer::stateOf(UserState& user) {
  if (!user.state)
    user.state = whisper_init_state(context_);
  if (!user.state)
    throw WhisperRecognizerError(WhisperRecognizerError::Code::transcription,
                                 "whisper.cpp could not make a decoding state");
  return user.state;
}

// Makes the state ahead of time, so that the first transcription does not have to.
void WhisperCppRecognizer::prepare(WhisperUser user) {
  UserState& slot = users_[size_t(user)];
  std::lock_guard lock(slot.mutex);
  stateOf(slot);
}

std::vector<WhisperResult> WhisperCppRecognizer::transcribe(WhisperUser user,
                                                            const std::vector<float>& samples,
                                                            const WhisperDecodingOptions& options,
                                                            const Cancellable& cancel) {
  using Code = WhisperRecognizerError::Code;
  UserState& slot = users_[size_t(user)];
  std::lock_guard lock(slot.mutex);
  // Checked after the lock is taken, so a call cancelled while it waited for an earlier one does
  // not start decoding.
  if (cancel.isCancelled())
    throw WhisperRecognizerError(Code::cancelled, "the transcription was cancelled");
  // No samples means no results, and no state is made for them.
  if (samples.empty())
    return {};
  whisper_state* state = stateOf(slot);

  whisper_full_params params = WhisperParameterMapping::fullParams(options, configuration_.threads);
  if (configuration_.sizedAudioContext)
    params.audio_ctx = WhisperParameterMapping::audioContext(samples.size(), modelAudioContext());
  // A cancelled caller stops the encoder before it starts and every computation in flight.
  Cancellable watched = cancel;
  // The callbacks receive a plain pointer to `watched`, which stays alive until the call below has
  // returned.
  params.abort_callback = &isCancelled;
  params.abort_callback_user_data = &watched;
  params.encoder_begin_callback = &keepEncoding;
  params.encoder_begin_callback_user_data = &watched;

  int status =
      whisper_full_with_state(context_, state, params, samples.data(), int(samples.size()));
  // Comes before the status check because an aborted run also returns a non-zero status and would
  // be reported as a failure. A run that finished just before the cancellation is discarded too.
  if (cancel.isCancelled())
    throw WhisperRecognizerError(Code::cancelled, "the transcription was cancelled");
  if (status != 0)
    throw WhisperRecognizerError(Code::transcription,
                                 "whisper.cpp failed with status " + std::to_string(status));
  std::vector<WhisperResult> results;
  int count = whisper_full_n_segments_from_state(state);
  for (int i = 0; i < count; ++i) {
    const char* text = whisper_full_get_segment_text_from_state(state, i);
    WhisperResult result{text ? text : ""};
    // Times come in hundredths of a second.
    result.start = double(whisper_full_get_segment_t0_from_state(state, i)) / 100.0;
    // A value of 250 becomes 2.5 seconds.
    result.end = double(whisper_full_get_segment_t1_from_state(state, i)) / 100.0;
    whisper_token special = whisper_token_eot(context_);
    for (int t = 0; t < whisper_full_n_tokens_from_state(state, i); ++t) {
      whisper_token_data data = whisper_full_get_token_data_from_state(state, i, t);
      // Ids from the end-of-text token upwards are control and timestamp tokens, not spoken text,
      // so they are left out of the token list.
      if (data.id >= special)
        continue;
      const char* piece = whisper_full_get_token_text_from_state(context_, state, i, t);
      result.tokens.push_back(
          WhisperToken{piece ? piece : "", double(data.t0) / 100.0, double(data.t1) / 100.0});
    }
    results.push_back(std::move(result));
  }
  return results;
}

std::vector<int32_t> WhisperCppRecognizer::Tokenizer::encode(std::string_view text) const {
  // A string_view need not end in a null character, which whisper_tokenize relies on.
  std::string copy(text);
  // At most one token a byte.
  std::vector<whisper_token> tokens(copy.size() + 1);
  int count = whisper_tokenize(context_, copy.c_str(), tokens.data(), int(tokens.size()));
  // whisper.cpp signals failure with a negative count, which would turn into a huge size in the
  // resize below.
  if (count < 0)
    return {};
  tokens.resize(size_t(count));
  return {tokens.begin(), tokens.end()};
}

// Ordinary text tokens have ids below this one, the same bound that transcribe() filters by.
int32_t WhisperCppRecognizer::Tokenizer::firstSpecialToken() const {
  return whisper_token_eot(context_);
}

} // namespace orv
