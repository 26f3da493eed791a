#pragma once

#include <QColor>

#include <cstdint>

namespace orv {

// The mail mock-up's colours, each made once on first use and shared by all its regions.
struct GmailPalette {
  // A colour kept as 0xRRGGBB (the top byte is ignored), opaque.
  static QColor rgb(std::uint32_t value);

  static const QColor& canvas();      // page background; the gap ring round avatar and dots
  static const QColor& text();        // default text and foreground, sender and subject
  static const QColor& bodyText();    // the compose body
  static const QColor& icon();        // icons, the word beside the logo, toolbar texts
  static const QColor& rowText();     // thread count, snippet, read date
  static const QColor& outline();     // avatar ring, checkboxes, empty stars, pill outlines
  static const QColor& blue();        // active tab, Send button, dictation ring, Tasks
  static const QColor& navy();        // compose-button pencil, active rail icon
  static const QColor& headerTitle(); // "New message"
  static const QColor& surface();     // read rows, compose header bar
  static const QColor& searchFill();
  static const QColor& composeFill();
  static const QColor& activeFill(); // behind the active rail item
  static const QColor& dot();        // notification dot
  static const QColor& star();
  static const QColor& badge(); // the attachment's "PDF" badge
  static const QColor& tabRule();
  static const QColor& separator(); // between rows, translucent
  static const QColor& fieldRule(); // under the compose header lines
  static const QColor& snackFill();
  static const QColor& snackText();
  static const QColor& snackAction();
  static const QColor& avatar();
  static const QColor& windowShadow();
  static const QColor& calendar();
  static const QColor& keep();
  static const QColor& contacts();
};

} // namespace orv
