/*
 * Turns a transcript into an enhancement request and the reply into new editor text. A choice from
 * the sheet uses a stored answer if there is one and otherwise sends a request; both ways end in
 * applyReformatting, and a failed request ends in finishInline. Work that comes back later is
 * checked twice: alive_ tells whether the object still exists, generation_ whether the recording
 * is still the same. resetForNewRecording has to run between two recordings, because nothing else
 * raises generation_ or empties the stored answers.
 */
#include "app/notes/recording/RecordingReformatter.h"

#include "app/backend/APIClient.h"
#include "app/dictation/capture/TakeSettings.h"
#include "app/dictation/destination/AppStyleGuide.h"
#include "app/dictation/enhancement/VoiceService.h"
#include "app/notes/recording/UserRole.h"
#include "base/Log.h"
#include "base/SettingsStore.h"
#include "platform/paste/Pasteboard.h"

namespace orv {

RecordingReformatter::RecordingReformatter(Environment environment, Host host)
    : env_(environment), host_(std::move(host)) {}

// A reply that still arrives after this finds alive_ expired and is ignored.
RecordingReformatter::~RecordingReformatter() {
  for (const auto& cancel : running_)
    cancel.cancel();
}

PocketType RecordingReformatter::pocketForOutputType(OutputType type) {
  using T = OutputType;
  switch (type) {
  case T::openHomeReport:
  case T::workshopRecap:
  case T::meetingMinutes:
    return PocketType::meeting;
  case T::propertyFollowUp:
  case T::prospectFollowUp:
  case T::quoteFollowUp:
  case T::email:
    return PocketType::email;
  case T::calendarEvent:
  case T::quickList:
  case T::taskReminder:
    return PocketType::list;
  default:
    return PocketType::note;
  }
}

// The pocket type goes in twice: as the request's kind and as the choice of writing style. Only
// applyTemplate passes a custom prompt.
EnhanceRequest RecordingReformatter::request(const std::string& transcript, PocketType pocket,
                                             std::optional<std::string> customPrompt) const {
  EnhanceRequest r;
  r.text = transcript;
  r.pocketType = std::string(rawValue(pocket));
  r.industry = "everyday";
  r.customPrompt = std::move(customPrompt);
  r.writingStyle = AppStyleGuide::enhanceInstructions(pocket, std::nullopt, env_.settings);
  r.userName = env_.settings.string(VoiceService::userNameKey);
  r.customDictionary = env_.voice.customDictionaryList();
  return r;
}

void RecordingReformatter::send(EnhanceRequest request, const std::string& transcript,
                                Cancellable cancel, Result done) {
  // Entries stay after their request has finished, so a reset calls cancel on finished ones too.
  running_.push_back(cancel);
  std::weak_ptr<bool> alive = alive_;
  // The reply handler can run on another thread after this object is gone, so it captures the
  // executor itself and not `this`. The executor must outlive the requests.
  Executor& main = env_.main;
  env_.voice.postEnhance(std::move(request), transcript, cancel,
                         [alive, &main, done = std::move(done)](Outcome<TidyProvider::Output> r) {
                           std::optional<Prepared> value;
                           std::string error;
                           if (r.ok())
                             value = Prepared{r.value().text, r.value().title};
                           else
                             error = APIClient::describe(r.error());
                           // The alive check belongs inside the posted work: on the main executor
                           // the object cannot go away between the check and the call of done.
                           // Checked earlier, it could be destroyed while the work waits in the
                           // queue.
                           main.post(
                               [alive, done, value = std::move(value), error = std::move(error)] {
                                 if (alive.lock())
                                   done(value, error);
                               });
                         });
}

void RecordingReformatter::customise() {
  if (isEnhancingInline_)
    return;
  preProcessCustomisations();
  showCustomiseSheet_ = true;
  changed.notify();
}

void RecordingReformatter::preProcessCustomisations() {
  if (!preProcessedResults_.empty())
    return;
  const auto done = doneState();
  const std::string transcript = done ? done->transcript : std::string();
  if (transcript.empty())
    return;
  // Shared with the callbacks, so the count stays valid for late answers even after a reset has
  // let go of preProcessingTask_.
  auto preparation = std::make_shared<Preparation>();
  preparation->serial = nextSerial_++;
  preparation->generation = generation_;
  const auto picks = quickPicks(currentUserRole(env_.settings));
  preparation->pending = static_cast<int>(picks.size());
  preProcessingTask_ = preparation;
  for (OutputType type : picks) {
    const std::string raw(rawValue(type));
    send(request(transcript, pocketForOutputType(type)), transcript, preparation->cancel,
         [this, preparation, raw, transcript](std::optional<Prepared> result, const std::string&) {
           // Counted before the checks below, so that a failed or outdated answer also brings the
           // count down.
           --preparation->pending;
           // A failed, empty or unchanged answer leaves no entry; one for an earlier recording
           // is dropped.
           if (preparation->generation != generation_ || !result || result->text.empty() ||
               isUnchanged(*result, transcript))
             return;
           preProcessedResults_[raw] = std::move(*result);
           changed.notify();
         });
  }
  changed.notify();
}

bool RecordingReformatter::isUnchanged(const Prepared& answer, const std::string& transcript) {
  // A title counts as a result of its own, even when the text is the same.
  if (answer.title)
    return false;
  auto trimmed = [](const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
      return std::string();
    // For " Hello\n" the first kept index is 1 and the last is 5, so 5 - 1 + 1 = 5 characters
    // remain and the text equals "Hello".
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  };
  return trimmed(answer.text) == trimmed(transcript);
}

std::optional<RecordingReformatter::DoneState> RecordingReformatter::doneState() const {
  return host_.doneState ? host_.doneState() : std::nullopt;
}

void RecordingReformatter::chooseOutputType(OutputType type) {
  // Title and transcript are read once, at the moment of the choice; the request and the later
  // update of the editor both use these values.
  const auto done = doneState();
  applyOutputType(type, done ? done->title : std::nullopt, done ? done->transcript : "");
}

void RecordingReformatter::chooseTemplate(const NoteTemplate& chosen) {
  const auto done = doneState();
  applyTemplate(chosen, done ? done->transcript : "", done ? done->title : std::nullopt);
}

void RecordingReformatter::applyOutputType(OutputType type, std::optional<std::string> title,
                                           std::string transcript) {
  showCustomiseSheet_ = false;
  // Set before the work is posted, so customise() already refuses to open the sheet again while
  // the work waits in the queue.
  isEnhancingInline_ = true;
  changed.notify();
  std::weak_ptr<bool> alive = alive_;
  // Taken now and compared when the work runs: a reset in between makes them differ, and the work
  // stops without touching the new recording.
  const uint64_t generation = generation_;
  env_.main.post([this, alive, generation, type, title, transcript] {
    if (!alive.lock() || generation != generation_)
      return;
    auto prepared = preProcessedResults_.find(std::string(rawValue(type)));
    if (prepared != preProcessedResults_.end()) {
      // A copy, because applyReformatting calls the host and notifies listeners; a reset from
      // there would clear the map that holds the original.
      const Prepared result = prepared->second;
      return applyReformatting(result.text, result.title, transcript, title);
    }
    // An answer got here is not cached: the cache holds what the preparation stored.
    send(request(transcript, pocketForOutputType(type)), transcript, Cancellable(),
         [this, generation, transcript, title](std::optional<Prepared> result,
                                               const std::string& error) {
           finishInline(generation, std::move(result), error,
                        "Customise enhancement failed: ", transcript, title);
         });
  });
}

void RecordingReformatter::applyTemplate(const NoteTemplate& chosen, std::string transcript,
                                         std::optional<std::string> title) {
  showCustomiseSheet_ = false;
  isEnhancingInline_ = true;
  changed.notify();
  std::weak_ptr<bool> alive = alive_;
  const uint64_t generation = generation_;
  // Built before posting, because `chosen` is a reference that may no longer be valid when the
  // work runs.
  const std::string prompt = templatePromptPrefix + chosen.prompt;
  env_.main.post([this, alive, generation, prompt, title, transcript] {
    if (!alive.lock() || generation != generation_)
      return;
    // Stored answers are not looked up: they are keyed by output type, and a template has none.
    // Each choice of a template sends a request, always of the note kind.
    send(request(transcript, PocketType::note, prompt), transcript, Cancellable(),
         [this, generation, transcript, title](std::optional<Prepared> result,
                                               const std::string& error) {
           finishInline(generation, std::move(result), error,
                        "Template enhancement failed: ", transcript, title);
         });
  });
}

void RecordingReformatter::finishInline(uint64_t generation, std::optional<Prepared> result,
                                        const std::string& error, const char* failureLine,
                                        const std::string& transcript,
                                        const std::optional<std::string>& title) {
  // The busy flag is left alone here. The reset has already cleared it, and by now it may belong
  // to a re-formatting of the new recording.
  if (generation != generation_)
    return;
  // An unchanged answer takes the failure path although the request succeeded, so the editor keeps
  // its text and the user is told why.
  const bool unchanged = result && isUnchanged(*result, transcript);
  if (!result || unchanged) {
    const std::string why = unchanged ? std::string(unchangedText) : error;
    Log::line("Recording", failureLine + why);
    // Cleared before the host hears of the failure, so a host that asks then no longer sees a
    // re-formatting running.
    isEnhancingInline_ = false;
    if (host_.showFailure)
      host_.showFailure(why);
    changed.notify();
    return;
  }
  applyReformatting(result->text, result->title, transcript, title);
}

void RecordingReformatter::applyReformatting(const std::string& text,
                                             const std::optional<std::string>& newTitle,
                                             const std::string& transcript,
                                             const std::optional<std::string>& title) {
  // The reply's title wins; without one, a note titled "Standup" stays "Standup".
  const std::optional<std::string> kept = newTitle ? newTitle : title;
  if (isAutoCopyEnabled(env_.settings)) {
    env_.pasteboard.setString(text);
    if (host_.showCopied)
      host_.showCopied();
  }
  // The transcript is stored again as it was beside the new text, so the next re-formatting starts
  // from the spoken words and not from this result.
  if (host_.setDoneState)
    host_.setDoneState(DoneState{transcript, text, kept});
  if (host_.setEditableText)
    host_.setEditableText(text);
  // With no title at all, the title field keeps what it shows.
  if (kept && host_.setEditableTitle)
    host_.setEditableTitle(*kept);
  isEnhancingInline_ = false;
  changed.notify();
}

void RecordingReformatter::dismissCustomiseSheet() {
  // The preparation goes on running, so its answers are stored for the next opening of the sheet.
  showCustomiseSheet_ = false;
  changed.notify();
}

void RecordingReformatter::resetForNewRecording() {
  // Cancelling does not take back an answer already queued on the main executor. One sent under
  // generation 1 finds 2 here and is dropped.
  ++generation_;
  for (const auto& cancel : running_)
    cancel.cancel();
  running_.clear();
  preProcessedResults_.clear();
  preProcessingTask_.reset();
  isEnhancingInline_ = false;
  showCustomiseSheet_ = false;
  changed.notify();
}

} // namespace orv
