/*
 * Composes the whole call picture by asking the layout for each part's rectangle and handing it to
 * that part's painter. The app state decides what is shown, while the motion values decide how far
 * each transition has come.
 */
#include "app/onboarding/mockups/meet/views/MeetCall.h"

#include "app/onboarding/mockups/meet/MeetCallLayout.h"
#include "app/onboarding/mockups/meet/views/MeetColors.h"
#include "app/onboarding/mockups/meet/views/MeetControlBar.h"
#include "app/onboarding/mockups/meet/views/MeetGuestTile.h"
#include "app/onboarding/mockups/meet/views/MeetHeader.h"
#include "app/onboarding/mockups/meet/views/MeetPanel.h"
#include "app/onboarding/mockups/meet/views/MeetSelfTile.h"

#include <QPainter>

namespace orv {
namespace {

QRectF callRect(const MeetCallLayout::Rect& r) {
  return {r.x, r.y, r.width, r.height};
}

} // namespace

// Sets every transition to its end value, 0 or 1, as the state demands.
MeetCall MeetCall::still(const AppScreenState& state, double t) {
  const bool open = MeetCallLayout::panelOpen(state);
  return {
      state, open, {open ? 1.0 : 0.0, state.sent ? 1.0 : 0.0, state.isDictating ? 1.0 : 0.0, t}};
}

void MeetCall::paint(QPainter& painter) const {
  painter.save();
  painter.fillRect(QRectF(0, 0, MeetCallLayout::canvasWidth, MeetCallLayout::canvasHeight),
                   MeetColors::page());
  MeetHeader{}.paint(painter, callRect(MeetCallLayout::header()));

  const QRectF guest = callRect(MeetCallLayout::guestTile(motion.open));
  // The first value flips at once with the panel's state, while the last fades with the slide and
  // reaches 0 when fully open.
  MeetGuestTile{!panelOpen, MeetCallLayout::guestScale(guest.width()), 1 - motion.open}.paint(
      painter, guest, motion.t);
  // The self tile overlaps the remote tile in both layouts, so it must be painted after it.
  MeetSelfTile{state.isDictating, motion.lit}.paint(
      painter, callRect(MeetCallLayout::selfTile(motion.open)), motion.t);
  MeetPanel{state, motion.recap}.paint(painter, callRect(MeetCallLayout::panel(motion.open)));
  MeetControlBar{state.isDictating}.paint(painter, callRect(MeetCallLayout::controlBar()));
  painter.restore();
}

} // namespace orv
