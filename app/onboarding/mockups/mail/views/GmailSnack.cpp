/*
 * Measures and paints the bar shown after sending. The texts and their two fonts sit in one helper
 * struct, so `width()` and `paint()` measure the same strings with the fonts they are drawn in.
 * The caller gives the top-left corner; `paint()` works out its own width and then moves `x` along
 * the bar.
 */
#include "app/onboarding/mockups/mail/views/GmailSnack.h"

#include "app/onboarding/mockups/mail/views/GmailGlyph.h"
#include "app/onboarding/mockups/mail/views/GmailIcons.h"
#include "app/onboarding/mockups/mail/views/GmailPalette.h"
#include "app/onboarding/mockups/mail/views/GmailShapes.h"
#include "app/onboarding/mockups/mail/views/GmailText.h"

#include <QCoreApplication>
#include <QPainter>

namespace orv {
namespace {

struct GmailSnackTexts {
  QString confirmation, undo, view;
  QFont regular = GmailText::font(14);
  QFont medium = GmailText::font(14, QFont::Medium);

  GmailSnackTexts()
      : confirmation(GmailSnack::confirmation()),
        undo(QCoreApplication::translate("GmailSnack", "Undo")),
        view(QCoreApplication::translate("GmailSnack", "View message")) {}
  double confirmationWidth() const { return GmailText::width(confirmation, regular); }
  double undoWidth() const { return GmailText::width(undo, medium); }
  double viewWidth() const { return GmailText::width(view, medium); }
};

} // namespace

// Also called by the tests, which find the bar in a drawing by this string.
QString GmailSnack::confirmation() {
  return QCoreApplication::translate("GmailSnack", "Message sent");
}

// The gaps here must match the steps of `x` in `paint()`; changing one alone would leave the right
// padding off 12.
double GmailSnack::width() {
  const GmailSnackTexts t;
  // Padding 20, the three texts 22 apart, the close cross 18 after the last, padding 12.
  return 20 + t.confirmationWidth() + 22 + t.undoWidth() + 22 + t.viewWidth() + 18 + 18 + 12;
}

void GmailSnack::paint(QPainter& painter, QPointF topLeft) {
  const GmailSnackTexts t;
  const QRectF bar(topLeft, QSizeF(width(), height));
  // Both shadows come before the fill, which covers the bar's own area.
  GmailShapes::shadow(painter, bar, 4, 4, QColor(0, 0, 0, 51), 2.5, {0, 3});
  GmailShapes::shadow(painter, bar, 4, 4, QColor(0, 0, 0, 36), 5, {0, 6});
  GmailShapes::fillRounded(painter, bar, 4, GmailPalette::snackFill());
  double x = bar.left() + 20;
  GmailText::draw(painter, QRectF(x, bar.top(), t.confirmationWidth(), height), t.confirmation,
                  t.regular, GmailPalette::snackText());
  x += t.confirmationWidth() + 22;
  GmailText::draw(painter, QRectF(x, bar.top(), t.undoWidth(), height), t.undo, t.medium,
                  GmailPalette::snackAction());
  x += t.undoWidth() + 22;
  GmailText::draw(painter, QRectF(x, bar.top(), t.viewWidth(), height), t.view, t.medium,
                  GmailPalette::snackAction());
  x += t.viewWidth() + 18;
  // Moving up 9 centres the 18-point cross: its top lies 15 below the bar's, as (48 - 18) / 2.
  GmailGlyph{GmailIcons::close, 18}.paint(painter, {x, bar.center().y() - 9},
                                          GmailPalette::outline());
}

} // namespace orv
