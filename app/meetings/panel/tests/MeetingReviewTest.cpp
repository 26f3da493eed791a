// The review's derived values and texts, from scripted live models.
#include "app/meetings/panel/MeetingReview.h"
#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/panel/MeetingAgentJobRowContent.h"
#include "app/meetings/panel/MeetingPanelHeader.h"
#include "app/meetings/panel/MeetingPanelViewTab.h"
#include "app/meetings/panel/MeetingReviewCardText.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using Screen = MeetingReview::Screen;
using Phase = MeetingSessionPhase;

// The text is built from the ID, so question("q", ...) reads "May Claude q?". External effect is
// off unless a test asks for it, which lets a plain yes count as an approval in the sending cases.
MeetingReviewQuestion question(std::string id, MeetingAnswer answer, bool external = false) {
  MeetingReviewQuestion q;
  q.id = id;
  q.text = "May Claude " + id + "?";
  q.answer = answer;
  q.isExternalEffect = external;
  return q;
}

// The repository argument has three meanings that the tests rely on: nullopt is "not chosen yet",
// an empty string is "skipped", and a path is a real choice. The topic ID is derived as "t-" plus
// the card ID, so card "a" belongs to topic "t-a".
MeetingReviewCard card(std::string id, std::vector<MeetingReviewQuestion> questions,
                       std::optional<std::string> repo = std::nullopt,
                       std::optional<std::string> project = std::nullopt) {
  MeetingReviewCard c;
  c.id = id;
  c.topicID = "t-" + id;
  c.task = "Task " + id;
  c.questions = std::move(questions);
  c.chosenRepoPath = std::move(repo);
  c.projectName = std::move(project);
  return c;
}

// In these rows running, completed and recording give the jobs screen even when there are cards.
// Awaiting review, failed and interrupted depend on the cards: review with some, nothingToReview
// with none. The second awaitingReview row still has a job, so a job alone does not make a review.
TEST(MeetingReview, ScreenFollowsThePhaseThenTheJobsAndCards) {
  const std::vector<MeetingReviewCard> cards{card("a", {})};
  const std::vector<MeetingAgentJob> jobs{MeetingAgentJob{}};
  // The two flags choose between the one-element lists above and empty ones, so a row is about
  // whether a list has entries and not about what they hold.
  struct Case {
    Phase phase;
    bool cards, jobs;
    Screen expected;
  };
  const Case cases[] = {
      {Phase::running, false, false, Screen::jobs},
      {Phase::completed, true, false, Screen::jobs},
      {Phase::awaitingReview, true, true, Screen::review},
      {Phase::awaitingReview, false, true, Screen::nothingToReview},
      {Phase::recording, true, true, Screen::jobs},
      {Phase::failed, true, false, Screen::review},
      {Phase::interrupted, false, false, Screen::nothingToReview},
  };
  // The phase goes into the message as a number, followed by the two flags, so a failure can be
  // traced to its row in the table.
  for (const auto& c : cases)
    EXPECT_EQ(MeetingReview::screen(c.phase, c.cards ? cards : std::vector<MeetingReviewCard>{},
                                    c.jobs ? jobs : std::vector<MeetingAgentJob>{}),
              c.expected)
        << int(c.phase) << c.cards << c.jobs;
  EXPECT_EQ(MeetingReview::jobsSubtitle(Phase::completed), "Jobs completed");
  EXPECT_EQ(MeetingReview::jobsSubtitle(Phase::running),
            "Working on feature branches in local repositories");
}

// A card counts for sending when it has a yes to a question without external effect and a
// non-empty repository path. One such card is enough, whatever the others hold.
TEST(MeetingReview, SendingNeedsAnApprovedCardWithARealRepository) {
  using A = MeetingAnswer;
  struct Case {
    const char* name;
    std::vector<MeetingReviewCard> cards;
    bool canSend;
    std::string title;
  };
  // In "three repositories" card c counts although one of its two answers is no, and d drops out
  // because it is skipped, which leaves 3 prompts from four cards. In the last row two cards share
  // /r/a and the title stays singular, so the number follows the prompts and not the cards.
  const Case cases[] = {
      {"nothing answered",
       {card("a", {question("q", A::unanswered)}, "/r/app")},
       false,
       "Send to Claude Code"},
      {"yes to an external effect",
       {card("a", {question("q", A::yes, true)}, "/r/app")},
       false,
       "Send to Claude Code"},
      {"approved, no repository yet",
       {card("a", {question("q", A::yes)})},
       false,
       "Send to Claude Code"},
      {"approved but skipped",
       {card("a", {question("q", A::yes)}, "")},
       false,
       "Send to Claude Code"},
      {"skipped beside a sendable one",
       {card("a", {question("q", A::yes)}, ""), card("b", {question("q", A::yes)}, "/r/api")},
       true,
       "Send to Claude Code"},
      {"three repositories",
       {card("a", {question("q", A::yes)}, "/r/a"), card("b", {question("q", A::yes)}, "/r/b"),
        card("c", {question("q", A::no), question("r", A::yes)}, "/r/c"),
        card("d", {question("q", A::yes)}, "")},
       true,
       "Send 3 prompts to Claude Code"},
      {"two cards on one repository",
       {card("a", {question("q", A::yes)}, "/r/a"), card("b", {question("q", A::yes)}, "/r/a")},
       true,
       "Send to Claude Code"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MeetingReview::canSend(c.cards), c.canSend) << c.name;
    // The title is computed from the prompts and canSend from the cards, so each row checks that
    // both readings of the same cards agree. The title has a number only above one prompt; with
    // none it is the same as with one.
    EXPECT_EQ(MeetingReview::sendTitle(MeetingClaudePrompt::prompts(c.cards)), c.title) << c.name;
  }
}

// Card a could be sent, b already has a job and c has no choice yet. Skipping must give a and c
// the empty path, leave b alone and submit last.
TEST(MeetingReview, SkipMarksEveryCardWithoutAJobSkippedBeforeSubmitting) {
  MeetingLiveModel model;
  auto approved = card("a", {question("q", MeetingAnswer::yes)}, "/r/app");
  auto started = card("b", {question("q", MeetingAnswer::yes)}, "/r/api");
  // The job ID is what keeps b out of the skip. Its answer and repository are otherwise as good as
  // those of a.
  started.jobID = "job-1";
  model.reviewCards.set({approved, started, card("c", {})});
  std::vector<std::string> calls;
  // This handler replaces the whole card list while skip() is still running, so skip() has to cope
  // with reviewCards changing between two of its calls.
  model.onChooseRepo.set([&](const std::string& id, const std::string& path) {
    calls.push_back(id + "=" + path);
    // The handler stores the choice at once, as the session does.
    auto cards = model.reviewCards.get();
    for (auto& c : cards)
      if (c.id == id)
        c.chosenRepoPath = path;
    model.reviewCards.set(cards);
  });
  // Card a was sendable at the start, so canSend being false here shows that its skip was stored
  // before the submit. Only a is passed in, because b keeps its yes and its path.
  model.onSubmitReview.set([&] {
    calls.push_back("submit");
    EXPECT_FALSE(MeetingReview::canSend({model.reviewCards.get()[0]}));
  });
  MeetingReview::skip(model);
  EXPECT_EQ(calls, (std::vector<std::string>{"a=", "c=", "submit"}));
}

TEST(MeetingReview, EvidenceTextsKeepOnlyFinalSegmentsThatExist) {
  MeetingClaudePrompt prompt;
  // The result follows this order and not the transcript's: s2 comes before s1, so "second" comes
  // before "first". "gone" matches no segment and s3 is not final, so both are left out without a
  // gap.
  prompt.evidenceSegmentIDs = {"s2", "gone", "s1", "s3"};
  std::vector<MeetingTranscriptSegment> segments(3);
  segments[0].id = "s1";
  segments[0].text = "first";
  segments[0].isFinal = true;
  segments[1].id = "s2";
  segments[1].text = "second";
  segments[1].isFinal = true;
  segments[2].id = "s3";
  segments[2].text = "still talking";
  segments[2].isFinal = false;
  EXPECT_EQ(MeetingReview::promptEvidenceTexts(prompt, segments),
            (std::vector<std::string>{"second", "first"}));
}

TEST(MeetingReview, RepositoryNamesAreTheLastPathComponent) {
  // A trailing slash is ignored, so "/code/api/" still gives "api". A path of slashes alone gives
  // "/", and an empty path stays empty.
  const std::pair<std::string, std::string> cases[] = {
      {"/code/api", "api"}, {"/code/api/", "api"}, {"api", "api"}, {"/", "/"}, {"", ""},
      {"//", "/"}};
  for (const auto& [path, name] : cases) {
    MeetingAgentJob job;
    job.repoPath = path;
    EXPECT_EQ(MeetingAgentJobRowContent::repoName(job), name) << path;
  }
}

TEST(MeetingReview, JobRowShowsCancelOnlyWhileItCanStopAndTheLastNonEmptyLine) {
  using S = MeetingAgentJobStatus;
  // Blocked counts with the finished states here: only a queued or running job offers cancel.
  const std::pair<S, bool> cases[] = {{S::queued, true},     {S::running, true},
                                      {S::succeeded, false}, {S::failed, false},
                                      {S::cancelled, false}, {S::blocked, false}};
  for (auto [status, cancel] : cases)
    EXPECT_EQ(MeetingAgentJobRowContent::canCancel(status), cancel) << int(status);
  MeetingAgentJob job;
  EXPECT_FALSE(MeetingAgentJobRowContent::progressLine(job));
  job.progress = {"Cloning", "Building"};
  EXPECT_EQ(MeetingAgentJobRowContent::progressLine(job), "Building");
  // Only the last entry is looked at. Once it is empty there is no progress line, although
  // "Building" is still in the list before it.
  job.progress.push_back("");
  EXPECT_FALSE(MeetingAgentJobRowContent::progressLine(job));
  // A branch or summary that is set but empty is treated as nothing to show.
  job.branch = "";
  job.resultSummary = "";
  EXPECT_FALSE(MeetingAgentJobRowContent::showsBranch(job));
  EXPECT_FALSE(MeetingAgentJobRowContent::showsResult(job));
}

// Card "a" points to topic "t-a", which is merged into "t-billing", so its labels must come from
// the billing topic and the title "old" must not appear.
TEST(MeetingReview, CardLabelsComeFromTheProjectTheTopicHintOrNeither) {
  MeetingLiveModel model;
  MeetingTopic merged, billing;
  merged.id = "t-a";
  merged.title = "old";
  merged.canonicalID = "t-billing";
  billing.id = "t-billing";
  billing.title = "billing";
  billing.projectHint = "Ledger";
  model.topics.set({merged, billing});

  // The card's own project name wins over the topic's hint "Ledger". The topic title is then
  // dropped, because it would only repeat the label.
  auto named = card("a", {}, std::nullopt, "Billing");
  EXPECT_EQ(MeetingReviewCardText::projectLabel(named, model), "Billing");
  EXPECT_EQ(MeetingReviewCardText::topicTitle(named, model), std::nullopt); // same, ignoring case
  auto hinted = card("a", {});
  EXPECT_EQ(MeetingReviewCardText::projectLabel(hinted, model), "Ledger");
  EXPECT_EQ(MeetingReviewCardText::topicTitle(hinted, model), "billing");
  // Its topic "t-x" is not in the model, so there is neither a hint nor a title to fall back on.
  auto lost = card("x", {});
  EXPECT_EQ(MeetingReviewCardText::projectLabel(lost, model), "No project matched");
  EXPECT_EQ(MeetingReviewCardText::topicTitle(lost, model), std::nullopt);
}

TEST(MeetingReview, RepositoryMenuTitleAndCheckMarks) {
  MeetingRepoCandidate app{"/code/app", "app", {}, 1};
  MeetingRepoCandidate api{"/code/api", "api", {}, 1};
  auto c = card("a", {});
  EXPECT_EQ(MeetingReviewCardText::repoMenuTitle(c), "Choose a repo");
  EXPECT_EQ(MeetingReviewCardText::skipTitle(c), "Skip this one");
  // With app's path chosen, the menu takes app's name and the check mark goes to app and not to
  // api.
  c.chosenRepoPath = "/code/app";
  EXPECT_EQ(MeetingReviewCardText::repoMenuTitle(c), "app");
  EXPECT_EQ(MeetingReviewCardText::candidateTitle(c, app), "✓ app");
  EXPECT_EQ(MeetingReviewCardText::candidateTitle(c, api), "api");
  // The empty path is a choice of its own: the menu title goes back to the prompt, and the check
  // mark moves from the candidate to the skip entry.
  c.chosenRepoPath = "";
  EXPECT_EQ(MeetingReviewCardText::repoMenuTitle(c), "Choose a repo");
  EXPECT_EQ(MeetingReviewCardText::skipTitle(c), "✓ Skip this one");
  EXPECT_EQ(MeetingReviewCardText::candidateTitle(c, app), "app");
}

// A display name comes first, even an empty one, then "You" for the owner, then the ordinal.
// Without a speaker the name is plain "Speaker".
TEST(MeetingReview, EvidenceSpeakerNames) {
  MeetingSpeaker s;
  s.ordinal = 3;
  EXPECT_EQ(MeetingReviewCardText::speakerName(std::nullopt), "Speaker");
  EXPECT_EQ(MeetingReviewCardText::speakerName(s), "Speaker 3");
  s.isOwner = true;
  EXPECT_EQ(MeetingReviewCardText::speakerName(s), "You");
  s.displayName = "";
  EXPECT_EQ(MeetingReviewCardText::speakerName(s), ""); // stored exactly
}

TEST(MeetingPanelHeader, TitleRunningTimeAndBadge) {
  MeetingLiveModel model;
  // The title is looked for in the model first, then in the calendar entry, and "Meeting" is the
  // last resort.
  EXPECT_EQ(MeetingPanelHeader::title(model), "Meeting");
  MeetingCalendarContext calendar;
  calendar.title = "Weekly sync";
  model.calendar.set(calendar);
  EXPECT_EQ(MeetingPanelHeader::title(model), "Weekly sync");
  model.title.set("");
  EXPECT_EQ(MeetingPanelHeader::title(model), ""); // set but empty: not the calendar's

  const WallTime start = WallTime{} + std::chrono::hours(1000);
  EXPECT_EQ(MeetingPanelHeader::runningTime(model, start), "0:00");
  model.startedAt.set(start);
  // 3723 seconds are 1 hour, 2 minutes and 3 seconds; minutes are padded to two digits once hours
  // are shown. A time before the start gives "0:00" and not a negative value.
  EXPECT_EQ(MeetingPanelHeader::runningTime(model, start + std::chrono::seconds(3723)), "1:02:03");
  EXPECT_EQ(MeetingPanelHeader::runningTime(model, start - std::chrono::seconds(5)), "0:00");
  EXPECT_EQ(MeetingPanelHeader::badgeText(MeetingBackendStatus::delayed), "Catching up");
  EXPECT_EQ(MeetingPanelHeader::badgeText(MeetingBackendStatus::offline), "Offline");
}

TEST(MeetingPanelViewTab, StoredChoicesThatAreNotRawValuesSelectTopics) {
  // The match is exact: "actions" fails on its case and "Transcript " on its trailing space, and
  // both fall back to topics, as a missing value does.
  const std::pair<std::optional<std::string>, MeetingPanelViewTab> cases[] = {
      {std::nullopt, MeetingPanelViewTab::topics}, {"topics", MeetingPanelViewTab::topics},
      {"actions", MeetingPanelViewTab::topics},    {"Actions", MeetingPanelViewTab::actions},
      {"People", MeetingPanelViewTab::people},     {"Transcript ", MeetingPanelViewTab::topics}};
  for (const auto& [stored, tab] : cases)
    EXPECT_EQ(storedMeetingPanelViewTab(stored), tab) << stored.value_or("(none)");
}

} // namespace
} // namespace orv
