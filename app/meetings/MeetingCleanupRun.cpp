/*
 * Works through the transcript slices in a chain of callbacks on the main executor and hands one
 * merged result to done_. analyseNext runs again after each answer and moves on to summarise when
 * the slices are done, the time is nearly up or a call fails; finish then combines whatever was
 * analysed with the remaining slices unchanged. The callbacks hold shared pointers to the run, so
 * it lives on without its creator.
 */
#include "app/meetings/MeetingCleanupRun.h"

#include "app/meetings/MeetingTranscriptCleaning.h"
#include "base/TextJoin.h"
#include "base/TextTrim.h"

#include <algorithm>

namespace orv {

namespace {

// No model call starts with this much time left, or less.
constexpr double minimumCallSeconds = 0.5;
constexpr std::size_t itemLimit = 8;

} // namespace

// The budget starts counting here, not in start(). The object must be owned by a shared_ptr before
// start() is called, since that uses shared_from_this.
MeetingCleanupRun::MeetingCleanupRun(std::string transcript, std::vector<std::string> inviteNames,
                                     std::shared_ptr<MeetingTranscriptCleaning> cleaner,
                                     double budget, const Clock& clock, Executor& main,
                                     MeetingTranscriptCleanup::Done done)
    : transcript_(std::move(transcript)), inviteNames_(std::move(inviteNames)),
      cleaner_(std::move(cleaner)), clock_(clock), main_(main), done_(std::move(done)),
      deadline_(clock.now() + seconds(budget)) {}

void MeetingCleanupRun::start() {
  main_.post([self = shared_from_this()] {
    self->slices_ = MeetingTranscriptCleanup::slices(self->transcript_);
    self->analyseNext();
  });
}

double MeetingCleanupRun::secondsLeft() const {
  return toSeconds(deadline_ - clock_.now());
}

template <class T> void MeetingCleanupRun::race(Call<T> call, Result<T> then) {
  Cancellable cancelCall;
  // The timer only requests cancellation, and the result is passed on when the call itself
  // answers. A deadline already passed gives a delay of zero.
  const Cancellable timer =
      main_.postAfter(seconds(std::max(secondsLeft(), 0.0)), [cancelCall] { cancelCall.cancel(); });
  call(cancelCall, [self = shared_from_this(), timer, then](Outcome<T> answer) {
    // Moves to the main executor, because analyses_ is read and extended there without a lock.
    // Failure and cancellation both arrive as an empty result.
    self->main_.post([timer, then, answer = std::move(answer)] {
      timer.cancel();
      then(answer.ok() ? std::optional<T>(answer.value()) : std::nullopt);
    });
  });
}

void MeetingCleanupRun::analyseNext() {
  // Answers are appended in order, so their count is also the index of the next slice.
  const auto index = analyses_.size();
  if (index == slices_.size() || secondsLeft() <= minimumCallSeconds)
    return summarise();
  race<MeetingChunkAnalysis>(
      [self = shared_from_this(), index](Cancellable cancelled, auto answer) {
        self->cleaner_->analyse(self->slices_[index], self->inviteNames_, std::move(cancelled),
                                std::move(answer));
      },
      [self = shared_from_this()](std::optional<MeetingChunkAnalysis> analysis) {
        if (!analysis)
          return self->summarise(); // this slice and every later one stay as sliced
        self->analyses_.push_back(std::move(*analysis));
        self->analyseNext();
      });
}

void MeetingCleanupRun::summarise() {
  if (analyses_.empty())
    return done_(std::nullopt);
  std::vector<std::string> overviews;
  for (const auto& analysis : analyses_)
    if (!analysis.overview.empty())
      overviews.push_back(analysis.overview);
  std::string fallback = TextJoin::joined(overviews, " ");
  // A single analysis needs no joining, so its own overview is the result.
  if (analyses_.size() == 1 || secondsLeft() <= minimumCallSeconds)
    return finish(std::move(fallback));
  race<std::string>(
      [self = shared_from_this(), overviews](Cancellable cancelled, auto answer) {
        self->cleaner_->joinSummaries(overviews, std::move(cancelled), std::move(answer));
      },
      [self = shared_from_this(), fallback](std::optional<std::string> joined) {
        const auto trimmed = joined ? TextTrim::whitespace(*joined) : std::string_view();
        // trimmed is a view into joined, so it is copied before the callback returns.
        self->finish(trimmed.empty() ? fallback : std::string(trimmed));
      });
}

void MeetingCleanupRun::finish(std::string overview) {
  MeetingCleanupOutcome outcome;
  std::vector<std::string> texts;
  std::vector<MeetingNameGuess> guesses;
  std::vector<std::string> keyPoints;
  std::vector<std::string> decisions;
  std::vector<MeetingChunkAnalysis::Action> actions;
  for (std::size_t i = 0; i < slices_.size(); ++i) {
    // With 5 slices and 3 analyses, slices 3 and 4 (counted from 0) go in unchanged, and the
    // outcome reports 3 done of 5.
    if (i >= analyses_.size()) {
      texts.push_back(slices_[i]);
      continue;
    }
    const auto& analysis = analyses_[i];
    auto [fixed, applied] = MeetingTranscriptCleanup::applyFixes(analysis.fixes, slices_[i]);
    texts.push_back(std::move(fixed));
    outcome.appliedFixes.insert(outcome.appliedFixes.end(), applied.begin(), applied.end());
    guesses.insert(guesses.end(), analysis.names.begin(), analysis.names.end());
    keyPoints.insert(keyPoints.end(), analysis.keyPoints.begin(), analysis.keyPoints.end());
    decisions.insert(decisions.end(), analysis.decisions.begin(), analysis.decisions.end());
    actions.insert(actions.end(), analysis.actions.begin(), analysis.actions.end());
  }
  // Names are judged on the transcript as handed in, not the fixed text.
  outcome.speakerNames = MeetingTranscriptCleanup::acceptedNames(guesses, transcript_);
  // Names go in after the slices are joined. The actions below need the same accepted names, so
  // acceptedNames has to come before both.
  outcome.cleanedTranscript = MeetingTranscriptCleanup::applySpeakerNames(
      outcome.speakerNames, TextJoin::joined(texts, "\n\n"));
  outcome.summary = {std::move(overview),
                     MeetingTranscriptCleanup::distinctItems(keyPoints, itemLimit),
                     MeetingTranscriptCleanup::distinctItems(decisions, itemLimit),
                     MeetingTranscriptCleanup::mergedActions(actions, outcome.speakerNames)};
  outcome.slicesDone = static_cast<long>(analyses_.size());
  outcome.slicesTotal = static_cast<long>(slices_.size());
  done_(std::move(outcome));
}

} // namespace orv
