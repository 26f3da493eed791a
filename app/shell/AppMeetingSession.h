#pragma once

#include "app/meetings/MeetingSessionDependencies.h"
#include "app/meetings/hotkeys/MeetingLiveSession.h"

#include <functional>
#include <memory>
#include <vector>

namespace orv {

class FoundationMeetingAnalyst;
class MeetingAudioFeed;
class MeetingSessionCoordinator;
class SettingsStore;

// A recorded meeting's live session: the session engine over a new live model, fed with the
// capture's live feed, as the stop and note steps use it. Main thread only.
class AppMeetingSession final : public MeetingLiveSession {
public:
  // Starts a session with a new identifier, started now on `deps.now`; `feed` hands it the
  // captured audio of both tracks. With an `analyst`, the session engine starts once the
  // analyst's model server has answered whether it is ready: with the analyst when it is,
  // with the backend's analysis otherwise. The model exists from the start.
  static std::shared_ptr<AppMeetingSession>
  start(MeetingSessionDependencies deps, std::shared_ptr<MeetingAudioFeed> feed,
        std::shared_ptr<FoundationMeetingAnalyst> analyst = nullptr);
  // The application's session parts: the on-device transcriber and diariser of each track, the
  // backend's analysis, the owner's voice profile, the agent launcher's repositories and jobs,
  // and the session store.
  static MeetingSessionDependencies applicationDependencies(SettingsStore& settings);

  explicit AppMeetingSession(std::shared_ptr<MeetingLiveModel> model);
  ~AppMeetingSession() override;

  void finish(std::function<void()> done) override;
  std::optional<std::string> title() const override;
  std::optional<std::string> calendarTitle() const override;
  std::string sessionID() const override;
  bool hasReviewCards() const override;
  std::shared_ptr<MeetingLiveModel> model() const override;

  // The session engine; none while the analyst's server is still being asked.
  MeetingSessionCoordinator* coordinator() const { return coordinator_.get(); }

private:
  void attach(std::shared_ptr<MeetingSessionCoordinator> coordinator);

  std::shared_ptr<MeetingLiveModel> model_;
  std::shared_ptr<MeetingSessionCoordinator> coordinator_;
  std::vector<std::function<void()>> pendingFinish_; // finishes asked for before the start
};

} // namespace orv
