/*
 * Supplies the fixed strings shown in the mock call, so the painters hold no wording of their own.
 */
#pragma once

#include <QString>

namespace orv {

// The call's demo content: a site visit with one other participant.
struct MeetDemoTexts {
  static QString time() { return QStringLiteral("10:32 AM"); }
  static QString participantCount() { return QStringLiteral("2"); }
  static QString title() { return QStringLiteral("Site visit, 2417 Juniper Terrace"); }
  static QString guestName() { return QStringLiteral("Daniel Okafor"); }
  // Taken from the name, so changing the name changes the avatar's letter too.
  static QString guestInitial() { return guestName().left(1); }
  static QString selfInitial() { return QStringLiteral("J"); }
  static QString selfLabel() { return QStringLiteral("You"); }
  static QString summary() {
    // The adjacent literals join into one string; the space ending each piece keeps the words
    // apart.
    return QStringLiteral("Walked the site with Daniel; the window package is the long-lead "
                          "item. We agreed to add the wider pantry doorway to the revised "
                          "drawings.");
  }
};

} // namespace orv
