/*
 * Turns a take's text into an enhancement request, posts it, and hands back a reply with the
 * user's corrections applied and terms guarded. rewriteRequest gathers the settings, postEnhance
 * treats the reply, send encodes once and attempt posts, twice at most. A tidy goes out through
 * TidyProvider::run and comes back in by cloudCleanup. Pending callbacks hold the service through
 * shared_from_this, so it must be owned by a shared_ptr, as make provides; the API client is held
 * by reference and must outlive it.
 */
#include "app/dictation/enhancement/VoiceService.h"

#include "app/backend/APIClient.h"
#include "app/backend/EnhancementResponse.h"
#include "app/backend/TransientNetworkError.h"
#include "app/dictation/coding/CodingWindowWords.h"
#include "app/dictation/corrections/PersonalCorrections.h"
#include "app/dictation/destination/AppStyleGuide.h"
#include "app/dictation/enhancement/TidyProvider.h"
#include "app/dictation/transcription/TracedError.h"
#include "app/styles/PersonStyleStore.h"
#include "app/styles/PersonStyleWriter.h"
#include "app/styles/PersonalStyleStore.h"
#include "base/Log.h"
#include "base/SettingsStore.h"
#include "base/WorkerPool.h"

namespace orv {

namespace {

constexpr const char* enhancePath = "/api/enhance";

std::exception_ptr cancellation() {
  return std::make_exception_ptr(TransportError{TransportError::Code::cancelled, {}});
}

// The two kinds a transient failure can be; anything else is never retried, so never traced.
std::optional<TracedError> tracedError(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const TransportError& e) {
    return TracedError::of(e);
  } catch (const NetworkError& e) {
    return TracedError::of(e);
  } catch (...) {
    return std::nullopt;
  }
}

// The person style writer, timed by `runtime`.
VoiceService::PersonRewrite personStyleWriter(OnDeviceStyler::StyleRuntime runtime) {
  // The writer hands over a bare draft with no error beside it, so this completion reports success
  // even for a draft that fell back.
  return [runtime](const std::string& correctedInput, const PersonStyle& person,
                   const std::string& firstName, WallTime today,
                   std::shared_ptr<OnDeviceStyleModel> model,
                   VoiceService::Completion<VoiceService::Draft> done) {
    OnDeviceStyler::personStyle(
        correctedInput, person, firstName, today, std::move(model),
        [done](VoiceService::Draft draft) {
          done(Outcome<VoiceService::Draft>::success(std::move(draft)));
        },
        runtime);
  };
}

} // namespace

VoiceService::Environment VoiceService::Environment::standard() {
  // Filled by position, so the order must follow the struct's fields. The empty braces leave
  // personRewrite unset for the constructor to fill.
  return {SettingsStore::standard(),
          Clock::system(),
          WorkerPool::shared(),
          TraceLog::shared(),
          PersonStyleStore::shared(),
          PersonalStyleStore::shared(),
          CodingWindowWords::shared(),
          {},
          OnDeviceStyler::StyleRuntime::standard()};
}

std::shared_ptr<VoiceService> VoiceService::make(APIClient& apiClient, Environment environment) {
  return std::shared_ptr<VoiceService>(new VoiceService(apiClient, std::move(environment)));
}

VoiceService::VoiceService(APIClient& apiClient, Environment environment)
    : apiClient_(apiClient), env_(std::move(environment)) {
  // Reads env_, since environment has already been moved from.
  if (!env_.personRewrite)
    env_.personRewrite = personStyleWriter(env_.styleRuntime);
}

std::string VoiceService::corrected(const std::string& text) const {
  // Loads the rules on each call, so a change made while a request is under way applies to its
  // reply.
  return PersonalCorrections::apply(text, PersonalCorrections::load(env_.settings));
}

// --- Sending ---

void VoiceService::send(const EnhanceRequest& request, Cancellable cancelled,
                        Completion<EnhancementResponse> done) {
  auto encoded = encodeJson(request);
  if (!encoded) {
    auto error = std::make_exception_ptr(*encoded.error);
    // Posted, so that this failure too arrives on the client's background executor and not from
    // inside send.
    return apiClient_.backgroundExecutor().post(
        [done, error] { done(Outcome<EnhancementResponse>::failure(error)); });
  }
  // The encoded body is shared with the retry, which therefore sends the same request even if
  // settings change during the wait.
  attempt(std::make_shared<const std::string>(std::move(*encoded.text)), std::move(cancelled),
          false, std::move(done));
}

void VoiceService::attempt(std::shared_ptr<const std::string> body, Cancellable cancelled,
                           bool retried, Completion<EnhancementResponse> done) {
  using Reply = EnhancementResponse;
  // The client counts the call as it is asked, before its worker builds it: the client's end
  // waits for it rather than leave the worker a client that is gone.
  apiClient_.postEncoded<Reply>(
      enhancePath, *body, cancelled,
      [self = shared_from_this(), body, cancelled, retried, done](Outcome<Reply> r) {
        // Ends the call on success, after a second try, when cancelled, or on a failure that is
        // not transient. r.error() comes last, when r.ok() is known to be false.
        if (r.ok() || retried || cancelled.isCancelled() || !isTransientNetworkError(r.error()))
          return done(std::move(r));
        // Traced only when a retry is due, so a failed second try adds no line here.
        if (auto traced = tracedError(r.error()))
          traceRequestFailure("enhance-retry", *traced, self->env_.trace);
        self->env_.timer.postAfter(seconds(retryDelay), [self, body, cancelled, done] {
          // Cancelling does not shorten the 0.4 s wait; it is noticed when the wait ends, and no
          // second request goes out.
          if (cancelled.isCancelled())
            return done(Outcome<Reply>::failure(cancellation()));
          self->attempt(body, cancelled, true, done);
        });
      });
}

void VoiceService::postEnhance(EnhanceRequest request, const std::string& input,
                               Cancellable cancelled, Completion<TidyProvider::Output> done) {
  auto self = shared_from_this();
  // The input gets the same kind of correction as the reply, so the guard does not mistake a
  // corrected spelling for a difference.
  auto reference = std::make_shared<const std::string>(corrected(input));
  send(request, std::move(cancelled), [self, reference, done](Outcome<EnhancementResponse> r) {
    if (!r.ok())
      return done(Outcome<TidyProvider::Output>::failure(r.error()));
    TidyProvider::Output out;
    // Correct first, then guard, so that a term restored by a correction does not count as lost.
    // The title is corrected but not guarded.
    out.text = guardTerms(self->corrected(r.value().enhancedText), *reference, self->terms());
    if (r.value().title)
      out.title = self->corrected(*r.value().title);
    done(Outcome<TidyProvider::Output>::success(std::move(out)));
  });
}

// --- The roads ---

EnhanceRequest VoiceService::rewriteRequest(const std::string& text,
                                            std::optional<PocketType> pocket,
                                            const std::optional<NoteSourceContext>& source) const {
  EnhanceRequest request;
  request.text = text;
  // Without a pocket the request says note, while the style guide still receives the empty value
  // and can tell the two cases apart.
  request.pocketType = std::string(rawValue(pocket.value_or(PocketType::note)));
  request.writingStyle = AppStyleGuide::enhanceInstructions(pocket, source, env_.settings);
  request.userName = env_.settings.string(userNameKey);
  request.customDictionary = customDictionaryList();
  return request;
}

void VoiceService::cloudCleanup(const std::string& text,
                                const std::optional<NoteSourceContext>& source,
                                Cancellable cancelled, Completion<TidyProvider::Output> done) {
  // The request differs from that of enhance in the cleanupOnly flag and the absent pocket. Its
  // result is already corrected and guarded when it reaches the pass.
  EnhanceRequest request = rewriteRequest(text, std::nullopt, source);
  request.cleanupOnly = true;
  postEnhance(std::move(request), text, std::move(cancelled), std::move(done));
}

void VoiceService::enhance(const std::string& text, PocketType pocket,
                           const std::optional<NoteSourceContext>& source, Cancellable cancelled,
                           Completion<std::string> done) {
  postEnhance(rewriteRequest(text, pocket, source), text, std::move(cancelled),
              [done = std::move(done)](Outcome<TidyProvider::Output> r) {
                done(r.ok() ? Outcome<std::string>::success(r.value().text)
                            : Outcome<std::string>::failure(r.error()));
              });
}

void VoiceService::enhance(const std::string& text, PocketType pocket,
                           const std::optional<NoteSourceContext>& source,
                           std::function<void(Outcome<std::string>)> done) {
  // The caller holds no copy of this new token, so it cannot cancel a call made this way.
  enhance(text, pocket, source, Cancellable(), std::move(done));
}

void VoiceService::tidy(const std::string& text, const std::optional<NoteSourceContext>& source,
                        Cancellable cancelled, Completion<TidyProvider::Output> done) {
  auto self = shared_from_this();
  // The backend is preferred, so run goes straight to cloudCleanup on this service. The fields are
  // filled by position and must keep the order of Pass.
  TidyProvider::Pass pass{text,
                          terms(),
                          TidyProvider::Kind::enhanceEndpoint,
                          true,
                          tidyBudget,
                          nullptr,
                          self,
                          source,
                          std::move(cancelled),
                          {env_.clock, env_.timer}};
  TidyProvider::run(std::move(pass), [self, text, done](Outcome<TidyProvider::Result> r) {
    if (!r.ok())
      return done(Outcome<TidyProvider::Output>::failure(r.error()));
    const TidyProvider::Result& result = r.value();
    // On-device text has not been through postEnhance, so it is corrected and guarded here; a
    // backend result has had both and is handed on unchanged below.
    if (result.provider == TidyProvider::Kind::onDeviceModel) {
      TidyProvider::Output out;
      out.text =
          guardTerms(self->corrected(result.output.text), self->corrected(text), self->terms());
      if (result.output.title)
        out.title = self->corrected(*result.output.title);
      return done(Outcome<TidyProvider::Output>::success(std::move(out)));
    }
    if (result.fallbackReason)
      Log::line("Tidy", "on-device fell back: " + *result.fallbackReason);
    done(Outcome<TidyProvider::Output>::success(result.output));
  });
}

// --- The transcription manager's text service ---

namespace {

VoiceService::Completion<TidyProvider::Output> asReply(VoiceService::ReplyCompletion done) {
  // A failure keeps its error object, so callers can still tell a cancelled call from a network
  // failure.
  return [done = std::move(done)](Outcome<TidyProvider::Output> r) {
    if (!r.ok())
      return done(Outcome<EnhancementResponse>::failure(r.error()));
    done(Outcome<EnhancementResponse>::success({r.value().text, r.value().title}));
  };
}

} // namespace

void VoiceService::tidy(const std::string& text, const std::optional<NoteSourceContext>& source,
                        ReplyCompletion done) {
  tidy(text, source, Cancellable(), asReply(std::move(done)));
}

void VoiceService::postEnhance(const EnhanceRequest& request, ReplyCompletion done) {
  // The request is copied into the by-value parameter, so input can refer to the caller's text
  // while the copy is moved on. That text becomes the guard's reference and must be the take's own
  // words.
  postEnhance(request, request.text, Cancellable(), asReply(std::move(done)));
}

} // namespace orv
