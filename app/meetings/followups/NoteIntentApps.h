#pragma once

#include "app/backend/IntentsExtractResponse.h"
#include "app/dictation/destination/MeetingAction.h"
#include "base/Clock.h"

#include <vector>

namespace orv {

// The apps a note's intents have drafts for, and their ranking for the note's icon row.
struct NoteIntentApps {
  // gmail, whatsapp, calendar, sms and reminders, in that order, each when it has drafts.
  static std::vector<MeetingAction::App> draftApps(const IntentsExtractResponse& intents);
  // 100 × the best confidence (high 3, none 2, low 1) + 40 when the soonest time not before
  // `now` is within a day, 20 within a week + 3 × min(drafts, 5). Other apps score 0.
  static int noteIntentAppScore(const IntentsExtractResponse& intents, MeetingAction::App app,
                                WallTime now);
  // At most three draft apps, best score first; ties keep the order of draftApps.
  static std::vector<MeetingAction::App> topApps(const IntentsExtractResponse& intents,
                                                 WallTime now);
};

} // namespace orv
