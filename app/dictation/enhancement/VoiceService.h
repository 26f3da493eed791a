#pragma once

#include "app/backend/EnhanceRequest.h"
#include "app/backend/EnhancementResponse.h"
#include "app/backend/ExtractedCalendarEvent.h"
#include "app/backend/NoteSourceContext.h"
#include "app/backend/PocketType.h"
#include "app/dictation/enhancement/TidyOutput.h"
#include "app/dictation/styler/CloudRewriter.h"
#include "app/dictation/styler/OnDeviceStyleModel.h"
#include "app/dictation/styler/StyleRuntime.h"
#include "app/dictation/text/StylerDraft.h"
#include "app/dictation/text/StylerRequest.h"
#include "app/dictation/transcription/VoiceTidying.h"
#include "app/styles/PersonStyle.h"
#include "app/styles/StyleExample.h"
#include "base/Clock.h"
#include "base/Executor.h"
#include "base/Outcome.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

class APIClient;
class CodingWindowWords;
class PersonStyleStore;
class PersonalStyleStore;
class SettingsStore;
class TraceLog;

// The one way a take reaches the backend's enhancement endpoint, and the destination rewrite of
// a take. It keeps no state between calls: the user's name, custom words, correction rules,
// styles and coding words are read afresh on every call. Completions run on a background thread.
//
// Backend calls fail with what the backend client fails with (NetworkError, TransportError);
// a cancelled call fails with TransportError `cancelled`.
class VoiceService final : public OnDeviceStyler::CloudRewriter,
                           public VoiceTidying,
                           public std::enable_shared_from_this<VoiceService> {
public:
  template <class T> using Completion = std::function<void(Outcome<T>)>;
  using Draft = OnDeviceStyler::Draft;
  // The rewrite of a take in a learnt person's style: the corrected input, the person, the
  // user's first name, today and the model; a draft with `fellBackToRaw` when the rewrite was not
  // used. Unset: the person style writer, timed by the style runtime.
  using PersonRewrite = std::function<void(
      const std::string& correctedInput, const PersonStyle& person, const std::string& firstName,
      WallTime today, std::shared_ptr<OnDeviceStyleModel> model, Completion<Draft> done)>;

  // Where the service reads and waits. `standard()` is the application's.
  struct Environment {
    SettingsStore& settings;
    Clock& clock;    // today's date, the model's time
    Executor& timer; // the retry wait
    TraceLog& trace; // request-failure lines
    PersonStyleStore& personStyles;
    PersonalStyleStore& personalStyles;
    CodingWindowWords& windowWords;
    PersonRewrite personRewrite;
    OnDeviceStyler::StyleRuntime styleRuntime;
    static Environment standard();
  };

  static constexpr const char* productName = "Orvindle";
  static constexpr const char* userNameKey = "userName";
  static constexpr const char* customDictionaryKey = "customDictionary";
  static constexpr double retryDelay = 0.4; // seconds
  static constexpr double tidyBudget = 6;   // seconds

  static std::shared_ptr<VoiceService> make(APIClient& apiClient,
                                            Environment environment = Environment::standard());

  // The tidy of a take with no chosen pocket (the backend's "cleanup only").
  void tidy(const std::string& text, const std::optional<NoteSourceContext>& source,
            Cancellable cancelled, Completion<TidyProvider::Output> done);
  void cloudCleanup(const std::string& text, const std::optional<NoteSourceContext>& source,
                    Cancellable cancelled, Completion<TidyProvider::Output> done);
  // The backend's rewrite for a pocket; the reply's title is dropped.
  void enhance(const std::string& text, PocketType pocket,
               const std::optional<NoteSourceContext>& source, Cancellable cancelled,
               Completion<std::string> done);
  // The styler's cloud fall-back.
  void enhance(const std::string& text, PocketType pocket,
               const std::optional<NoteSourceContext>& source,
               std::function<void(Outcome<std::string>)> done) override;
  // Sends a request built from `input`, retrying once after a transient failure; the reply is
  // corrected and guarded against losing the user's terms.
  void postEnhance(EnhanceRequest request, const std::string& input, Cancellable cancelled,
                   Completion<TidyProvider::Output> done);

  // The transcription manager's text service: the tidy of a take, and one request as the
  // manager built it from the take's text, answered as the endpoint's reply.
  using ReplyCompletion = VoiceTidying::Completion;
  void tidy(const std::string& text, const std::optional<NoteSourceContext>& source,
            ReplyCompletion done) override;
  void postEnhance(const EnhanceRequest& request, ReplyCompletion done) override;

  // The destination rewrite of a matched take. Fails only as the on-device rewrite fails.
  void style(const std::string& text, PocketType pocket,
             const std::optional<NoteSourceContext>& source,
             const std::vector<StyleExample>& examples, std::shared_ptr<OnDeviceStyleModel> model,
             Completion<Draft> done);
  OnDeviceStyler::Request
  styleRequest(const std::string& text, PocketType pocket,
               const std::optional<NoteSourceContext>& source,
               const std::optional<std::vector<StyleExample>>& examples = std::nullopt) const;

  // The calendar events the backend finds in a text; a reply that does not decode gives none.
  void extractCalendarEvents(const std::string& text, Cancellable cancelled,
                             Completion<std::vector<ExtractedCalendarEvent>> done);

  std::string userFirstName() const;
  std::optional<std::string> customDictionaryList() const;
  // The custom-word hint list followed by the personal correction targets.
  std::vector<std::string> terms() const;
  // The reference when the candidate holds any term (whole word, exact case) fewer times than
  // the reference does; else the candidate.
  static std::string guardTerms(const std::string& candidate, const std::string& reference,
                                const std::vector<std::string>& terms);
  // True when the guard would give back the reference.
  static bool losesTerm(const std::string& candidate, const std::string& reference,
                        const std::vector<std::string>& terms);
  // The coding layout of a draft for a coding tool; other kinds pass unchanged.
  // `codingKind` is CodingPrompt::classifyDestination's answer.
  Draft finishCodingDraft(Draft draft, std::optional<bool> codingKind,
                          const std::string& textBeforeModel) const;

  // The full name of the system account, never its login name (SystemAccount::fullName).
  static std::string accountFullName();
  // The prompt that asks the backend for calendar events, for today's weekday and date.
  static std::string calendarPrompt(const std::string& weekday, const std::string& date);
  // The events of a calendar reply: fence stripped, decoded strictly; none when the reply does
  // not decode (the search failed, it did not find nothing).
  static std::optional<std::vector<ExtractedCalendarEvent>>
  calendarEvents(const std::string& reply);

  const Environment& environment() const { return env_; }

private:
  VoiceService(APIClient& apiClient, Environment environment);

  std::string corrected(const std::string& text) const;
  EnhanceRequest rewriteRequest(const std::string& text, std::optional<PocketType> pocket,
                                const std::optional<NoteSourceContext>& source) const;
  // POST "/api/enhance", once more after a transient failure.
  void send(const EnhanceRequest& request, Cancellable cancelled,
            Completion<EnhancementResponse> done);
  void attempt(std::shared_ptr<const std::string> body, Cancellable cancelled, bool retried,
               Completion<EnhancementResponse> done);
  void styleWithoutPerson(const std::string& text, PocketType pocket,
                          const std::optional<NoteSourceContext>& source,
                          const std::vector<StyleExample>& examples,
                          std::shared_ptr<OnDeviceStyleModel> model, Completion<Draft> done);
  Draft afterModel(const Draft& draft, const OnDeviceStyler::Request& request,
                   std::optional<bool> codingKind, const std::string& textBeforeModel) const;

  APIClient& apiClient_;
  Environment env_;
};

} // namespace orv
