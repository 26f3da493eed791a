#pragma once

#include "app/meetings/MeetingSessionDependencies.h"
#include "app/meetings/hotkeys/MeetingLiveSession.h"

#include <memory>

namespace orv {

class MeetingAudioFeed;
class MeetingSessionCoordinator;
class SettingsStore;

// A recorded meeting's live session: the session engine over a new live model, fed with the
// capture's live feed, as the stop and note steps use it. Main thread only.
class AppMeetingSession final : public MeetingLiveSession {
public:
  // Starts a session with a new identifier, started now on `deps.now`; `feed` hands it the
  // captured audio of both tracks.
  static std::shared_ptr<AppMeetingSession> start(MeetingSessionDependencies deps,
                                                  std::shared_ptr<MeetingAudioFeed> feed);
  // The application's session parts: the on-device transcriber and diariser of each track, the
  // backend's analysis, the owner's voice profile, the agent launcher's repositories and jobs,
  // and the session store.
  static MeetingSessionDependencies applicationDependencies(SettingsStore& settings);

  explicit AppMeetingSession(std::shared_ptr<MeetingSessionCoordinator> coordinator);
  ~AppMeetingSession() override;

  void finish(std::function<void()> done) override;
  std::optional<std::string> title() const override;
  std::optional<std::string> calendarTitle() const override;
  std::string sessionID() const override;
  bool hasReviewCards() const override;
  std::shared_ptr<MeetingLiveModel> model() const override;

  MeetingSessionCoordinator& coordinator() { return *coordinator_; }

private:
  std::shared_ptr<MeetingSessionCoordinator> coordinator_;
};

} // namespace orv
