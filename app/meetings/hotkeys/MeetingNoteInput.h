#pragma once

#include "app/backend/NoteSourceContext.h"
#include "app/meetings/actions/MeetParticipantsReader.h"
#include "app/meetings/capture/MeetingCaptureService.h"
#include "app/meetings/hotkeys/MeetingLiveSession.h"
#include "app/meetings/hotkeys/MeetingSessionTask.h"

#include <memory>
#include <optional>
#include <string>

namespace orv {

// What a stopped meeting hands to its note step.
struct MeetingNoteInput {
  MeetingCaptureService::Recording recording;
  std::string transcript; // the built transcript's text
  MeetParticipantsReader::Roster roster;
  std::optional<std::string> titleAtStop; // the live session's title when the meeting stopped
  std::shared_ptr<MeetingLiveSession> session;
  std::shared_ptr<MeetingSessionTask> sessionTask;
  std::optional<NoteSourceContext> source; // where the meeting took place
  // When the meeting started, for one kept from an earlier run: its note is titled by it.
  std::optional<WallTime> startedAt;
};

} // namespace orv
