/*
 * Turns a built meeting transcript into a saved note. The transcript file is written first; run,
 * startCleanup, cleaned and save then follow one another, and the backend's reply leads either to
 * saveFailed or through saved and retitle to finish. One shared Run carries the input, the
 * composed text and the card through these callbacks, which hold the step itself only weakly. An
 * unwritable transcript file is the only failure passed to the caller; a failed backend save still
 * ends as success.
 */
#include "app/meetings/hotkeys/MeetingNoteStep.h"

#include "app/backend/APIClient.h"
#include "app/backend/CreateNoteRequest.h"
#include "app/backend/NoteResponse.h"
#include "app/backend/UpdateNoteRequest.h"
#include "app/meetings/MeetingNoteDocument.h"
#include "app/meetings/MeetingNoteFinishing.h"
#include "app/meetings/MeetingTranscriptCleanup.h"
#include "app/meetings/hotkeys/MeetingHandoff.h"
#include "app/meetings/hotkeys/UnfinishedMeetingStore.h"
#include "app/notes/NotesCacheManager.h"
#include "base/AtomicFile.h"
#include "base/LocalDateTimeText.h"
#include "base/NotificationCenter.h"
#include "platform/paste/Pasteboard.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <system_error>

namespace orv {

namespace {

constexpr const char* kNotesDidChange = "notesDidChange";
constexpr size_t kCardOthers = 5;
constexpr size_t kCardPoints = 2;

bool summaryIsEmpty(const MeetingTranscriptSummary& summary) {
  return summary.overview.empty() && summary.keyPoints.empty() && summary.decisions.empty() &&
         summary.actions.empty();
}

} // namespace

// One meeting's note on its way to the backend.
struct MeetingNoteStep::Run {
  MeetingNoteInput input;
  Finished finished;
  // Empty until cleaned fills it and the card. Later retitle may replace the card's title, and
  // finish adds the note's id.
  Composition composition;
  MeetingFinishCard card;
};

// Callbacks keep a weak pointer to self_, so once the step is destroyed they stop at the lock. The
// run then ends without its finished callback being called.
MeetingNoteStep::MeetingNoteStep(Environment environment)
    : env_(std::move(environment)), self_(std::make_shared<MeetingNoteStep*>(this)) {}

MeetingNoteStep::~MeetingNoteStep() = default;

// Names a file next to the microphone track by swapping the track's last extension: "a/mic.wav"
// with "raw-transcript.txt" gives "a/mic.raw-transcript.txt". The extension is passed without its
// dot.
std::filesystem::path MeetingNoteStep::siblingFile(const std::filesystem::path& micURL,
                                                   std::string_view extension) {
  auto path = micURL;
  path.replace_extension();
  path += ".";
  path += std::string(extension);
  return path;
}

// Builds the note's text and the card's material. Without a clean-up outcome the body is the built
// transcript after tidyLines, and the summary, points and speaker names stay empty.
MeetingNoteStep::Composition
MeetingNoteStep::compose(std::string_view transcript,
                         const std::optional<MeetingCleanupOutcome>& outcome) {
  Composition c;
  std::string body = MeetingTranscriptCleanup::tidyLines(transcript);
  if (outcome) {
    body = MeetingTranscriptCleanup::tidyLines(outcome->cleanedTranscript);
    if (!summaryIsEmpty(outcome->summary)) {
      c.summary = outcome->summary.noteText();
      // Complete means that every slice was done: 3 of 4 slices can give a summary worth showing,
      // yet saved still puts the note on the summary backlog.
      c.summaryComplete = outcome->slicesDone == outcome->slicesTotal;
    }
    // Decisions stand in only when there are no key points; the two are not mixed.
    c.points = outcome->summary.keyPoints.empty() ? outcome->summary.decisions
                                                  : outcome->summary.keyPoints;
    c.speakerNames = outcome->speakerNames;
  }
  c.body = MeetingNoteDocument::compose(c.summary, body);
  return c;
}

// Rounds to the nearest minute, halves upwards: 29 s is "Under a minute", 30 s is "1 min" and 90 s
// is "2 min".
std::string MeetingNoteStep::durationText(double seconds) {
  const long minutes = std::lround(seconds / 60);
  return minutes > 0 ? std::to_string(minutes) + " min" : "Under a minute";
}

// Counts whole minutes only, unlike durationText: 119 s reads "1 min" here and "2 min" on the
// card.
std::string MeetingNoteStep::silentDetail(double seconds) {
  const auto minutes = static_cast<long>(std::floor(seconds / 60));
  return std::to_string(minutes) +
         " min. Nothing reached the microphone track, so everything in this transcript is "
         "labelled Them. Check the input device in Settings > Sound before the next call.";
}

// The user comes first with id 0, and the others follow from 1 in roster order, at most
// kCardOthers of them: seven others give ids 1 to 5. A name the clean-up found for "You" wins over
// the fallback.
std::vector<MeetingFinishCard::Person>
MeetingNoteStep::people(const std::string& ownerFallback, const std::vector<std::string>& others,
                        const Names& speakerNames) {
  auto named = [&](const char* side) -> std::optional<std::string> {
    auto it = speakerNames.find(side);
    return it == speakerNames.end() ? std::nullopt : std::optional(it->second);
  };
  std::vector<MeetingFinishCard::Person> people{{0, named("You").value_or(ownerFallback), true, 0}};
  std::vector<std::string> shown(others.begin(),
                                 others.begin() + std::min(others.size(), kCardOthers));
  // With an empty roster the other side is still shown as one person, under the name found for
  // "Them" or that word itself. A name found for "Them" is not used when the roster has entries.
  if (shown.empty())
    shown.push_back(named("Them").value_or("Them"));
  for (size_t k = 1; k <= shown.size(); ++k)
    people.push_back({static_cast<int64_t>(k), shown[k - 1], false, static_cast<int64_t>(k)});
  return people;
}

std::string MeetingNoteStep::cardTitle(WallTime now) {
  return "Meeting " + mediumDateShortTime(now);
}

// Takes the microphone file's last write as the meeting's end and counts back by the duration:
// written at 15:00 with 1800 s gives 14:30. An unreadable file time falls back to `now`, and a
// negative duration counts as zero.
WallTime MeetingNoteStep::meetingStart(const MeetingCaptureService::Recording& recording,
                                       WallTime now) {
  std::error_code error;
  const auto written = std::filesystem::last_write_time(recording.micURL, error);
  const WallTime end = error ? now
                             : std::chrono::time_point_cast<WallTime::duration>(
                                   std::chrono::file_clock::to_sys(written));
  return end - std::chrono::duration_cast<WallTime::duration>(
                   std::chrono::duration<double>(std::max(recording.duration, 0.0)));
}

void MeetingNoteStep::run(MeetingNoteInput input, Finished finished) {
  // Shared by the callbacks, so the input outlives this call; the references below point into it
  // and not into the moved-from parameter.
  auto run = std::make_shared<Run>(Run{std::move(input), std::move(finished), {}, {}});
  const auto& micURL = run->input.recording.micURL;
  const std::string& built = run->input.transcript;
  // Leaves the live session's id beside the tracks; a meeting without a session gets no such file.
  if (run->input.session)
    writeFileAtomically(siblingFile(micURL, "managed-by-panel"), run->input.session->sessionID());
  const auto txt = siblingFile(micURL, "txt");
  std::error_code error;
  // Must succeed before anything asynchronous begins: saveFailed later tells the user that the
  // transcript is stored with the audio.
  if (!writeFileAtomically(txt, built, &error)) {
    // A failed write may leave the error code unset, and a system_error built from it would then
    // report success as its cause.
    if (!error)
      error = std::make_error_code(std::errc::io_error);
    return run->finished(Outcome<std::monostate>::failure(std::system_error(
        error, "Could not write the transcript \"" + txt.filename().string() + "\"")));
  }
  std::weak_ptr<MeetingNoteStep*> weak = self_;
  // Taken by reference so that the answer can reach the main thread without touching the step,
  // which may be gone by then. The executor has to outlive pending answers.
  Executor& main = env_.main;
  // The model's probe may answer on any thread; the clean-up starts on the main one.
  env_.makeCleaner([weak, run, &main](Cleaner cleaner) {
    main.post([weak, run, cleaner = std::move(cleaner)]() mutable {
      if (auto self = weak.lock())
        (*self)->startCleanup(run, std::move(cleaner));
    });
  });
}

void MeetingNoteStep::startCleanup(const std::shared_ptr<Run>& run, Cleaner cleaner) {
  // No cleaner skips straight to cleaned, so the note is still made from the built transcript.
  if (!cleaner)
    return cleaned(run, std::nullopt);
  std::weak_ptr<MeetingNoteStep*> weak = self_;
  MeetingTranscriptCleanup::clean(run->input.transcript, run->input.roster.others,
                                  std::move(cleaner), cleanupBudget, env_.clock, env_.main,
                                  [weak, run](std::optional<MeetingCleanupOutcome> outcome) {
                                    if (auto self = weak.lock())
                                      (*self)->cleaned(run, std::move(outcome));
                                  });
}

// Writes the clean-up's files, composes the note and fills the card before save reads both.
void MeetingNoteStep::cleaned(const std::shared_ptr<Run>& run,
                              std::optional<MeetingCleanupOutcome> outcome) {
  const auto& micURL = run->input.recording.micURL;
  if (outcome) {
    // The built text goes to its own file before the cleaned one replaces it in the txt file that
    // run wrote.
    writeFileAtomically(siblingFile(micURL, "raw-transcript.txt"), run->input.transcript);
    writeFileAtomically(siblingFile(micURL, "txt"), outcome->cleanedTranscript);
    trace("cleanup slices=" + std::to_string(outcome->slicesDone) + "/" +
          std::to_string(outcome->slicesTotal) +
          " fixes=" + std::to_string(outcome->appliedFixes.size()) +
          " named=" + std::to_string(outcome->speakerNames.size()));
  } else {
    trace("cleanup skipped or nothing finished in time, fillers removed only");
  }
  run->composition = compose(run->input.transcript, outcome);
  // Done before the save, since the messages of both saveFailed and finish say that the text is
  // copied.
  if (env_.pasteboard)
    env_.pasteboard->setString(run->composition.body);

  const auto& recording = run->input.recording;
  MeetingFinishCard& card = run->card;
  // The start the meeting's mark kept, else the one its tracks tell.
  card.title =
      cardTitle(run->input.startedAt.value_or(meetingStart(recording, env_.clock.wallNow())));
  card.duration = durationText(recording.duration);
  card.people =
      people(env_.userFirstName(), run->input.roster.others, run->composition.speakerNames);
  const auto& points = run->composition.points;
  card.points.assign(points.begin(), points.begin() + std::min(points.size(), kCardPoints));
  // With a silent microphone no saving card appears; finish explains the missing side in a message
  // instead.
  if (!recording.micWasSilent)
    env_.showSavingCard(card);
  save(run);
}

void MeetingNoteStep::save(const std::shared_ptr<Run>& run) {
  CreateNoteRequest body;
  // The note carries both texts: the transcript as built, and the composed body with its summary
  // as the enhanced text.
  body.transcript = run->input.transcript;
  body.title = run->card.title;
  body.enhancedText = run->composition.body;
  body.workflowType = "meeting";
  body.durationSeconds = run->input.recording.duration;
  body.platform = "linux";
  std::weak_ptr<MeetingNoteStep*> weak = self_;
  Executor& main = env_.main;
  env_.api.post<NoteResponse>("/api/notes", std::move(body),
                              [weak, run, &main](Outcome<NoteResponse> reply) {
                                // The reply is moved to the main thread before the step is looked
                                // up, so the step is used only there.
                                main.post([weak, run, reply] {
                                  auto self = weak.lock();
                                  if (!self)
                                    return;
                                  if (reply.ok())
                                    (*self)->saved(run, reply.value().note);
                                  else
                                    (*self)->saveFailed(run);
                                });
                              });
}

// Waits for the live session to finish before ending the recording session and showing the
// message.
void MeetingNoteStep::saveFailed(const std::shared_ptr<Run>& run) {
  std::weak_ptr<MeetingNoteStep*> weak = self_;
  waitForMeetingSessionTask(run->input.sessionTask, env_.main, [weak, run] {
    auto self = weak.lock();
    if (!self)
      return;
    MeetingNoteStep& step = **self;
    step.env_.endRecordingSession();
    step.trace("recording finished");
    (step.env_.showWithoutNote ? step.env_.showWithoutNote : step.env_.showMessage)(
        "Transcript kept on this computer",
        "Saving to Notes failed. The transcript is copied and stored with the "
        "original audio in " +
            MeetingHandoff::meetingsFolderText + ".");
    // Success, because the transcript is on disk; a failure would make the handoff announce a
    // failed transcription. The unfinished mark is not released here, so the meeting can be
    // offered again.
    run->finished(Outcome<std::monostate>::success({}));
  });
}

// The mark is released before the wait for the live session: a quit during that wait must not
// offer a meeting that already has its note.
void MeetingNoteStep::saved(const std::shared_ptr<Run>& run, const Note& note) {
  // Saved: the meeting is no longer offered at a start.
  UnfinishedMeetingStore::release(run->input.recording);
  if (run->input.source)
    env_.cache.saveNoteSource(*run->input.source, note.id, note.userId);
  if (!run->composition.summaryComplete)
    addToMeetingSummaryBacklog(env_.settings, note.id);
  env_.notifications.post(kNotesDidChange);
  std::weak_ptr<MeetingNoteStep*> weak = self_;
  // The wait lets the session finish first, so retitle reads its final title. The id is copied
  // because `note` belongs to the reply, which may be gone when the wait ends.
  waitForMeetingSessionTask(run->input.sessionTask, env_.main, [weak, run, id = note.id] {
    if (auto self = weak.lock())
      (*self)->retitle(run, id);
  });
}

// Replaces the dated title when the finished session offers a usable one. Without a session or
// such a title, the note keeps its first title and no request is sent.
void MeetingNoteStep::retitle(const std::shared_ptr<Run>& run, int64_t noteId) {
  const auto& session = run->input.session;
  auto title = session ? usableMeetingTitle(session->title(), session->calendarTitle(),
                                            run->input.titleAtStop)
                       : std::nullopt;
  if (!title)
    return finish(run, noteId);
  // Set before the request, so the finish card shows the new title whatever the reply is.
  run->card.title = *title;
  UpdateNoteRequest update;
  update.title = *title;
  std::weak_ptr<MeetingNoteStep*> weak = self_;
  Executor& main = env_.main;
  env_.api.put<NoteResponse>("/api/notes/" + std::to_string(noteId), std::move(update),
                             [weak, run, noteId, &main](Outcome<NoteResponse> reply) {
                               main.post([weak, run, noteId, ok = reply.ok()] {
                                 auto self = weak.lock();
                                 if (!self)
                                   return;
                                 // A failed retitling is ignored: the card has the title.
                                 if (ok)
                                   (*self)->env_.notifications.post(kNotesDidChange);
                                 (*self)->finish(run, noteId);
                               });
                             });
}

// Last step of a saved note. A silent microphone ends the recording session and gets a warning in
// place of the finish card; both branches then report success.
void MeetingNoteStep::finish(const std::shared_ptr<Run>& run, int64_t noteId) {
  const auto& recording = run->input.recording;
  if (recording.micWasSilent) {
    env_.endRecordingSession();
    trace("recording finished");
    env_.showMessage("Saved, but your side was not recorded", silentDetail(recording.duration));
    env_.notifyMeeting("Your microphone recorded nothing",
                       "The transcript is saved, but every line is attributed to the other side.");
  } else {
    // Has to be set before the card is shown, as the note had no id when the saving card was made.
    run->card.noteID = noteId;
    env_.showFinishCard(run->card);
    env_.notifyMeeting("Meeting transcript ready", "Copied and saved to Notes.");
  }
  run->finished(Outcome<std::monostate>::success({}));
}

void MeetingNoteStep::trace(const std::string& line) const {
  if (env_.trace)
    env_.trace(line);
}

} // namespace orv
