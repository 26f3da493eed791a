#include "app/meetings/actions/MeetingActionExtractor.h"

namespace orv {

void MeetingActionExtractor::extract(const std::string&, const Done& done) const {
  done(Outcome<std::vector<MeetingAction>>::failure(ExtractionError{}));
}

} // namespace orv
