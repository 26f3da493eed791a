// The styled path of a matched take (the style decision, the draft, its preview or swap, the
// trace of each outcome) and the panel's answers to it.
#include "app/dictation/coding/CodingPrompt.h"
#include "app/dictation/destination/AppStyleGuide.h"
#include "app/dictation/destination/DestinationKey.h"
#include "app/dictation/destination/SourceContextStyle.h"
#include "app/dictation/panel/FloatingPanelController.h"
#include "app/dictation/panel/FocusedField.h"
#include "app/dictation/text/CloudFailed.h"
#include "app/dictation/text/RuleTidy.h"
#include "app/dictation/transcription/TraceLog.h"
#include "base/ErrorText.h"
#include "base/Log.h"
#include "base/TextTrim.h"

#include <algorithm>

namespace orv {
namespace {

// One countdown length serves both the late draft's swap offer and the held preview, so changing
// it moves both.
constexpr double kDraftCountdownSeconds = 1.6;
constexpr double kCopiedFinishSeconds = 1.2;
constexpr double kNoRewriteSeconds = 4; // long enough to read why
constexpr double kKeyboardBackSeconds = 0.25;
constexpr double kNotchFoldDelaySeconds = 0.48;
constexpr double kPastedHoldSeconds = 0.9;
constexpr uint16_t kKeyReturn = 36, kKeyEnter = 76, kKeyEscape = 53, kKeyLeft = 123,
                   kKeyRight = 124;

std::string trimmedDraftText(const std::string& text) {
  return std::string(TextTrim::whitespace(text));
}

// Characters, not bytes: a cut never splits one.
size_t draftCharCount(const std::string& text) {
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "é" (C3 A9) counts as 1.
  size_t count = 0;
  for (unsigned char c : text)
    count += (c & 0xC0) != 0x80;
  return count;
}

// Cuts at the lead byte of the first character past the limit. With limit 2, "aéb" stops at the b,
// byte 3, and gives the 3 bytes of "aé". The count goes up only on lead bytes, because && skips
// the increment on the others.
std::string draftCharPrefix(const std::string& text, size_t limit) {
  size_t count = 0;
  for (size_t at = 0; at < text.size(); ++at)
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && count++ == limit)
      return text.substr(0, at);
  return text;
}

} // namespace

// What one draft was started with, for its outcome and its trace line.
struct FloatingPanelController::DraftRun {
  std::string text;
  PocketType pocket;
  std::optional<NoteSourceContext> destination;
  // Whether a non-empty style guide applied to this destination and pocket. Here it only feeds the
  // trace line.
  bool guide;
  TimePoint start;
  bool chosen = false; // the style the user picked from the question
};

// Steady time, for measuring durations. The countdown stamps shown by the view model use wall time
// instead, so the two must not be mixed.
TimePoint FloatingPanelController::now() const {
  return env_.clock ? env_.clock->now() : std::chrono::steady_clock::now();
}

// The first match wins: no source, a personal style, the tone set for the app or site, then the
// suggested pocket. A casual tone therefore shows "Casual" even where the pocket would say
// "Email".
std::string
FloatingPanelController::destinationStyleLabel(const std::optional<NoteSourceContext>& source,
                                               const SettingsStore& settings,
                                               const std::function<bool()>& hasPersonStyle) {
  if (!source)
    return "Notes";
  if (hasPersonStyle && hasPersonStyle())
    return "Your style";
  // True only when the bundle identifier is present and the host normalizes, which is what makes
  // the dereference below valid. A browser is keyed by its site, any other app by its identifier,
  // or by its name if it has none.
  const bool browser = source->bundleIdentifier &&
                       browserBundleIdentifiers().count(*source->bundleIdentifier) &&
                       normalizedWebHost(source->host);
  const std::string key = browser ? *normalizedWebHost(source->host)
                                  : source->bundleIdentifier.value_or(source->appName);
  const AppStyleGuide::Tone tone = AppStyleGuide::tone(key, settings);
  if (tone == AppStyleGuide::Tone::loose)
    return "Casual";
  if (tone == AppStyleGuide::Tone::direct)
    return "Direct";
  const auto pocket = suggestedPocket(source, settings);
  if (!pocket)
    return "Plain";
  switch (*pocket) {
  case PocketType::note:
    return "Notes";
  case PocketType::text:
    return "Casual";
  case PocketType::email:
    return "Email";
  case PocketType::list:
    return "List";
  case PocketType::social:
    return "Post";
  case PocketType::meeting:
    return "Meeting";
  case PocketType::custom:
    return "Custom";
  }
  // Reached only by a value outside the cases above, since each of them returns.
  return "Plain";
}

void FloatingPanelController::updateDestination(const std::optional<NoteSourceContext>& source) {
  if (!source) {
    viewModel.destination = std::nullopt;
    return;
  }
  // Holds the source by reference, which is fine only because destinationStyleLabel() calls it
  // before this method returns. Copy the source if the check is ever stored or run later.
  auto personStyle = [this, &source] { return env_.hasPersonStyle && env_.hasPersonStyle(source); };
  viewModel.destination = DestinationBadge::Model{
      source->bundleIdentifier, source->appName, normalizedWebHost(source->host),
      destinationStyleLabel(source, env_.settings, personStyle)};
}

// The source is recorded even when matchApp_ is off, because traces and a style picked later read
// recordingSource_. Only the label, the badge and the style examples depend on matchApp_.
void FloatingPanelController::focusChanged(const NoteSourceContext& source) {
  if (recordingSource_ == source && viewModel.target.get() == source)
    return; // the take's own source, first seen by the tracker
  recordingSource_ = source;
  viewModel.target = source;
  if (!matchApp_)
    return;
  viewModel.matchAppLabel = styleLabel(source, env_.settings);
  updateDestination(source);
  prepareTakeStyle(source);
}

// Fetches the examples that startDraft() later hands to the rewrite, so a focus change has to
// refresh them. An app with no suggested pocket is prepared as a note.
void FloatingPanelController::prepareTakeStyle(const NoteSourceContext& source) {
  if (env_.prepareStyle)
    takeExamples_ = env_.prepareStyle(
        suggestedPocket(source, env_.settings).value_or(PocketType::note), source);
}

void FloatingPanelController::decideStyle(const std::string& transcript,
                                          const std::string& finished) {
  // Kept as the text to look for in the field: runDraft() compares a late draft with it and
  // applyDraft() replaces it. The rewrite itself starts from the transcript, not from this
  // finished text.
  deliveredText_ = finished;
  scanForFollowUps(transcript);
  std::weak_ptr<FloatingPanelController> weak = weak_from_this();
  focusTracker_->styleDecision([weak, transcript](DictationFocusTracker::StyleDecision decision) {
    auto self = weak.lock();
    if (!self || self->isDismissed_)
      return;
    FloatingPanelController& c = *self;
    // Read before the tracker is stopped. A source without an app name is ignored, so the last
    // named one stays.
    if (const auto& current = c.focusTracker_->current(); current && !current->appName.empty())
      c.recordingSource_ = current;
    c.focusTracker_->stop();
    const bool confident = decision.kind == DictationFocusTracker::StyleDecision::Kind::confident;
    // An unsure decision leads to the question whatever the setting says. The setting adds the
    // question to confident decisions too.
    if (c.env_.settings.boolean("alwaysAskDictationStyle").value_or(false) || !confident)
      return c.askStyle(transcript, decision);
    c.viewModel.matchAppLabel = styleLabel(decision.app, c.env_.settings);
    c.startDraft(transcript, decision.pocket, decision.app);
  });
}

// Puts the style question on the panel. chooseStyle() continues from here with the text in
// pendingDraftSource_, and keepRaw() drops that text.
void FloatingPanelController::askStyle(
    const std::string& transcript, const std::optional<DictationFocusTracker::StyleDecision>& d) {
  // Traced only while a transcript is still held, so this check has to stay ahead of the release
  // below.
  if (heldTranscript_ && env_.trace) {
    const auto host = recordingSource_ ? normalizedWebHost(recordingSource_->host) : std::nullopt;
    env_.trace->append(env_.trace->timestamp() +
                       " asked app=" + (recordingSource_ ? recordingSource_->appName : "-") +
                       " host=" + host.value_or("-") + " pocket=- guide=NO\n");
  }
  // The answer may take any length of time, so the held words go out first. A draft made from the
  // answer then comes as a swap of delivered text.
  releaseHeldTranscript();
  pendingDraftSource_ = transcript;
  if (d && d->kind == DictationFocusTracker::StyleDecision::Kind::confident) {
    viewModel.matchAppLabel = styleLabel(d->app, env_.settings);
    viewModel.suggestedPocket = d->pocket;
    viewModel.styleQuestionSource = d->app;
    viewModel.styleQuestion = "Dictated into " + shownSourceName(d->app) + ".";
  } else {
    // Without a confident decision no style is suggested, and the question shows the tracker's
    // reason, or no text if there was no decision.
    viewModel.suggestedPocket = std::nullopt;
    viewModel.styleQuestionSource = std::nullopt;
    viewModel.styleQuestion = d ? d->reason : std::string();
  }
  const std::vector<PocketType> choices = DictationFocusTracker::styleChoices(
      viewModel.suggestedPocket.get(), focusTracker_->visited(), 3);
  viewModel.styleChoices = choices;
  // Falls back to the first choice when nothing is suggested or the suggestion is not offered. For
  // choices email, text, note and a suggestion of text, the index becomes 1.
  int highlighted = 0;
  for (size_t i = 0; i < choices.size(); ++i)
    if (viewModel.suggestedPocket.get() == choices[i])
      highlighted = int(i);
  viewModel.highlightedIndex = highlighted;
  takeKeyboard();
  viewModel.isExpanded = true;
}

// Starts a rewrite and returns at once; the answer arrives in runDraft(). Only one draft counts at
// a time, and starting a new one cancels the old.
void FloatingPanelController::startDraft(const std::string& text, PocketType pocket,
                                         const std::optional<NoteSourceContext>& destination) {
  // Dropping the token expires the older draft's weak copy, so its answer is ignored when it
  // arrives. The wait task goes too, or an old countdown could act on the new draft.
  draftTask_.reset();
  draftWaitTask_.cancel();
  const TimePoint start = now();
  bool guide = false;
  if (destination && !destination->appName.empty()) {
    const auto suggested = suggestedPocket(destination, env_.settings);
    // The guide counts only if the pocket is the one suggested for the app, or none is suggested.
    // If the app suggests email and the user picks list, guide stays false.
    if (!suggested || *suggested == pocket)
      guide = !AppStyleGuide::guideText(
                   destinationKey(destination->bundleIdentifier, destination->host), env_.settings)
                   .empty();
  }
  draftInFlight_ = std::pair(std::string(rawValue(pocket)), guide);
  viewModel.isDrafting = true;
  viewModel.isExpanded = true;
  if (!env_.styleDraft)
    return;
  // The number means nothing; the token's lifetime is the signal. draftTask_ holds the only
  // lasting reference, so resetting it cancels the draft.
  auto task = std::make_shared<int>(0);
  draftTask_ = task;
  std::weak_ptr<int> running = task;
  std::weak_ptr<FloatingPanelController> weak = weak_from_this();
  // Taken out here so that the callback can post without touching the controller from another
  // thread. It is captured by reference, so the executor has to outlive any running rewrite.
  Executor& main = env_.main;
  // The rewrite may answer on any thread; the answer is handled on the main thread.
  env_.styleDraft(text, pocket, destination, takeExamples_,
                  [weak, running, &main,
                   run = DraftRun{text, pocket, destination, guide, start,
                                  std::exchange(nextDraftChosen_, false)}](
                      Outcome<OnDeviceStyler::Draft> outcome) {
                    // Both checks run on the main thread, where the token is reset, so a draft
                    // cannot be cancelled between the check and its handling.
                    main.post([weak, running, run, outcome] {
                      auto self = weak.lock();
                      if (self && !running.expired()) // not cancelled by a newer draft or keep raw
                        self->runDraft(run, outcome);
                    });
                  });
}

// One outcome's trace line, after the destination pieces.
struct FloatingPanelController::DraftTrace {
  const char* outcome;
  std::string engine; // "cloud" or "ondevice"
  std::optional<int64_t> modelMilliseconds;
  // Characters of the trimmed draft; absent when there was no usable draft to count.
  std::optional<size_t> chars;
  bool changed;
  // How the words reached the user: "held" and the raw variants while the transcript was waiting,
  // "swap" when text had already been delivered.
  std::string deliver;
  std::optional<std::string> reason, error;
  std::optional<TimePoint> until; // the end of "took"; absent: now
};

void FloatingPanelController::traceDraft(const DraftRun& run, const DraftTrace& t) const {
  if (!env_.trace)
    return;
  const auto& d = run.destination;
  const auto host = d ? normalizedWebHost(d->host) : std::nullopt;
  // Runs from the start of the draft to t.until, or to now if that is absent.
  const auto took =
      std::chrono::duration_cast<std::chrono::milliseconds>(t.until.value_or(now()) - run.start)
          .count();
  std::string line = env_.trace->timestamp() + " " + t.outcome + " app=" + (d ? d->appName : "-") +
                     " host=" + host.value_or("-") +
                     " pocket=" + std::string(rawValue(run.pocket)) +
                     " guide=" + (run.guide ? "yes" : "NO") + " engine=" + t.engine +
                     " took=" + std::to_string(took) + "ms";
  if (t.modelMilliseconds)
    line += " model=" + std::to_string(*t.modelMilliseconds) + "ms";
  if (t.chars)
    line += " chars=" + std::to_string(*t.chars);
  line += std::string(" changed=") + (t.changed ? "yes" : "no") + " deliver=" + t.deliver;
  // Reasons and errors are cut to 80 and 160 characters, which bounds the length of the line.
  if (t.reason)
    line += " reason=" + draftCharPrefix(*t.reason, 80);
  if (t.error)
    line += " error=" + draftCharPrefix(*t.error, 160);
  env_.trace->append(line + "\n");
}

void FloatingPanelController::draftFailed(const DraftRun& run, std::exception_ptr error) {
  Log::line("FloatingPanel", "Draft failed: " + ErrorText::of(error));
  std::optional<std::string> reason;
  // An exception_ptr can only be examined by rethrowing it. CloudFailed gives up its reason and
  // the error beneath it; any other exception is described as it is.
  std::exception_ptr described = error;
  try {
    std::rethrow_exception(error);
  } catch (const OnDeviceStyler::CloudFailed& failed) {
    reason = failed.reason;
    described = failed.underlying;
  } catch (...) {
  }
  draftInFlight_.reset();
  // Traced before the release, because the delivery word depends on whether a transcript is held
  // at this moment.
  traceDraft(run,
             {"rewrite-failed", "cloud", std::nullopt, std::nullopt, false,
              heldTranscript_ ? "held" : "swap", reason, ErrorText::of(described), std::nullopt});
  viewModel.isDrafting = false;
  releaseHeldTranscript();
  finishAfterDraft();
}

// Sorts an answer into failure, fallback to raw, held transcript or swap of delivered text. Each
// way that ends without a draft to offer must still release a held transcript, or the user's words
// would not arrive.
void FloatingPanelController::runDraft(const DraftRun& run,
                                       const Outcome<OnDeviceStyler::Draft>& outcome) {
  // Tested before isDismissed_, so a failure is logged and traced even after the panel has gone. A
  // successful answer is dropped in that case.
  if (!outcome.ok())
    return draftFailed(run, outcome.error());
  if (isDismissed_)
    return;
  viewModel.isDrafting = false;
  draftInFlight_.reset();
  const OnDeviceStyler::Draft& draft = outcome.value();
  const std::string engine = draft.engine == OnDeviceStyler::Engine::cloud ? "cloud" : "ondevice";
  const std::string pocket(rawValue(run.pocket));
  if (draft.fellBackToRaw) {
    std::string deliver = "swap";
    bool changed = false;
    if (heldTranscript_) {
      // The rewrite gave nothing, so the held words get the rule-based tidy instead. They are
      // replaced before the release below so that the release works with the tidied text.
      const auto tidied = OnDeviceStyler::ruleTidy(*heldTranscript_);
      changed = tidied.has_value();
      deliver = changed ? "raw-tidied" : "raw";
      if (tidied)
        heldTranscript_ = *tidied;
    }
    traceDraft(run, {"rewrite-failed", engine, draft.modelMilliseconds, std::nullopt, changed,
                     deliver, draft.reason, std::nullopt, std::nullopt});
    // The release stands first because || would skip it if run.chosen were tested first and true.
    // The notice appears only if the user was waiting for a rewrite, by a held take or a picked
    // style.
    const bool asked = releaseHeldTranscript() || run.chosen;
    return asked && hasNoRewriteBehind(draft) ? sayNoRewrite() : finishAfterDraft();
  }
  const std::string styled = trimmedDraftText(draft.text);
  auto trace = [&](const char* word, std::optional<size_t> chars, bool changed,
                   const char* deliver) {
    traceDraft(
        run,
        {word, engine, draft.modelMilliseconds, chars, changed, deliver, draft.reason, {}, {}});
  };
  // Nothing has been delivered yet on this branch, so the styled text can go out in place of the
  // raw text rather than replace it.
  if (heldTranscript_) {
    const bool changed = styled != trimmedDraftText(*heldTranscript_);
    if (styled.empty()) {
      trace("empty-draft", std::nullopt, false, "held");
      releaseHeldTranscript();
      return finishAfterDraft();
    }
    // A style take whose words came back as said, with no model here: no draft to offer.
    if (!changed && hasNoRewriteBehind(draft)) {
      trace("styled", draftCharCount(styled), false, "raw");
      releaseHeldTranscript();
      return sayNoRewrite();
    }
    if (env_.panel.usesNotch()) {
      std::weak_ptr<FloatingPanelController> weak = weak_from_this();
      // Used as the end of "took", so the preview's wait is left out. A draft ready after 900 ms
      // and accepted 1.6 s later is traced as took=900ms.
      const TimePoint builtAt = now();
      // The trace waits until the preview is resolved, since only then is it known which text won.
      // The callback is stored in the controller's own heldPreview_, so a strong pointer here
      // would keep the controller alive.
      auto traceWith = [weak, run, draft, engine, styled, changed, builtAt](bool kept) {
        if (auto self = weak.lock())
          self->traceDraft(run, {"styled", engine, draft.modelMilliseconds, draftCharCount(styled),
                                 kept ? false : changed, kept ? "held-kept-raw" : "held",
                                 draft.reason, std::nullopt, builtAt});
      };
      return showHeldPreview({styled, engine, pocket, [traceWith] { traceWith(false); },
                              [traceWith] { traceWith(true); }});
    }
    trace("styled", draftCharCount(styled), changed, "held");
    // The timeout is cancelled and the transcript taken out before delivery, so no other path can
    // also deliver the raw words.
    holdTimeoutTask_.cancel();
    const std::string raw = std::exchange(heldTranscript_, std::nullopt).value();
    deliver(styled, raw, engine, pocket);
    viewModel.isExpanded = false;
    return finishAfterDraft();
  }
  // From here on nothing is held: the raw text is already out, and an empty draft leaves it as it
  // stands.
  if (styled.empty()) {
    trace("empty-draft", std::nullopt, false, "swap");
    return finishAfterDraft();
  }
  const char* word = holdTimedOut_ ? "late-draft" : "styled";
  // The field already holds these words, so there is nothing to swap and no countdown to show.
  if (deliveredText_ == styled) {
    trace(word, draftCharCount(styled), false, "swap");
    // A style the user picked that came back as said from the server, with no model here:
    // there is no rewrite to be had, and the pill says so rather than nothing.
    if (run.chosen && hasNoRewriteBehind(draft))
      return sayNoRewrite();
    return finishAfterDraft();
  }
  trace(word, draftCharCount(styled), true, "swap");
  lateDraft(styled);
}

// The reason is matched by its start, so any detail after "unavailable" is accepted. A missing
// reason counts as no match.
bool FloatingPanelController::hasNoRewriteBehind(const OnDeviceStyler::Draft& draft) {
  return draft.engine == OnDeviceStyler::Engine::cloud &&
         draft.reason.value_or("").starts_with("unavailable");
}

void FloatingPanelController::sayNoRewrite() {
  viewModel.pastedLabel = std::string(noRewriteLabel);
  viewModel.finalTranscript = noRewriteText;
  viewModel.isExpanded = true;
  // Shares draftWaitTask_ with the countdowns, so a new draft or keepRaw() cancels this ending as
  // well.
  draftWaitTask_ = env_.main.postAfter(
      seconds(kNoRewriteSeconds), weakly([](FloatingPanelController& c) { c.finishAfterDraft(); }));
}

// Offers to replace text that was already delivered. If no key or click settles it, the countdown
// applies the draft. handlePanelKey() treats the offer as open only while both the draft and its
// start time are set.
void FloatingPanelController::lateDraft(const std::string& styled) {
  viewModel.draft = styled;
  viewModel.draftCountdownStartedAt =
      env_.clock ? env_.clock->wallNow() : std::chrono::system_clock::now();
  viewModel.isExpanded = true;
  draftWaitTask_ =
      env_.main.postAfter(seconds(kDraftCountdownSeconds), weakly([](FloatingPanelController& c) {
                            if (!c.isDismissed_ && c.viewModel.draft.get())
                              c.applyDraft();
                          }));
}

// Shows the styled text before anything is delivered. It ends in resolveHeldPreview(), by a key,
// by keepRaw() or by the countdown, which picks the styled text.
void FloatingPanelController::showHeldPreview(HeldDraftPreview preview) {
  holdTimeoutTask_.cancel(); // the hold can no longer paste the raw text
  // Copied before the move on the next line, which leaves preview.styled unusable.
  viewModel.draft = preview.styled;
  heldPreview_ = std::move(preview);
  viewModel.draftCountdownStartedAt =
      env_.clock ? env_.clock->wallNow() : std::chrono::system_clock::now();
  viewModel.isExpanded = true;
  takeKeyboard();
  draftPreviewTask_.cancel();
  draftPreviewTask_ =
      env_.main.postAfter(seconds(kDraftCountdownSeconds), weakly([](FloatingPanelController& c) {
                            if (c.isDismissed_)
                              return;
                            // The handle is cleared first because resolveHeldPreview() cancels
                            // draftPreviewTask_, which would otherwise be the task now running.
                            c.draftPreviewTask_ = {};
                            c.resolveHeldPreview(true, true);
                          }));
}

// Delivers exactly one of the two texts. Returns true only if this call did so, and false if there
// was no preview or the transcript was no longer held; keepRaw() relies on that to choose how to
// close.
bool FloatingPanelController::resolveHeldPreview(bool useStyled, bool finishAfter) {
  if (!heldPreview_)
    return false;
  // Taken out at once, so a key press and the countdown cannot both resolve the same preview.
  const HeldDraftPreview preview = std::exchange(heldPreview_, std::nullopt).value();
  draftPreviewTask_.cancel();
  viewModel.draftCountdownStartedAt = std::nullopt;
  viewModel.draft = std::nullopt;
  // The keyboard is given up before the text is delivered below.
  env_.panel.releaseKeyboard();
  notchPastedFoldDelay_ = env_.panel.usesNotch() ? kNotchFoldDelaySeconds : 0;
  if (!heldTranscript_)
    return false;
  if (useStyled) {
    const std::string raw = std::exchange(heldTranscript_, std::nullopt).value();
    holdTimeoutTask_.cancel();
    preview.traceStyled();
    deliver(preview.styled, raw, preview.engine, preview.pocket);
  } else {
    preview.traceKeptRaw();
    releaseHeldTranscript();
  }
  viewModel.isExpanded = false;
  if (finishAfter) {
    // The keys are taken back a quarter of a second after the delivery, and only if
    // restoreKeyboard() then finds an offer to answer.
    keyboardTask_ =
        env_.main.postAfter(seconds(kKeyboardBackSeconds),
                            weakly([](FloatingPanelController& c) { c.restoreKeyboard(); }));
    finishAfterDraft();
  }
  return true;
}

// The common end of each draft path. Without matchApp_ the panel closes; with it the pill folds
// and stays until follow-up work is idle.
void FloatingPanelController::finishAfterDraft() {
  if (isDismissed_)
    return;
  if (!matchApp_)
    return dismissPanel();
  pillFinished_ = true;
  viewModel.isExpanded = false;
  viewModel.expandedActionID = std::nullopt;
  if (followUpIdle())
    foldAfterPastedHold();
}

// Closes the panel, but not before a notch paste has been visible long enough. The callback runs
// only after such a wait; when no time remains, this method handles the closing itself.
void FloatingPanelController::dismissAfterPastedHold(std::function<void()> then) {
  if (env_.panel.usesNotch() && notchPastedAt_) {
    const double since = std::chrono::duration<double>(now() - *notchPastedAt_).count();
    // With a fold delay of 0.48 s and a paste 0.5 s ago, 0.48 + 0.9 - 0.5 leaves 0.88 s to wait.
    const double remaining = notchPastedFoldDelay_ + kPastedHoldSeconds - since;
    if (remaining > 0) {
      pastedHoldTask_.cancel();
      pastedHoldTask_ =
          env_.main.postAfter(seconds(remaining), weakly([then](FloatingPanelController& c) {
                                if (c.isDismissed_)
                                  return;
                                c.pastedHoldTask_ = {};
                                then();
                              }));
      return;
    }
  }
  // Closing would end the take and with it the undo of a rewrite: close when the offer ends.
  if (undoTake_) {
    closeWhenUndoEnds_ = true;
    return;
  }
  dismissPanel();
}

bool FloatingPanelController::hasFollowUpContent() const {
  return viewModel.hasActionContent();
}

void FloatingPanelController::chooseStyle(PocketType pocket) {
  env_.panel.releaseKeyboard();
  if (pendingDraftSource_) {
    // Taking the text out means a second choice for the same question starts no second draft.
    const std::string text = std::exchange(pendingDraftSource_, std::nullopt).value();
    viewModel.styleQuestion = std::nullopt;
    viewModel.matchAppLabel = displayName(pocket, env_.settings) + " style";
    // Must be set before startDraft(), which moves it into the run and clears it, so that only
    // this draft counts as picked by the user.
    nextDraftChosen_ = true;
    startDraft(text, pocket, recordingSource_);
  }
  resumeOfferKeyboard();
}

// Accepts whichever draft is on offer. A held preview is delivered for the first time; a late
// draft replaces deliveredText_ in the field, or goes to the pasteboard if the replacement fails.
void FloatingPanelController::applyDraft() {
  if (heldPreview_) {
    resolveHeldPreview(true, true);
    return;
  }
  const std::optional<std::string> draft = viewModel.draft.get();
  if (!draft || !deliveredText_)
    return;
  viewModel.draftCountdownStartedAt = std::nullopt;
  env_.panel.releaseKeyboard();
  draftWaitTask_.cancel();
  if (replaceFocusedText(env_.delivery.accessibility(), env_.settings, *deliveredText_, *draft,
                         deliveredElement_)) {
    // The field now contains the draft, so a later swap has to search for this text.
    deliveredText_ = *draft;
    copyIfAutoCopy(*draft);
    viewModel.draft = std::nullopt;
    if (env_.panel.usesNotch())
      notchPastedAt_ = now();
    viewModel.finalTranscript = *draft;
    finishAfterDraft();
  } else {
    env_.delivery.copyToPasteboard(*draft); // whatever the auto-copy setting says
    viewModel.draft = std::nullopt;
    viewModel.pastedLabel = std::string("Copied");
    viewModel.finalTranscript = "Copied. Paste to replace.";
    draftWaitTask_ =
        env_.main.postAfter(seconds(kCopiedFinishSeconds),
                            weakly([](FloatingPanelController& c) { c.finishAfterDraft(); }));
  }
  // Comes last because restoreKeyboard() does nothing while a draft is still set; both branches
  // have cleared it by now.
  restoreKeyboard();
}

// Resolves a held preview as raw before clearing the rest, then cancels the draft, the action scan
// and any open question. Dropping draftTask_ makes a rewrite still running count for nothing.
void FloatingPanelController::keepRaw() {
  const bool resolved = resolveHeldPreview(false, false);
  env_.panel.releaseKeyboard();
  draftTask_.reset();
  draftWaitTask_.cancel();
  actionScanTask_.reset();
  viewModel.isFindingActions = false;
  viewModel.clearActions();
  pendingDraftSource_.reset();
  viewModel.draft = std::nullopt;
  viewModel.draftCountdownStartedAt = std::nullopt;
  viewModel.styleQuestion = std::nullopt;
  viewModel.isDrafting = false;
  // With no preview resolved there is no fresh paste to show, so the panel closes at once.
  // Otherwise it folds after the pasted hold.
  if (!resolved)
    return dismissPanel();
  followUpTask_.cancel();
  followUpWatchRunning_ = false;
  foldAfterPastedHold();
}

// Returns true when the key was used. A draft's countdown comes first, then the style question,
// then the follow-up offer.
bool FloatingPanelController::handlePanelKey(uint16_t keyCode) {
  if (viewModel.draft.get() && viewModel.draftCountdownStartedAt.get()) {
    // During a countdown Escape keeps the raw text and any other key accepts the draft at once.
    if (keyCode == kKeyEscape)
      keepRaw();
    else
      applyDraft();
    return true;
  }
  const std::vector<PocketType> choices = viewModel.styleChoices.get();
  if (!viewModel.styleQuestion.get() || choices.empty())
    return handleOfferKey(keyCode);
  const int n = int(choices.size());
  switch (keyCode) {
  case kKeyRight:
    viewModel.highlightedIndex = (viewModel.highlightedIndex.get() + 1) % n;
    return true;
  case kKeyLeft:
    // Adding n keeps the value from going negative, as % keeps the sign in C++. With 3 choices,
    // left from 0 gives (0 - 1 + 3) % 3 = 2.
    viewModel.highlightedIndex = (viewModel.highlightedIndex.get() - 1 + n) % n;
    return true;
  case kKeyReturn:
  case kKeyEnter:
    chooseStyle(choices[std::clamp(viewModel.highlightedIndex.get(), 0, n - 1)]);
    return true;
  case kKeyEscape:
    keepRaw();
    return true;
  default:
    return false;
  }
}

bool FloatingPanelController::handleOfferKey(uint16_t keyCode) {
  const int n = int(viewModel.pendingActions.get().size());
  // A provisional action cannot be answered yet, so its keys are passed on unused.
  if (n == 0 || viewModel.actionIsProvisional.get())
    return false;
  switch (keyCode) {
  case kKeyRight:
  case kKeyLeft:
    if (n < 2)
      return false;
    // Left adds n - 1, which is one step back with wrapping: with 3 actions, 0 becomes 2. A single
    // action leaves the arrows unused.
    viewModel.focusedActionIndex =
        (viewModel.focusedActionIndex.get() + (keyCode == kKeyRight ? 1 : n - 1)) % n;
    followFocusedAction();
    return true;
  case kKeyReturn:
  case kKeyEnter:
    // Return works in two steps: the first opens the focused action, the next confirms it. Escape
    // undoes them in turn, closing an open action before skipping the offer.
    if (viewModel.expandedAction())
      confirmAction();
    else if (const auto focused = viewModel.focusedAction())
      expandAction(*focused);
    return true;
  case kKeyEscape:
    if (viewModel.expandedAction())
      collapseAction();
    else
      skipAction();
    return true;
  default:
    return false;
  }
}

void FloatingPanelController::takeKeyboard() {
  if (behind_)
    return; // its card is gone: the keys are the new take's
  std::weak_ptr<FloatingPanelController> weak = weak_from_this();
  // The panel's handler holds the controller weakly, and a key that arrives after it has gone is
  // reported as unused.
  env_.panel.takeKeyboard([weak](uint16_t keyCode) {
    auto self = weak.lock();
    return self && self->handlePanelKey(keyCode);
  });
}

// Takes the keys back only for a settled follow-up offer. An open draft or style question manages
// the keyboard itself, so this leaves it alone.
void FloatingPanelController::restoreKeyboard() {
  if (isDismissed_ || viewModel.draft.get() || viewModel.styleQuestion.get())
    return;
  if (viewModel.hasPendingActions() && !viewModel.actionIsProvisional.get())
    takeKeyboard();
}

} // namespace orv
