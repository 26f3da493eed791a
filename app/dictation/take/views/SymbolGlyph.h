#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <string_view>

class QPainter;

namespace orv {

// The panels' symbols, drawn from our own outlines: "xmark", "checkmark",
// "checkmark.circle.fill", "arrow.uturn.backward", "arrow.right", "arrow.left", "return",
// "terminal", "arrow.clockwise",
// "arrow.trianglehead.2.clockwise", "exclamationmark.circle.fill",
// "exclamationmark.triangle.fill", "stop.fill", "waveform.slash", "app", "envelope.fill",
// "message.fill", "list.bullet", "doc.text.fill", "doc.text", "desktopcomputer", "person.3.fill",
// "person.fill", "star.fill", "xmark.circle.fill", "chevron.left", "chevron.right", "minus.circle",
// "circle", "mic.fill", "keyboard", "envelope", "trash", "globe", "app.dashed", "plus",
// "chevron.down", "ellipsis", "star", "slider.horizontal.3", "puzzlepiece.extension",
// "phone.fill", and the settings pages' outlines "mic", "gearshape", "bell", "paintbrush",
// "person.2", "person.crop.circle", "questionmark.circle", "exclamationmark.triangle",
// "wave.3.right", and the follow-up views' "bolt", "calendar", "calendar.badge.plus",
// "folder.fill", "checklist", "note.text", "bubble.left.fill", "checkmark.circle",
// "ellipsis.circle", "paperclip", "arrow.up.forward.app", and the onboarding's "waveform",
// "arrow.down", "bell.fill", "flame.fill", the meeting pages' "lock.fill", "video.fill",
// "person.2.fill", "eye.fill", "list.bullet.rectangle.fill", and the first-use card's
// "doc.on.clipboard", and the settings pages' "rectangle.portrait.and.arrow.right",
// "arrow.counterclockwise", "arrow.counterclockwise.circle", "info.circle", "info.circle.fill",
// "sparkles", "envelope.badge", "person.crop.circle.badge.plus", "camera.fill", "play.fill",
// "trash.fill", "g.circle.fill" and "m.circle.fill". A name it does not know draws a small
// filled circle.
struct SymbolGlyph {
  // Draws the symbol centred in `box`, sized for a font of `points` and `weight`.
  static void draw(QPainter& painter, std::string_view name, const QRectF& box, double points,
                   QFont::Weight weight, const QColor& color);
  static bool isKnown(std::string_view name);
};

} // namespace orv
