/*
 * Names the screen's colours in one place, each built on request by a static function that goes
 * through the shared chrome helper. No colour object is stored, so nothing here depends on
 * initialisation order.
 */
#pragma once

#include "app/onboarding/mockups/views/ChromeColors.h"

#include <QColor>

namespace orv {

// The AI-chat screen's palette (its dark theme).
struct ClaudeColors {
  // The named colours below all leave `opacity` at its default of 1; a caller wanting a
  // translucent shade passes its own value here.
  static QColor rgb(unsigned value, double opacity = 1) {
    return ChromeColors::rgb(value, opacity);
  }
  static QColor page() { return rgb(0x141414); }
  static QColor foreground() { return rgb(0xE6E4DD); }
  static QColor sidebar() { return rgb(0x181818); }
  static QColor divider() { return rgb(0x262626); }
  // Also fills the composer's caret, so a change here recolours both.
  static QColor title() { return rgb(0xF1EFE8); }
  static QColor track() { return rgb(0x222222); }
  static QColor segment() { return rgb(0x3A3A3A); }
  static QColor muted() { return rgb(0xA3A19A); }
  static QColor badge() { return rgb(0xF5A524); }
  static QColor highlight() { return rgb(0x2A2A2A); }
  static QColor secondary() { return rgb(0x9C9A93); }
  static QColor ring() { return rgb(0x6C6A64); }
  static QColor chipBorder() { return rgb(0x3B6BD6); }
  static QColor avatar() { return rgb(0xC9D7E6); }
  static QColor avatarInitial() { return rgb(0x1D2A38); }
  static QColor icon() { return rgb(0xC9C7C0); }
  static QColor accent() { return rgb(0xD97757); }
  // Differs from highlight() only in its last byte, 0x28 against 0x2A.
  static QColor bubble() { return rgb(0x2A2A28); }
  static QColor reply() { return rgb(0xECEAE3); }
  // The composer.
  static QColor box() { return rgb(0x1E1E1E); }
  static QColor border() { return rgb(0x333333); }
  static QColor borderLit() { return rgb(0x55534E); }
  static QColor placeholder() { return rgb(0x8F8D86); }
  static QColor send() { return rgb(0xC6613F); }
};

} // namespace orv
