#pragma once

#include "app/meetings/MeetingAgentJobRunning.h"
#include "app/meetings/MeetingCalendarContextProviding.h"
#include "app/meetings/MeetingOnDeviceAnalysing.h"
#include "app/meetings/MeetingOwnerVoiceProfileStoring.h"
#include "app/meetings/MeetingRepoResolving.h"
#include "app/meetings/MeetingSessionStore.h"
#include "app/meetings/live/MeetingDiarising.h"
#include "app/meetings/live/MeetingStreamingTranscribing.h"
#include "base/Clock.h"
#include "base/Executor.h"
#include "base/MainExecutor.h"
#include "common/MeetingAnalysisClienting.h"
#include "common/MeetingSpeakerTurn.h"
#include "common/MeetingTrack.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv {

// Everything a meeting session is given: the factories of its per-track pipelines and the
// services it talks to. `now` and `sleep` are the session's clock and main executor: every
// wait, every callback and every answer of the session runs on `sleep`.
struct MeetingSessionDependencies {
  // Where a track's diariser hands its settled turns; any thread.
  using Turns = std::function<void(std::vector<MeetingSpeakerTurn>)>;

  // Nothing (from either factory) leaves the track without a pipeline.
  std::function<std::shared_ptr<MeetingDiarising>(MeetingTrack, Turns)> makeDiariser;
  std::function<std::shared_ptr<MeetingStreamingTranscribing>(MeetingTrack)> makeTranscriber;
  std::shared_ptr<MeetingAnalysisClienting> analysis;
  std::shared_ptr<MeetingCalendarContextProviding> calendar;
  std::shared_ptr<MeetingOwnerVoiceProfileStoring> ownerProfile;
  std::shared_ptr<MeetingRepoResolving> repos;
  std::shared_ptr<MeetingAgentJobRunning> jobs;
  std::shared_ptr<MeetingSessionStore> store;
  const Clock* now = &Clock::system();
  Executor* sleep = &MainExecutor::shared();
  // With an analyst the session never uses the backend's analysis.
  std::shared_ptr<MeetingOnDeviceAnalysing> onDevice;
  // The names on the call's participant roster, asked once at the start for naming speakers;
  // answered on any thread. None: no roster.
  std::function<void(std::function<void(std::vector<std::string>)>)> roster;
};

} // namespace orv
