#pragma once

#include "app/meetings/live/MeetingDiarising.h"
#include "app/meetings/live/MeetingFluidDiariserSession.h"

#include <functional>
#include <memory>
#include <mutex>

namespace orv {

class MeetingFluidDiariserEngine;

// Separates the speakers of one track of a live meeting: runs the shared diarisation engine over
// the track's recent audio every `step` and hands the settled turns to `onTurns`.
class MeetingFluidDiariser final : public MeetingDiarising {
public:
  using Turns = std::function<void(std::vector<MeetingSpeakerTurn>)>;
  using SessionFactory = std::function<std::shared_ptr<MeetingFluidDiariserSession>()>;

  MeetingFluidDiariser(MeetingTrack track, SessionFactory makeSession, Turns onTurns);
  // Over the process-wide engine.
  static std::unique_ptr<MeetingFluidDiariser> onDevice(MeetingTrack track, Turns onTurns,
                                                        MeetingFluidDiariserEngine& engine);

  void append(const MeetingAudioChunk& chunk) override;
  void reset() override;
  std::vector<MeetingSpeakerTurn> finish() override;

  std::shared_ptr<MeetingFluidDiariserSession> session() const;

private:
  bool isCurrent(const std::shared_ptr<MeetingFluidDiariserSession>& session) const;

  MeetingTrack track_;
  SessionFactory makeSession_;
  Turns onTurns_;
  mutable std::mutex lock_; // guards session_ only; never held across a run
  std::shared_ptr<MeetingFluidDiariserSession> session_;
};

} // namespace orv
