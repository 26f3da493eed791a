#pragma once

#include "base/Clock.h"
#include "base/Outcome.h"
#include "common/MeetingCalendarContext.h"
#include "common/MeetingCalendarFetchRequest.h"

#include <functional>
#include <vector>

namespace orv {

// What a live meeting's calendar context is made from: the launcher's "calendar.events" fetch
// and the current date. Picking the meeting's event from them is not decided yet, so this does
// not yet answer MeetingCalendarContextProviding.
class MeetingCalendarContextProvider {
public:
  using Events = std::function<void(Outcome<std::vector<MeetingCalendarContext>>)>;
  using Fetch = std::function<void(MeetingCalendarFetchRequest request, Events done)>;
  using Now = std::function<WallTime()>;

  MeetingCalendarContextProvider(Fetch fetch, Now now)
      : fetch(std::move(fetch)), now(std::move(now)) {}

  const Fetch fetch;
  const Now now;
};

} // namespace orv
