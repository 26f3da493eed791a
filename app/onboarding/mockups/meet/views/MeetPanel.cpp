/*
 * Paints the notes card as a column under a running y. The title, source chip, headings, summary
 * and rows are drawn in order, each step telling how much height it took, so a longer summary or
 * row pushes down what follows. The recap row is placed from the card's bottom instead and does
 * not depend on that y. Rows are derived from `state` at each paint; `recap` drives only the
 * "Share recap" button.
 */
#include "app/onboarding/mockups/meet/views/MeetPanel.h"

#include "app/onboarding/mockups/meet/MeetActionItem.h"
#include "app/onboarding/mockups/meet/views/MeetActionRow.h"
#include "app/onboarding/mockups/meet/views/MeetAppMark.h"
#include "app/onboarding/mockups/meet/views/MeetColors.h"
#include "app/onboarding/mockups/meet/views/MeetDemoTexts.h"
#include "app/onboarding/mockups/meet/views/MeetGlyph.h"
#include "app/onboarding/mockups/meet/views/MeetPanelHeading.h"
#include "app/onboarding/mockups/meet/views/MeetText.h"

#include <QPainter>

#include <algorithm>

namespace orv {
namespace {

constexpr Qt::Alignment panelLeftMiddle = Qt::AlignLeft | Qt::AlignVCenter;

// The title row and the source chip; the y below the chip's bottom space.
double panelTop(QPainter& painter, const QRectF& content) {
  const QRectF title(content.left(), content.top(), content.width(), 24);
  MeetText::draw(painter, title, panelLeftMiddle, QStringLiteral("Meeting notes"),
                 MeetText::font(18), MeetColors::cardText());
  MeetGlyph::draw(painter, "xmark", QRectF(title.right() - 16, title.center().y() - 8, 16, 16), 16,
                  QFont::Normal, MeetColors::cardSecondary());

  const QFont chipFont = MeetText::font(13);
  // The taller of the 20 point mark and one line of text, with 10 above and below: a 16 high line
  // gives 40, a 24 high one 44.
  const double chipHeight = 10 + std::max(20.0, MeetText::lineHeight(chipFont)) + 10;
  const QRectF chip(content.left(), title.bottom() + 12, content.width(), chipHeight);
  painter.setPen(Qt::NoPen);
  painter.setBrush(MeetColors::cardChip());
  painter.drawRoundedRect(chip, 8, 8);
  MeetAppMark{}.paint(painter, QRectF(chip.left() + 12, chip.center().y() - 10, 20, 20));
  // The text starts after inset 12, mark 20 and gap 8, so 40 in; a further 12 is kept free at the
  // right, hence the 52.
  MeetText::draw(painter, QRectF(chip.left() + 40, chip.top(), chip.width() - 52, chip.height()),
                 panelLeftMiddle, QStringLiteral("Pulled from this call by Orvindle"), chipFont,
                 MeetColors::cardSecondary());
  return chip.bottom() + 22;
}

// "Share recap" (faded and grown in from its leading edge by `recap`) and the "Copy" link.
void panelRecapRow(QPainter& painter, const QRectF& row, double recap) {
  const QFont font = MeetText::font(14, QFont::Medium);
  const QString share = QStringLiteral("Share recap");
  const QRectF button(row.left(), row.top(), 24 + MeetText::width(share, font) + 24, 40);
  painter.save();
  // A spring can carry `recap` past 1, so it is clamped for the opacity.
  painter.setOpacity(painter.opacity() * std::clamp(recap, 0.0, 1.0));
  // Not clamped here, so the overshoot shows in the size: 0 gives 0.9, 1 gives 1, and 1.1 gives
  // 1.01.
  const double scale = 0.9 + 0.1 * recap;
  // With the origin at the middle of the leading edge, scaling keeps that edge still and the
  // button grows to the right; `local` is the button in these coordinates.
  painter.translate(button.left(), button.center().y());
  painter.scale(scale, scale);
  const QRectF local(0, -20, button.width(), 40);
  painter.setPen(Qt::NoPen);
  painter.setBrush(MeetColors::accent());
  painter.drawRoundedRect(local, 20, 20);
  MeetText::draw(painter, local, Qt::AlignCenter, share, font, MeetColors::white());
  painter.restore();

  const QString copy = QStringLiteral("Copy");
  // Taken from the button's unscaled rectangle, so the link stays put while the button springs or
  // is clear.
  const double x = button.right() + 12 + 12;
  MeetGlyph::draw(painter, "doc.on.doc", QRectF(x, row.top() + 12, 16, 16), 15, QFont::Normal,
                  MeetColors::accent());
  MeetText::draw(painter, QRectF(x + 16 + 6, row.top(), MeetText::width(copy, font) + 2, 40),
                 panelLeftMiddle, copy, font, MeetColors::accent());
}

} // namespace

void MeetPanel::paint(QPainter& painter, const QRectF& frame) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(MeetColors::white());
  painter.drawRoundedRect(frame, 12, 12);
  const QRectF content = frame.adjusted(24, 18, -22, -20);

  // panelTop returns the next y itself, whereas the calls after it return heights to add.
  double y = panelTop(painter, content);
  y += MeetPanelHeading::paint(painter, {content.left(), y}, QStringLiteral("Summary"));
  y += MeetText::wrapped(&painter, {content.left(), y}, content.width(), MeetDemoTexts::summary(),
                         MeetText::font(14), MeetColors::cardText(), 5);
  y += 22;
  y += MeetPanelHeading::paint(painter, {content.left(), y}, QStringLiteral("Action items"));
  // An empty list is normal: the heading then stands with nothing under it.
  const std::vector<MeetActionItem> items = MeetActionItem::rows(state);
  for (size_t i = 0; i < items.size(); ++i) {
    // The gap goes between rows only; the first row already has the heading's own space above it.
    if (i > 0)
      y += 18;
    const MeetActionRow row{QString::fromStdString(items[i].text), items[i].caret};
    y += row.paint(painter, {content.left(), y}, content.width());
  }
  panelRecapRow(painter, QRectF(content.left(), content.bottom() - 40, content.width(), 40), recap);
  painter.restore();
}

} // namespace orv
