#include "app/meetings/actions/MeetingActionRunner.h"

namespace orv {

void MeetingActionRunner::run(const MeetingAction& action, const std::optional<Draft>& draft,
                              std::function<void()> done) {
  const auto known = outcomes.find(action.id());
  if (running_ || (known != outcomes.end() && known->second.kind == Outcome::Kind::done))
    return done();
  running_ = action.id();
  perform(action, draft, [this, id = action.id(), done](std::optional<Outcome> outcome) {
    if (outcome)
      outcomes[id] = *outcome;
    running_.reset();
    done();
  });
}

void MeetingActionRunner::perform(const MeetingAction&, const std::optional<Draft>&,
                                  Finished finished) {
  finished(std::nullopt);
}

} // namespace orv
