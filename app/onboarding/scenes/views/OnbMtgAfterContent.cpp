/*
 * Turns a scene time into the drawing of one layer of the after-meeting story. drawing() picks the
 * layer by part and returns closures over copied values, so the result can be painted after the
 * content object is gone. The cards layer goes through the two card painters, which fill their
 * bodies with transcriptColumn() and analysisStepRow(). Nothing is remembered between calls: what
 * is shown follows from the time, apart from the call's speaking cues, which follow the clock.
 */
#include "app/onboarding/scenes/views/OnbMtgAfterContent.h"

#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/onboarding/scenes/views/OnbCursor.h"
#include "app/onboarding/scenes/views/OnbDropCard.h"
#include "app/onboarding/scenes/views/OnbIslandText.h"
#include "app/onboarding/scenes/views/OnbLevelBars.h"
#include "app/onboarding/scenes/views/OnbMeetCallWindow.h"
#include "app/onboarding/scenes/views/OnbMtgColors.h"
#include "app/onboarding/scenes/views/OnbMtgSymbol.h"
#include "app/onboarding/scenes/views/OnbMtgText.h"
#include "app/onboarding/scenes/views/OnbNoteWindow.h"
#include "app/onboarding/scenes/views/OnbPillButton.h"
#include "app/onboarding/scenes/views/OnbScaledWindow.h"
#include "app/onboarding/scenes/views/OnbSpinner.h"
#include "app/design/AppColor.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace orv {
namespace {

using Story = OnbMtgAfterTimeline;

QFont afterFont(double points, QFont::Weight weight) {
  return Palette::font(points, weight);
}

// The lambda lays out the card body from the top: a title row, then two transcript columns. It
// holds `t` by value, and the card is hung centred from the frame's top: in a 520 wide frame a 340
// wide card starts at x = 90.
void paintRecordingCard(QPainter& p, const QRectF& frame, double t) {
  const OnbDropCard card{
      OnbMtgAfterContent::recordingCardWidth, OnbMtgAfterContent::recordingCardHeight,
      Story::recordingCardVisibility(t), [t](QPainter& q, const QRectF& body) {
        const OnbPillButton stop{QStringLiteral("Stop meeting"), false, Story::stopPressed(t)};
        const QSizeF stopSize = stop.size();
        const QFont titleFont = afterFont(10.5, QFont::Medium);
        // The taller of button and title sets the row's height, and both are then centred in it,
        // so neither one overlaps the columns below if a font or the button changes size.
        const double rowHeight = std::max(stopSize.height(), QFontMetricsF(titleFont).height());
        OnbMtgText::draw(
            q, titleFont, Qt::white,
            QPointF(body.left(), body.top() + (rowHeight - QFontMetricsF(titleFont).height()) / 2),
            QStringLiteral("Recording meeting"));
        stop.paint(q, QPointF(body.right() - stopSize.width(),
                              body.top() + (rowHeight - stopSize.height()) / 2));
        const double top = body.top() + rowHeight + 8;
        // The columns share what is left after a 14 point gap: a body 300 wide gives two columns
        // of 143, the second starting at 157.
        const double columnWidth = (body.width() - 14) / 2;
        OnbMtgAfterContent::transcriptColumn(
            q, QRectF(body.left(), top, columnWidth, body.bottom() - top), QStringLiteral("You"),
            OnbMtgColors::meetingLime(), QString::fromStdString(Story::yourText(t)));
        OnbMtgAfterContent::transcriptColumn(
            q, QRectF(body.left() + columnWidth + 14, top, columnWidth, body.bottom() - top),
            QStringLiteral("Them"), OnbMtgColors::meetingBlue(),
            QString::fromStdString(Story::theirText(t)));
      }};
  card.paint(p, QPointF(frame.center().x() - card.width / 2, frame.top()));
}

void paintAnalysisCard(QPainter& p, const QRectF& frame, double t) {
  const OnbDropCard card{
      OnbMtgAfterContent::recordingCardWidth, OnbMtgAfterContent::analysisCardHeight,
      Story::analysisCardVisibility(t), [t](QPainter& q, const QRectF& body) {
        // `y` is a running top edge: draw() returns the space the title took, and every row adds
        // its own height plus 7, so a taller font pushes the later rows down instead of
        // overlapping them.
        double y =
            body.top() + OnbMtgText::draw(q, afterFont(13, QFont::DemiBold), Qt::white,
                                          body.topLeft(), QStringLiteral("Analysing your meeting"))
                             .height();
        y += 10;
        for (int i = 0; i < int(Story::analysisSteps.size()); ++i)
          y += OnbMtgAfterContent::analysisStepRow(q, QPointF(body.left(), y), i, t) + 7;
      }};
  card.paint(p, QPointF(frame.center().x() - card.width / 2, frame.top()));
}

// The state of the wings is worked out once, here, and both wings use that result, so the picture
// on the left can't disagree with the text on the right.
OnbMtgIsland afterIsland(double t) {
  OnbMtgIsland island;
  island.on = Story::islandOn(t);
  island.leftWidth = 66;
  island.rightWidth = 58;
  const Story::IslandWings wings = Story::islandWings(t);
  island.left = [wings, t](QPainter& p, const QRectF& wing) {
    switch (wings) {
    case Story::IslandWings::recording: {
      const QSizeF size = OnbLevelBars::size();
      OnbLevelBars{t}.paint(p, QPointF(wing.left(), wing.center().y() - size.height() / 2));
      break;
    }
    case Story::IslandWings::analysing:
      // The offset of 5.5 is half the spinner's 11 points, which centres it on the wing's height.
      OnbSpinner{t, 11}.paint(p, QPointF(wing.left(), wing.center().y() - 5.5));
      break;
    case Story::IslandWings::done:
      SymbolGlyph::draw(p, "checkmark.circle.fill",
                        QRectF(wing.left(), wing.top(), 14, wing.height()), 11, QFont::Normal,
                        OnbMtgColors::theme(AppColor::accent));
      break;
    }
  };
  // The timer while recording and the count while analysing are turned into text now, for this
  // `t`; the closure below keeps a copy and needs no timeline call when it paints.
  const OnbIslandText text = wings == Story::IslandWings::recording
                                 ? OnbIslandText{QString::fromStdString(Story::timerText(t)), true}
                             : wings == Story::IslandWings::analysing
                                 ? OnbIslandText{QString::fromStdString(Story::countText(t)), false}
                                 : OnbIslandText{QStringLiteral("Done"), false};
  island.right = [text](QPainter& p, const QRectF& wing) {
    // Measured when painted and set from the wing's right edge, so a text that gets wider grows to
    // the left and its right end stays in place.
    const QSizeF size = text.size();
    text.paint(p, QPointF(wing.right() - size.width(), wing.center().y() - size.height() / 2));
  };
  return island;
}

} // namespace

// Uses the column's left, top and width; its height is not read, because the text frame takes its
// height from Story::transcriptHeight. The save and restore around the body keep the clip and pen
// set here from reaching the next column.
QRectF OnbMtgAfterContent::transcriptColumn(QPainter& p, const QRectF& column, const QString& label,
                                            const QColor& labelColor, const QString& text) {
  p.save();
  const double labelHeight =
      OnbMtgText::draw(p, afterFont(10.5, QFont::Medium), labelColor, column.topLeft(), label)
          .height();
  const QRectF frame(column.left(), column.top() + labelHeight + 3, column.width(),
                     Story::transcriptHeight);
  // Empty text stands for a speaker who has said nothing yet: it selects both the placeholder
  // wording and the fainter pen below.
  const bool listening = text.isEmpty();
  const QFont font = afterFont(10.5, QFont::Normal);
  // Wraps at the column's width, 2 points between lines; the frame cuts what passes its bottom.
  QTextLayout layout(listening ? QString::fromUtf8(Story::listening) : text, font);
  // The option has to be set before beginLayout() to shape the lines. This wrap mode breaks
  // between words where it can, and inside a word that is wider than the column, which would
  // otherwise run past the frame.
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  double y = 0;
  // createLine() gives an invalid line once the text is used up, which ends the loop. A line gets
  // its width first, since that decides how much text it takes.
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(frame.width());
    line.setPosition(QPointF(0, y));
    y += line.height() + 2;
    if (line.y() >= frame.height()) // wholly below the frame: not laid at all
      break;
  }
  layout.endLayout();
  // Intersecting keeps whatever clip the caller has already set; replacing it would let the text
  // show outside that area.
  p.setClipRect(frame, Qt::IntersectClip);
  p.setPen(listening ? OnbMtgColors::white(0.4) : OnbMtgColors::white(0.7));
  // The line that ended the loop above is still part of the layout, so the position is tested
  // again here to leave it out.
  for (int i = 0; i < layout.lineCount(); ++i) {
    const QTextLine line = layout.lineAt(i);
    if (line.y() < frame.height())
      line.draw(&p, frame.topLeft());
  }
  p.restore();
  return frame;
}

// `index` must be a valid position in Story::analysisSteps, as it is used as a subscript without a
// check. The number of finished steps doubles as the index of the emphasised row: with 2 done,
// rows 0 and 1 are plain white, row 2 is bold white and the later rows are dimmed.
double OnbMtgAfterContent::analysisStepRow(QPainter& p, QPointF topLeft, int index, double t) {
  const int done = Story::analysisStepsDone(t);
  const QRectF mark(topLeft, QSizeF(16, 16));
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  switch (Story::stepMark(index, t)) {
  case Story::StepMark::done: {
    // A 13 point disc centred in the 16 point mark; the tick is drawn into the same rectangle, so
    // the two stay aligned.
    const QRectF circle(mark.center().x() - 6.5, mark.center().y() - 6.5, 13, 13);
    p.setPen(Qt::NoPen);
    p.setBrush(OnbMtgColors::theme(AppColor::accent));
    p.drawEllipse(circle);
    OnbMtgSymbol::draw(p, "checkmark", circle, 7, QFont::Black, Qt::black);
    break;
  }
  case Story::StepMark::current:
    OnbSpinner{t, 12}.paint(p, QPointF(mark.center().x() - 6, mark.center().y() - 6));
    break;
  case Story::StepMark::waiting:
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(OnbMtgColors::white(0.4), 1.5));
    // The pen is 1.5 wide and straddles the path, so the circle is inset by half of that: 10.5
    // plus 0.75 on both sides makes an outer size of 12, the size of the spinner that takes its
    // place.
    p.drawEllipse(QRectF(mark.center().x() - 6 + 0.75, mark.center().y() - 6 + 0.75, 10.5, 10.5));
    break;
  }
  const QFont font = afterFont(11, index == done ? QFont::DemiBold : QFont::Normal);
  const QFontMetricsF m(font);
  // A row is never lower than its mark, even with a small font, so marks in neighbouring rows
  // can't touch.
  const double height = std::max(16.0, m.height());
  // The name is centred on the mark's 16 points, not on the row's height.
  OnbMtgText::draw(p, font, index <= done ? QColor(Qt::white) : OnbMtgColors::white(0.6),
                   QPointF(mark.right() + 8, topLeft.y() + (16 - m.height()) / 2),
                   QString::fromUtf8(Story::analysisSteps[size_t(index)].name));
  p.restore();
  return height;
}

OnbMtgDrawing OnbMtgAfterContent::drawing() const {
  // Copied to a local so that the closures below capture the value and not `this`, which may be a
  // temporary.
  const double at = t;
  switch (part) {
  case OnbMtgPart::windows: {
    // Just the pointer is copied, so a clock that was given has to outlive the returned drawing.
    const Clock* cues = clock;
    return OnbMtgDrawing::drawing([at, cues](QPainter& p, const QRectF& frame) {
      // Cross-fades the two windows: at 0.3 the call is drawn at 0.7 opacity and the note over it
      // at 0.3. At either end the window that would be invisible is not painted at all.
      const double shown = Story::noteShown(at);
      p.save();
      if (shown < 1) {
        // Multiplied into the painter's current opacity so that a fade set by the caller still
        // counts. The restore below undoes it before the note applies its own share.
        p.setOpacity(p.opacity() * (1 - shown));
        OnbMeetCallWindow{}.paint(
            p, QPointF(frame.center().x() - OnbMeetCallWindow::fitWidth / 2, frame.top()),
            cues ? *cues : Clock::system());
      }
      p.restore();
      if (shown <= 0)
        return;
      p.save();
      p.setOpacity(p.opacity() * shown);
      const OnbNoteWindow note{Story::copied(at)};
      const OnbScaledWindow window{OnbNoteWindow::designWidth, OnbNoteWindow::designHeight,
                                   noteFitWidth,
                                   [note](QPainter& q, const QRectF& r) { note.paint(q, r); }};
      window.paint(
          p, QPointF(frame.center().x() - noteFitWidth / 2, frame.top() + Story::noteOffset(at)));
      p.restore();
    });
  }
  case OnbMtgPart::cards:
    // Both cards are painted each time and their visibility values decide what shows; the analysis
    // card comes second and so lies on top if they overlap.
    return OnbMtgDrawing::drawing([at](QPainter& p, const QRectF& frame) {
      paintRecordingCard(p, frame, at);
      paintAnalysisCard(p, frame, at);
    });
  case OnbMtgPart::island:
    // Handed over as a description and not as a drawing, because the stage owns the island and
    // animates its changes.
    return OnbMtgDrawing::notchIsland(afterIsland(at));
  case OnbMtgPart::cursor:
    return OnbMtgDrawing::drawing([at](QPainter& p, const QRectF& frame) {
      const ScreenPoint point = Story::cursorPoint(at);
      OnbCursor{QPointF(point.x, point.y), Story::cursorOpacity(at)}.paint(p, frame.topLeft());
    });
  }
  return OnbMtgDrawing::nothing();
}

} // namespace orv
