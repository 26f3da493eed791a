// Draws the live tabs of a scripted 20-minute meeting, one PNG per tab, into the folder given
// as the first argument. "--reduce-motion" draws them with reduce motion on.
#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/panel/views/MeetingActionsSection.h"
#include "app/meetings/panel/views/MeetingPeopleSection.h"
#include "app/meetings/panel/views/MeetingTopicsSection.h"
#include "app/meetings/panel/views/MeetingTranscriptSection.h"
#include "base/ManualClock.h"
#include "platform/screens/ReduceMotion.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <cstdio>

using namespace orv;

namespace {

// Fills one live model with a fixed meeting, then hands it to four tab widgets in turn and saves a
// picture of each. The tabs share the model and one manual clock, so nothing they animate moves on
// until the snapshot step advances that clock. Records refer to one another by plain string ids:
// segments name speakers, topics and insights name segments, insights name topics. Changing an id
// in one list therefore means changing it in the others.
std::shared_ptr<MeetingLiveModel> scriptedMeeting() {
  auto model = std::make_shared<MeetingLiveModel>();
  model->phase.set(MeetingSessionPhase::recording);
  auto speaker = [](std::string id, int64_t ordinal, bool owner, std::optional<std::string> name,
                    MeetingSpeakerNameSource source, double talk) {
    MeetingSpeaker s;
    s.id = std::move(id);
    s.ordinal = ordinal;
    s.isOwner = owner;
    s.displayName = std::move(name);
    s.nameSource = source;
    s.talkSeconds = talk;
    return s;
  };
  // The four speakers differ in where their name comes from: the owner has none of its own, spk-2
  // has a calendar name, spk-3 has no name at all, and spk-4 has a lower-case name picked up from
  // a mention. Keep that spread when editing, as it puts the different label cases into the
  // pictures.
  model->speakers.set(
      {speaker("spk-me", 1, true, std::nullopt, MeetingSpeakerNameSource::enrolledOwner, 312),
       speaker("spk-2", 2, false, "Priya Natarajan", MeetingSpeakerNameSource::calendar, 401),
       speaker("spk-3", 3, false, std::nullopt, MeetingSpeakerNameSource::unknown, 187),
       speaker("spk-4", 4, false, "marco", MeetingSpeakerNameSource::mention, 95)});
  model->currentSpeakerID.set("spk-2");
  MeetingCalendarContext calendar;
  calendar.title = "Checkout redesign sync";
  calendar.attendees = {{"Priya Natarajan", "priya@example.com", false},
                        {"Marco Ruiz", "marco@example.com", false},
                        {"Helen Ostrova", std::nullopt, false},
                        {"Me", std::nullopt, true}};
  model->calendar.set(calendar);

  // Pairs of speaker id and text. The position gives the segment id, counted from 1, so inserting
  // a line shifts the ids that the topics and insights below refer to.
  const char* lines[][2] = {
      {"spk-me", "Okay, let's get going. The goal today is to settle the checkout flow."},
      {"spk-me", "We have twenty minutes, so let's keep it tight."},
      {"spk-2",
       "I looked at the funnel numbers again. We lose a third of people on the address step."},
      {"spk-2", "Most of them are on mobile, and the form is just too long there."},
      {"spk-3", "Could we pre-fill the address from the last order?"},
      {"spk-2", "For returning customers, yes. New ones still see the full form."},
      {"spk-me", "Then let's ship the pre-fill first and measure it for two weeks."},
      {"spk-4", "I can take the pre-fill. It's mostly the API change in the order service."},
      {"spk-3", "Don't forget the payment retry bug, it came back after the last release."},
      {"spk-2",
       "Right, the retry fires twice when the bank times out. We need a fix before Friday."},
      {"spk-me", "Marco, can you pair with Priya on that?"},
      {"spk-4", "Sure, I'll look at it tomorrow morning and"},
  };
  std::vector<MeetingTranscriptSegment> segments;
  int64_t at = 15'000;
  for (std::size_t i = 0; i < std::size(lines); ++i) {
    MeetingTranscriptSegment s;
    s.id = "seg" + std::to_string(i + 1);
    s.speakerID = lines[i][0];
    s.text = lines[i][1];
    // Starts lie 100 s apart from 15 s on: seg7 starts at 615'000 ms, where the second checkout
    // episode begins, and seg9 at 815'000 ms, where the retry topic begins.
    s.startMs = at;
    s.endMs = at + 20'000;
    // Only the twelfth and last line is left unfinished (11 + 1 < 12 is false), which fits its
    // text breaking off in mid-sentence.
    s.isFinal = i + 1 < std::size(lines);
    at += 100'000;
    segments.push_back(s);
  }
  model->segments.set(segments);

  auto topic = [](std::string id, std::string title, std::vector<MeetingTopicEpisode> episodes,
                  std::vector<std::string> summary, std::vector<std::string> segmentIDs) {
    MeetingTopic t;
    t.id = std::move(id);
    t.title = std::move(title);
    t.episodes = std::move(episodes);
    t.summary = std::move(summary);
    t.segmentIDs = std::move(segmentIDs);
    return t;
  };
  // A topic that was merged into t-checkout through its canonicalID. Insight i1 below still names
  // t-old, so the model holds a reference that goes by way of a merged topic.
  auto merged = topic("t-old", "Address form", {}, {}, {});
  merged.canonicalID = "t-checkout";
  model->topics.set(
      {topic("t-checkout", "Checkout address step", {{15'000, 320'000}, {615'000, 700'000}},
             {"A third of users drop at the address step", "Mostly mobile; the form is too long",
              "Pre-fill from the last order for returning customers", "Measure for two weeks"},
             {"seg3", "seg4", "seg5", "seg6", "seg7"}),
       topic("t-retry", "Payment retry bug", {{815'000, 1'190'000}},
             {"The retry fires twice when the bank times out"},
             {"seg9", "seg10", "seg11", "seg12"}),
       merged});

  auto insight = [](std::string id, MeetingInsightKind kind, std::string text,
                    std::optional<std::string> owner, std::optional<std::string> due,
                    MeetingInsightStatus status, int64_t created, std::string topicID,
                    std::vector<std::string> evidence) {
    MeetingInsight i;
    i.id = std::move(id);
    i.kind = kind;
    i.text = std::move(text);
    i.owner = std::move(owner);
    i.due = std::move(due);
    i.status = status;
    i.createdMs = created;
    i.topicID = std::move(topicID);
    i.evidenceSegmentIDs = std::move(evidence);
    return i;
  };
  // Two actions and a decision, with three different statuses. Creation times fall just after the
  // evidence starts: i1 at 720'000 ms follows seg8, which starts at 715'000 ms.
  model->insights.set(
      {insight("i1", MeetingInsightKind::action,
               "Build the address pre-fill for returning customers", "marco", std::nullopt,
               MeetingInsightStatus::confirmed, 720'000, "t-old", {"seg8"}),
       insight("i2", MeetingInsightKind::action, "Fix the double payment retry on bank time-outs",
               "Priya Natarajan", "Friday", MeetingInsightStatus::proposed, 1'020'000, "t-retry",
               {"seg10", "seg11"}),
       insight("i3", MeetingInsightKind::decision,
               "Ship the pre-fill first and measure it for two weeks", std::nullopt, std::nullopt,
               MeetingInsightStatus::changed, 620'000, "t-checkout", {"seg7"})});
  return model;
}

} // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Read back from the application rather than from argv, because Qt takes out the options it
  // handles itself. The folder has to be the first argument; the reduce motion switch may stand
  // anywhere after it.
  const QStringList args = app.arguments();
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: orv_meeting_tabs_showcase <folder> [--reduce-motion]\n");
    return 2;
  }
  const bool reduce = args.contains("--reduce-motion");
  // Set before a tab is built, so a widget that asks while it is constructed gets the same answer
  // as one that asks while painting.
  ReduceMotion::setReader([reduce] { return reduce; });
  QDir().mkpath(args[1]);
  ManualClock clock;
  auto model = scriptedMeeting();
  // Keeps the two variants apart in one folder: transcript.png beside
  // transcript-reduce-motion.png.
  const QString suffix = reduce ? "-reduce-motion" : "";

  // Takes ownership of the tab and deletes it once saved, so a caller must not use its pointer
  // afterwards.
  auto snap = [&](QWidget* tab, const char* name) {
    tab->resize(380, 720);
    tab->show();
    // Cards have to exist before the clock moves. Handling one event can post another, such as a
    // refresh followed by a layout, hence several passes. A card first built after the advance
    // would be caught at the start of its entrance.
    for (int i = 0; i < 5; ++i)
      app.processEvents();
    clock.advanceSeconds(1); // entrances settled
    app.processEvents();
    const QString path = args[1] + "/" + name + suffix + ".png";
    tab->grab().save(path);
    std::printf("%s\n", qPrintable(path));
    delete tab;
  };
  // The manual clock is passed twice, once as the time source and once as the executor that runs
  // deferred work.
  snap(new MeetingTranscriptSection(model, clock, clock), "transcript");
  auto* topics = new MeetingTopicsSection(model, clock);
  // The model is already filled, so the topic exists as soon as the tab does and can be expanded
  // before the picture is taken.
  topics->toggleExpand("t-retry");
  snap(topics, "topics");
  snap(new MeetingActionsSection(model, clock), "actions");
  snap(new MeetingPeopleSection(model, clock), "people");
  return 0;
}
