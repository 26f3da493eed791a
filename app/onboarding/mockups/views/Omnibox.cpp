/*
 * Paints the address field from its two ends inwards: the icons are placed first, and the address
 * gets the room left between them. addressRuns() splits the address so that paint() can draw its
 * parts in two colours as one continuous line.
 */
#include "app/onboarding/mockups/views/Omnibox.h"

#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/onboarding/mockups/views/ChromeColors.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace orv {

std::pair<QString, QString> Omnibox::addressRuns(const QString& url) {
  const qsizetype slash = url.indexOf(u'/');
  if (slash < 0)
    return {url, {}};
  // The slash stays with the second run, so the two runs joined give back the input.
  return {url.left(slash), url.mid(slash)};
}

void Omnibox::paint(QPainter& painter, const QRectF& field, const QString& url) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath capsule;
  capsule.addRoundedRect(field, field.height() / 2, field.height() / 2);
  painter.fillPath(capsule, ChromeColors::addressField());
  const QRectF settings(field.left() + 6, field.center().y() - 11, 22, 22);
  SymbolGlyph::draw(painter, "slider.horizontal.3", settings, 11, QFont::Medium,
                    ChromeColors::iconGrey());
  const QRectF star(field.right() - 12 - 12, field.center().y() - 6, 12, 12);
  SymbolGlyph::draw(painter, "star", star, 12, QFont::Normal, ChromeColors::iconGrey());

  const auto [host, path] = addressRuns(url);
  const QFont font = Palette::font(13, QFont::Normal);
  painter.setFont(font);
  QRectF text(settings.right() + 8, field.top(), star.left() - 8 - settings.right() - 8,
              field.height());
  // An address too long for the room is cut off at its edge instead of running under the star.
  painter.setClipRect(text, Qt::IntersectClip);
  const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
  painter.setPen(ChromeColors::darkText());
  painter.drawText(text, flags, host);
  if (!path.isEmpty()) {
    // The path starts where the host's advance ends, measured in the font that draws both.
    text.setLeft(text.left() + QFontMetricsF(font).horizontalAdvance(host));
    painter.setPen(ChromeColors::addressPath());
    painter.drawText(text, flags, path);
  }
  painter.restore();
}

} // namespace orv
