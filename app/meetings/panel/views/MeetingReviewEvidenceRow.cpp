/*
 * Paints one transcript line by hand as a clickable button. The constructor turns the segment and
 * speaker into display strings and a dot colour once, the enter and leave handlers flip a hover
 * flag and ask for a repaint, and painting lays the pieces out from left to right using that
 * stored state. Clicks come out through QAbstractButton's own signals.
 */
#include "app/meetings/panel/views/MeetingReviewEvidenceRow.h"

#include "app/meetings/MeetingSpeakerColor.h"
#include "app/meetings/panel/MeetingReviewCardText.h"
#include "app/meetings/panel/views/MeetingPanelStyle.h"
#include "common/MeetingTimestamp.h"

#include <QFontMetricsF>
#include <QPainter>

namespace orv {

using Style = MeetingPanelStyle;

// Without a speaker the name still comes from speakerName() and the dot takes a fixed fallback
// colour, so the row has a complete look either way.
MeetingReviewEvidenceRow::MeetingReviewEvidenceRow(const MeetingTranscriptSegment& segment,
                                                   const std::optional<MeetingSpeaker>& speaker,
                                                   QWidget* parent)
    : QAbstractButton(parent), segment_(segment),
      speakerName_(QString::fromStdString(MeetingReviewCardText::speakerName(speaker))),
      time_(QString::fromStdString(formatMeetingTimestamp(segment.startMs))),
      dot_(speaker ? meetingSpeakerColor(speaker->isOwner, speaker->ordinal) : QColor("#60A5FA")) {
  setAttribute(Qt::WA_Hover);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setToolTip("Show in transcript");
  setAccessibleName(speakerName_ + ", " + time_ + ": " + QString::fromStdString(segment.text));
}

// The vertical size policy is Fixed, so this height is exact: one line of text plus 8. The width
// is only a hint, because the row expands sideways.
QSize MeetingReviewEvidenceRow::sizeHint() const {
  return {200, int(QFontMetricsF(Style::font(11)).height()) + 8};
}

void MeetingReviewEvidenceRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r(rect());
  if (hovered_) {
    p.setPen(Qt::NoPen);
    p.setBrush(Style::textPrimary(0.04));
    p.drawRoundedRect(r, 6, 6);
  }
  double x = 8;
  const double mid = r.center().y();
  p.setPen(Qt::NoPen);
  p.setBrush(dot_);
  p.drawEllipse(QPointF(x + 3, mid), 3, 3);
  x += 6 + 6;

  // Draws one piece at x, elided to maxWidth, then moves x past what was really drawn plus a gap
  // of 6. The calls below must therefore stay in reading order.
  auto text = [&](const QString& s, const QFont& font, const QColor& color, double maxWidth) {
    p.setFont(font);
    p.setPen(color);
    const QFontMetricsF m(font);
    const QString shown = m.elidedText(s, Qt::ElideRight, std::max(0.0, maxWidth));
    p.drawText(QRectF(x, r.top(), maxWidth, r.height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
    x += m.horizontalAdvance(shown) + 6;
  };
  const double arrow = 14;
  // The arrow's space is kept free even when it is not drawn, so the text does not shift on hover.
  // In a row 300 wide the text ends at 300 - 8 - 14 - 6 = 272.
  const double right = r.right() - 8 - arrow - 6;
  text(speakerName_, Style::font(11, QFont::Medium), Style::textSecondary(), right - x);
  text(time_, Style::font(11, QFont::Normal, true), Style::textFaint(), right - x);
  text(QString::fromStdString(segment_.text), Style::font(11), Style::textTertiary(), right - x);
  if (hovered_)
    Style::drawSymbol(p, "arrow.right", QRectF(r.right() - 8 - arrow, mid - 7, arrow, 14), 10,
                      Style::textFaint());
}

void MeetingReviewEvidenceRow::enterEvent(QEnterEvent*) {
  hovered_ = true;
  update();
}

void MeetingReviewEvidenceRow::leaveEvent(QEvent*) {
  hovered_ = false;
  update();
}

} // namespace orv
