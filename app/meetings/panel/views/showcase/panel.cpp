// Replays a scripted meeting through the live panel: preparing, recording, finalising, awaiting
// review, running, completed and interrupted, one PNG per phase in the folder given as the
// first argument. "--reduce-motion" draws them with reduce motion on.
#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/panel/MeetingPanelController.h"
#include "app/meetings/panel/views/MeetingLivePanel.h"
#include "base/ManualClock.h"
#include "base/NotificationCenter.h"
#include "platform/paste/ScriptedPasteboard.h"
#include "platform/screens/ReduceMotion.h"
#include "platform/screens/ScriptedScreens.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <cstdio>
#include <cstring>

using namespace orv;

namespace {

// Drives a single panel, held by one controller, through eight successive states of one model and
// saves a picture after each. The model is changed in place between pictures, so what an earlier
// step set stays visible to the later ones unless it is replaced. Fixture builders supply the
// meeting and the review cards, and the main function sets phases around them. Time comes from a
// manual clock that only the snapshot step advances.
MeetingTranscriptSegment line(std::string id, std::string speaker, int64_t ms, std::string text) {
  MeetingTranscriptSegment s;
  s.id = std::move(id);
  s.speakerID = std::move(speaker);
  s.startMs = ms;
  s.text = std::move(text);
  s.isFinal = true;
  return s;
}

void script(MeetingLiveModel& m, WallTime now) {
  MeetingSpeaker me, priya;
  me.id = "spk-me";
  me.ordinal = 1;
  me.isOwner = true;
  me.talkSeconds = 312;
  priya.id = "spk-2";
  priya.ordinal = 2;
  priya.displayName = "Priya Natarajan";
  priya.talkSeconds = 401;
  m.speakers.set({me, priya});
  MeetingCalendarContext calendar;
  calendar.title = "Checkout redesign sync";
  m.calendar.set(calendar);
  // Puts the start 1325 s, or 22 min 5 s, in the past. The recording picture is taken after one
  // more second on the clock, at 1326 s.
  m.startedAt.set(now - std::chrono::seconds(1325));
  m.segments.set({line("s1", "spk-me", 61000, "The retry after a declined card fires three times."),
                  line("s2", "spk-2", 95000, "Let's cap it at two and log the decline reason."),
                  line("s3", "spk-2", 412000, "And the receipt e-mail should go out again.")});
  MeetingTopic topic;
  topic.id = "t1";
  topic.title = "Payment retries";
  topic.summary = {"Retries are capped at two", "Decline reasons get logged"};
  // The episode from 60 s to 420 s encloses the three lines, which start at 61 s, 95 s and 412 s.
  topic.episodes = {{60000, 420000}};
  topic.segmentIDs = {"s1", "s2", "s3"};
  m.topics.set({topic});
  MeetingInsight action;
  action.id = "i1";
  action.kind = MeetingInsightKind::action;
  action.text = "Cap payment retries at two";
  action.owner = "Priya";
  action.evidenceSegmentIDs = {"s2"};
  m.insights.set({action});
}

// Builds the same two cards before and after answering. With `answered` set, the shared question
// becomes a yes on both cards and the first card gets a folder; the e-mail question stays
// unanswered either way, and the second card still has no folder.
std::vector<MeetingReviewCard> cards(bool answered) {
  MeetingReviewQuestion change, mail;
  change.id = "q1";
  change.text = "Change the retry limit in the payment client?";
  change.answer = answered ? MeetingAnswer::yes : MeetingAnswer::unanswered;
  mail.id = "q2";
  mail.text = "Send the receipt e-mail again?";
  mail.isExternalEffect = true;
  MeetingReviewCard a;
  a.id = "c1";
  a.topicID = "t1";
  a.projectName = "Checkout";
  a.task = "Cap payment retries at two and log the decline reason.";
  a.evidenceSegmentIDs = {"s2"};
  a.questions = {change, mail};
  a.repoCandidates = {{"/home/me/code/checkout-web", "checkout-web", {}, 0.9},
                      {"/home/me/code/payments", "payments", {}, 0.5}};
  if (answered)
    a.chosenRepoPath = "/home/me/code/checkout-web";
  // Copied only after the first card is complete, so the topic, evidence and folder candidates
  // carry over. What must differ is then overwritten, including the id.
  MeetingReviewCard b = a;
  b.id = "c2";
  b.projectName = std::nullopt;
  b.task = "Add a test for the decline logging.";
  b.questions = {change};
  // The copied question still carries q1; its own id keeps an answer to this card distinct from
  // one to the first.
  b.questions[0].id = "q3";
  b.chosenRepoPath = std::nullopt;
  return {a, b};
}

} // namespace

int main(int argc, char** argv) {
  // Checked before the application is made, so a wrong call prints its usage without needing a
  // display.
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <folder> [--reduce-motion]\n", argv[0]);
    return 2;
  }
  // The count is tested first because argv[argc] is null and strcmp must not be given that. The
  // switch is recognised only as the second argument.
  const bool reduce = argc > 2 && std::strcmp(argv[2], "--reduce-motion") == 0;
  QApplication app(argc, argv);
  ReduceMotion::setReader([reduce] { return reduce; });
  const QString folder = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(folder);

  ManualClock clock;
  NotificationCenter center(clock);
  ScriptedPasteboard pasteboard;
  ScriptedScreens screens;
  Screen screen;
  // A 1440 by 900 screen whose top 25 points are reserved: the visible part runs from 25 to 25 +
  // 875 = 900.
  screen.frame = {0, 0, 1440, 900};
  screen.visibleFrame = {0, 25, 1440, 875};
  screens.setScreens({screen});
  auto model = std::make_shared<MeetingLiveModel>();
  model->title.set(std::nullopt);
  // The screens, clock, pasteboard and notification center are declared earlier and so are
  // destroyed after the controller that is built on them. Keep that order.
  MeetingPanelController controller(
      model, {screens, clock, clock,
              MeetingLivePanel::factory({clock, clock, pasteboard, center, nullptr})});

  // The order matters: pending events first bring the panel up to the model, the clock then passes
  // the transitions, the tick lets the view take the new time, and a second round of events lays
  // out the result before it is grabbed. A failed save is reported and the run goes on.
  auto snap = [&](const char* name) {
    for (int i = 0; i < 5; ++i)
      QApplication::processEvents();
    clock.advanceSeconds(1);
    auto* panel = static_cast<MeetingLivePanel*>(controller.panel());
    panel->view()->tick();
    for (int i = 0; i < 5; ++i)
      QApplication::processEvents();
    const QString path = folder + "/" + name + ".png";
    if (!panel->grab().save(path))
      std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    else
      std::printf("%s\n", qPrintable(path));
  };

  model->phase.set(MeetingSessionPhase::preparing);
  controller.show();
  snap("1-preparing");
  // Filled only after the first picture, so the preparing phase is drawn without speakers, lines
  // or topics.
  script(*model, clock.wallNow());
  model->phase.set(MeetingSessionPhase::recording);
  snap("2-recording");
  model->phase.set(MeetingSessionPhase::finalising);
  model->finalisingProgress.set(0.45);
  snap("3-finalising");
  // The cards go in before the phase changes, so the review phase has its content from the start.
  model->reviewCards.set(cards(false));
  model->phase.set(MeetingSessionPhase::awaitingReview);
  snap("4-awaiting-review");
  // Replaces the whole list under the same ids while the phase stays the same; only the answers
  // and the chosen folder differ from the picture before.
  model->reviewCards.set(cards(true));
  snap("5-awaiting-review-answered");
  MeetingAgentJob job;
  job.id = "j1";
  job.cardID = "c1";
  job.repoPath = "/home/me/code/checkout-web";
  job.branch = "meeting/cap-payment-retries";
  job.status = MeetingAgentJobStatus::running;
  job.progress = {"Reading the payment client", "Changing the retry limit"};
  model->jobs.set({job});
  model->phase.set(MeetingSessionPhase::running);
  snap("6-running");
  // The model holds its own copy of the job, so these edits show only once the list is set again
  // below. Branch and progress carry over from the running state.
  job.status = MeetingAgentJobStatus::succeeded;
  job.resultSummary = "Retries capped at two; decline reasons logged. Build passes.";
  MeetingAgentJob blocked;
  blocked.id = "j2";
  blocked.cardID = "c2";
  // Ends in a slash, unlike the first job's path, so the last part after a plain split would be
  // empty.
  blocked.repoPath = "/home/me/code/payments/";
  blocked.status = MeetingAgentJobStatus::blocked;
  blocked.blockers = {"The test fixtures need a sandbox key."};
  model->jobs.set({job, blocked});
  model->phase.set(MeetingSessionPhase::completed);
  snap("7-completed");
  // Comes straight after completion without clearing anything, so cards and jobs are still in the
  // model when the meeting is shown as interrupted.
  model->phase.set(MeetingSessionPhase::interrupted);
  snap("8-interrupted");
  return 0;
}
