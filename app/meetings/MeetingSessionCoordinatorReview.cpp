// The user's decisions on a meeting session: review answers, repositories, the agent jobs that
// approved prompts start, and the action cards' confirm, edit and dismiss.
#include "app/meetings/MeetingSessionCoordinator.h"

#include "base/Crypto.h"
#include "base/Log.h"
#include "base/TextTrimming.h"
#include "common/MeetingAgentJobRequest.h"
#include "common/MeetingJSONEncoder.h"
#include "common/MeetingLiveError.h"

#include <algorithm>

namespace orv {

namespace {

// Connects the model's user callbacks to methods that change review cards, agent jobs and
// insights; cards and jobs are copied from the model, edited, set back and saved in a snapshot.
// Submitting moves the session from awaitingReview to running, with one job for each prompt that
// has a repository, or straight to completed. Launcher answers go through takeJob and then
// pollJobs, which asks again until the jobs are final and no cancel is pending, and then completes
// the session. Insight decisions pass through changeInsight, which locks what they touch.
bool isFinal(MeetingAgentJobStatus status) {
  return status != MeetingAgentJobStatus::queued && status != MeetingAgentJobStatus::running;
}

// The pointer leads into the given vector, so callers finish with it before they move the vector
// into the model. It is null when no card has the id.
MeetingReviewCard* findCard(std::vector<MeetingReviewCard>& cards, const std::string& id) {
  auto it = std::find_if(cards.begin(), cards.end(), [&](const auto& c) { return c.id == id; });
  return it == cards.end() ? nullptr : &*it;
}

// What the job row says about a start that failed.
std::string startFailureText(const std::exception_ptr& error) {
  // Rethrowing is the way to reach the type behind an exception_ptr. Only a MeetingLiveError
  // supplies its own text; anything else falls through to the fixed sentence.
  try {
    std::rethrow_exception(error);
  } catch (const MeetingLiveError& e) {
    return e.description();
  } catch (...) {
  }
  return "Claude Code could not be started for this task.";
}

// A launcher job identifier: letters, digits and dashes only.
std::string newJobID() {
  // Twelve random bytes become 24 hex digits, which keeps to the allowed characters.
  return "job-" + Crypto::hex(Crypto::randomBytes(12));
}

} // namespace

void MeetingSessionCoordinator::installReviewHandlers() {
  // Each handler does nothing once the session is gone.
  auto with = [life = owner()](auto action) { return life.bind(action); };
  model->onAnswer.set(
      with([](MeetingSessionCoordinator& s, const std::string& card, const std::string& question,
              MeetingAnswer a) { s.answer(card, question, a); }));
  model->onChooseRepo.set(with([](MeetingSessionCoordinator& s, const std::string& card,
                                  const std::string& path) { s.chooseRepo(card, path); }));
  model->onSubmitReview.set(with([](MeetingSessionCoordinator& s) { s.submitReview(); }));
  model->onCancelJob.set(
      with([](MeetingSessionCoordinator& s, const std::string& id) { s.cancelJob(id); }));
  model->onConfirmInsight.set(
      with([](MeetingSessionCoordinator& s, const std::string& id) { s.confirmInsight(id); }));
  model->onDismissInsight.set(
      with([](MeetingSessionCoordinator& s, const std::string& id) { s.dismissInsight(id); }));
  model->onEditInsight.set(with([](MeetingSessionCoordinator& s, const std::string& id,
                                   const std::string& text) { s.editInsight(id, text); }));
}

void MeetingSessionCoordinator::answer(const std::string& cardID, const std::string& questionID,
                                       MeetingAnswer answer) {
  auto cards = model->reviewCards.get();
  MeetingReviewCard* card = findCard(cards, cardID);
  // Once a card has a job its answers are fixed, because the job's request was built from them.
  if (!card || card->jobID)
    return;
  auto q = std::find_if(card->questions.begin(), card->questions.end(),
                        [&](const auto& question) { return question.id == questionID; });
  // The agent never does what has an effect outside the repository.
  if (q == card->questions.end() || (answer == MeetingAnswer::yes && q->isExternalEffect))
    return;
  q->answer = answer;
  model->reviewCards.set(std::move(cards));
  saveSnapshot();
}

void MeetingSessionCoordinator::chooseRepo(const std::string& cardID, const std::string& repoPath) {
  auto cards = model->reviewCards.get();
  MeetingReviewCard* card = findCard(cards, cardID);
  if (!card || card->jobID)
    return;
  // The path must equal one of the card's candidates; the empty path is accepted without being
  // among them.
  const bool offered =
      repoPath.empty() ||
      std::any_of(card->repoCandidates.begin(), card->repoCandidates.end(),
                  [&](const MeetingRepoCandidate& c) { return c.path == repoPath; });
  if (!offered)
    return;
  card->chosenRepoPath = repoPath;
  model->reviewCards.set(std::move(cards));
  saveSnapshot();
}

// Builds the encoded request for one prompt. The result is empty when the prompt has no repository
// or no card, or when encoding fails; startJob then records a failed job instead of calling the
// launcher.
std::optional<std::string> MeetingSessionCoordinator::jobRequest(const MeetingClaudePrompt& prompt,
                                                                 const std::string& jobID) const {
  if (!prompt.repoPath || prompt.cardIDs.empty())
    return std::nullopt;
  MeetingAgentJobRequest request;
  request.jobID = jobID;
  request.sessionID = model->sessionID.get();
  request.cardID = prompt.cardIDs.front();
  request.repoPath = *prompt.repoPath;
  request.task = prompt.task;
  request.approvedQuestions = prompt.approvedQuestions;
  const auto& segments = model->segments.get();
  for (const auto& id : prompt.evidenceSegmentIDs) {
    // Evidence is the text of final segments, in the order the prompt names them. An id that
    // matches no final segment is left out.
    auto it = std::find_if(segments.begin(), segments.end(),
                           [&](const auto& s) { return s.id == id && s.isFinal; });
    if (it != segments.end())
      request.evidence.push_back(it->text);
  }
  // The launcher returns a finished job of the same content instead of running it again.
  std::string content = request.repoPath + '\0' + request.task;
  // The separators keep different lists apart: without them the questions "ab", "c" and "a", "bc"
  // would hash alike. Evidence gets another separator, so a question is not mistaken for evidence.
  // The job and session ids stay out of the hash, so the same work hashes the same under a new id.
  for (const auto& q : request.approvedQuestions)
    content += '\0' + q;
  for (const auto& e : request.evidence)
    content += '\1' + e;
  request.contentHash = Crypto::hex(Crypto::sha256(content));
  auto encoded = meetingJSONEncoder().encode(request);
  if (!encoded)
    return std::nullopt;
  return std::move(*encoded.text);
}

void MeetingSessionCoordinator::submitReview() {
  // A second submit is ignored, since the first one has already moved the phase on.
  if (model->phase.get() != MeetingSessionPhase::awaitingReview)
    return;
  std::vector<MeetingClaudePrompt> sendable;
  for (auto& prompt : MeetingClaudePrompt::prompts(model->reviewCards.get()))
    if (prompt.repoPath)
      sendable.push_back(std::move(prompt));
  if (sendable.empty() || !deps.jobs) {
    if (!sendable.empty())
      Log::line("Meeting", "No agent launcher: the approved prompts are not sent");
    setPhase(MeetingSessionPhase::completed);
    return;
  }
  // The phase must be running before the first startJob: a request that cannot be prepared calls
  // pollJobs at once, and that completes the session only from running.
  setPhase(MeetingSessionPhase::running);
  for (const auto& prompt : sendable)
    startJob(prompt);
}

// Records the job in the model and links its cards before the launcher is called, because takeJob
// looks up the row by this id and drops an answer that finds none.
void MeetingSessionCoordinator::startJob(const MeetingClaudePrompt& prompt) {
  const std::string jobID = newJobID();
  auto request = jobRequest(prompt, jobID);
  // The row shows at once, queued, until the launcher answers.
  MeetingAgentJob job;
  job.id = jobID;
  job.cardID = prompt.cardIDs.front();
  job.repoPath = *prompt.repoPath;
  if (!request) {
    job.status = MeetingAgentJobStatus::failed;
    job.blockers = {"This task could not be prepared for Claude Code."};
  }
  auto jobs = model->jobs.get();
  jobs.push_back(job);
  model->jobs.set(std::move(jobs));
  auto cards = model->reviewCards.get();
  // One prompt can cover several cards; all of them get the same job id, which also closes them to
  // answer and chooseRepo.
  for (const auto& id : prompt.cardIDs)
    if (auto* card = findCard(cards, id))
      card->jobID = jobID;
  model->reviewCards.set(std::move(cards));
  saveSnapshot();
  // No launcher answer will follow for this job, so the check for completion has to happen here.
  if (!request)
    return pollJobs();
  deps.jobs->startJob(std::move(*request),
                      owner().bindOn(*deps.sleep, [jobID](MeetingSessionCoordinator& self,
                                                          Outcome<MeetingAgentJob> job) {
                        self.takeJob(jobID, job, true);
                        self.pollJobs();
                      }));
}

// Merges one launcher answer into the row with the asked id. Only a start may turn an error into a
// failed job; for status and cancel calls the next poll can still bring the real state.
void MeetingSessionCoordinator::takeJob(const std::string& askedID,
                                        Outcome<MeetingAgentJob> outcome, bool isStart) {
  auto jobs = model->jobs.get();
  auto it = std::find_if(jobs.begin(), jobs.end(), [&](const auto& j) { return j.id == askedID; });
  if (it == jobs.end())
    return;
  if (!outcome.ok()) {
    // A failed status or cancel call leaves the job as it was; a failed start fails the job.
    logFailure(outcome.error());
    // A job the user cancelled while its start was under way stays cancelled when that start
    // fails.
    if (!isStart || isFinal(it->status))
      return;
    it->status = MeetingAgentJobStatus::failed;
    it->blockers = {startFailureText(outcome.error())};
  } else {
    const MeetingAgentJob& answered = outcome.value();
    // The launcher may answer with the earlier job that did the same work.
    if (answered.id != askedID) {
      // The row takes over the answered id as well, so cards still holding the asked id would
      // point to a job that is no longer listed.
      auto cards = model->reviewCards.get();
      for (auto& card : cards)
        if (card.jobID == askedID)
          card.jobID = answered.id;
      model->reviewCards.set(std::move(cards));
    }
    // A cancel that the launcher has not seen yet is not undone by an older answer.
    if (it->status == MeetingAgentJobStatus::cancelled && !isFinal(answered.status))
      return;
    *it = answered;
  }
  model->jobs.set(std::move(jobs));
  saveSnapshot();
}

// Either finishes the session or arms one timer for the next status round. It is called after each
// launcher answer to a start or cancel and at the end of a round, so it must be harmless to call
// repeatedly.
void MeetingSessionCoordinator::pollJobs() {
  const auto& jobs = model->jobs.get();
  // A cancel counts once the launcher has answered it.
  const bool allDone = cancelling_.empty() &&
                       std::all_of(jobs.begin(), jobs.end(),
                                   [](const MeetingAgentJob& j) { return isFinal(j.status); });
  if (allDone) {
    if (jobPoll_)
      jobPoll_->cancel();
    jobPoll_.reset();
    if (model->phase.get() == MeetingSessionPhase::running)
      setPhase(MeetingSessionPhase::completed);
    return;
  }
  // A timer that is already waiting will cover the new jobs too, since it collects the ids when it
  // fires.
  if (jobPoll_ || !deps.jobs)
    return;
  jobPoll_ =
      owner().postAfter(*deps.sleep, seconds(jobPollSeconds), [](MeetingSessionCoordinator& self) {
        // Cleared first, or the pollJobs call at the end of this round would take the timer as
        // still waiting and never arm the next one.
        self.jobPoll_.reset();
        auto pending = std::make_shared<size_t>(0);
        std::vector<std::string> ids;
        for (const auto& job : self.model->jobs.get())
          if (!isFinal(job.status))
            ids.push_back(job.id);
        *pending = ids.size();
        // The count is complete before the first request goes out, so three jobs reach zero only
        // at the third answer. With no ids, which happens when only a cancel is pending, nothing
        // is armed here; the cancel's own answer calls pollJobs.
        for (const auto& id : ids)
          self.deps.jobs->jobStatus(
              id,
              self.owner().bindOn(*self.deps.sleep, [id, pending](MeetingSessionCoordinator& self,
                                                                  Outcome<MeetingAgentJob> job) {
                self.takeJob(id, job, false);
                // The next round begins once every answer of this one is in.
                if (--*pending == 0)
                  self.pollJobs();
              }));
      });
}

void MeetingSessionCoordinator::cancelJob(const std::string& jobID) {
  auto jobs = model->jobs.get();
  auto it = std::find_if(jobs.begin(), jobs.end(), [&](const auto& j) { return j.id == jobID; });
  if (it == jobs.end() || isFinal(it->status) || !deps.jobs)
    return;
  // The row shows as cancelled at once. As that status is final, the entry in cancelling_ is what
  // keeps pollJobs from completing the session before the launcher answers.
  it->status = MeetingAgentJobStatus::cancelled;
  it->finishedAt = deps.now->wallNow();
  model->jobs.set(std::move(jobs));
  saveSnapshot();
  cancelling_.insert(jobID);
  deps.jobs->cancelJob(jobID, owner().bindOn(*deps.sleep, [jobID](MeetingSessionCoordinator& self,
                                                                  Outcome<MeetingAgentJob> job) {
    // Erased whether the cancel succeeded or failed, and before pollJobs, which would otherwise
    // still count it as pending.
    self.cancelling_.erase(jobID);
    self.takeJob(jobID, job, false);
    self.pollJobs();
  }));
}

// Applies a user decision directly to insightStore_, then publishes and saves. Withdrawn is an end
// state: after a dismissal, a later confirm or edit of the same insight does nothing.
void MeetingSessionCoordinator::changeInsight(const std::string& insightID,
                                              const std::function<void(MeetingInsight&)>& change) {
  auto& insights = insightStore_.insights;
  auto it = std::find_if(insights.begin(), insights.end(),
                         [&](const MeetingInsight& i) { return i.id == insightID; });
  if (it == insights.end() || it->status == MeetingInsightStatus::withdrawn)
    return;
  change(*it);
  // The user's word stands: later analysis leaves the insight as it is.
  it->userLocked = true;
  model->insights.set(insights);
  saveSnapshot();
}

void MeetingSessionCoordinator::confirmInsight(const std::string& insightID) {
  changeInsight(insightID, [](MeetingInsight& i) { i.status = MeetingInsightStatus::confirmed; });
}

void MeetingSessionCoordinator::dismissInsight(const std::string& insightID) {
  changeInsight(insightID, [](MeetingInsight& i) { i.status = MeetingInsightStatus::withdrawn; });
}

void MeetingSessionCoordinator::editInsight(const std::string& insightID, const std::string& text) {
  const std::string trimmed = TextTrimming::trimmed(text);
  // A blank edit is dropped before changeInsight, so it neither empties the text nor locks the
  // insight.
  if (trimmed.empty())
    return;
  changeInsight(insightID, [&](MeetingInsight& i) {
    // This return leaves only the lambda: saving unchanged text keeps the status, yet
    // changeInsight still locks the insight.
    if (i.text == trimmed)
      return;
    i.text = trimmed;
    // New wording turns a confirmed insight into a changed one; other statuses stay as they are.
    if (i.status == MeetingInsightStatus::confirmed)
      i.status = MeetingInsightStatus::changed;
  });
}

} // namespace orv
