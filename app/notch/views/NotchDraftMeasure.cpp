/*
 * Joins a draft's segments into one string with per-piece fonts and lays it out with QTextLayout,
 * either to count wrapped lines or to place the fills behind code. Both passes build on styled()
 * and wrapping(), so they see the same fonts and breaks. lines() is the one method with state: it
 * passes measuredLineCount to NotchDraftText::draftLines as the measuring callback and keeps the
 * rows that come back.
 */
#include "app/notch/views/NotchDraftMeasure.h"

#include "app/dictation/take/views/Palette.h"
#include "app/notch/NotchDraftText.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QTextCharFormat>

#include <cmath>

namespace orv {

QTextOption NotchDraftMeasure::wrapping() {
  // Words wider than the line are broken, as the desktop's text fields do.
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  return option;
}

QFont NotchDraftMeasure::textFont() {
  return Palette::font(13, QFont::Normal);
}

QFont NotchDraftMeasure::codeFont() {
  QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  f.setStyleHint(QFont::TypeWriter);
  f.setPixelSize(12);
  f.setWeight(QFont::Normal);
  return f;
}

QFont NotchDraftMeasure::spaceFont() {
  return Palette::font(12, QFont::Normal);
}

NotchDraftMeasure::Styled NotchDraftMeasure::styled(const std::vector<NTDraftSegment>& segments) {
  Styled s;
  auto add = [&](const QString& piece, const QFont& font) {
    QTextCharFormat format;
    format.setFont(font);
    // The range starts at the text's current size, so it has to be recorded before the piece is
    // appended.
    s.formats.append({int(s.text.size()), int(piece.size()), format});
    s.text += piece;
  };
  const QString enSpace(QChar(0x2002));
  for (const auto& segment : segments) {
    const QString text = QString::fromStdString(segment.text);
    if (!segment.isCode) {
      add(text, textFont());
      continue;
    }
    // Plain "ab" followed by code "x" gives start 2 and the range {2, 3}: en space, x, en space.
    const int start = int(s.text.size());
    add(enSpace, spaceFont());
    add(text, codeFont());
    add(enSpace, spaceFont());
    s.codeRanges.append({start, int(s.text.size()) - start});
  }
  return s;
}

int NotchDraftMeasure::measuredLineCount(const std::vector<NTDraftSegment>& segments,
                                         double width) {
  const Styled s = styled(segments);
  QTextLayout layout(s.text, textFont());
  layout.setFormats(s.formats);
  layout.setTextOption(wrapping());
  layout.beginLayout();
  double height = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    // Makes line.height() count the leading, as lineSpacing() below does; otherwise the division
    // would mix two measures.
    line.setLeadingIncluded(true);
    line.setLineWidth(std::max(width, 1.0));
    height += line.height();
  }
  layout.endLayout();
  const double lineHeight = QFontMetricsF(textFont()).lineSpacing();
  // Rounding absorbs small height differences from the code font: 33 over a line height of 16 is
  // 2.06, so 2 lines.
  return std::max(1, int(std::round(height / lineHeight)));
}

std::vector<QRectF> NotchDraftMeasure::chipRects(const std::vector<NTDraftSegment>& segments,
                                                 double width, int lineLimit) {
  const Styled s = styled(segments);
  QTextLayout layout(s.text, textFont());
  layout.setFormats(s.formats);
  layout.setTextOption(wrapping());
  const QFontMetricsF code(codeFont());
  std::vector<QRectF> rects;
  layout.beginLayout();
  double y = 0;
  // The limit drops only for a valid line, and a limit of 0 gives no rectangles.
  for (QTextLine l = layout.createLine(); l.isValid() && lineLimit-- > 0; l = layout.createLine()) {
    l.setLineWidth(width);
    l.setPosition(QPointF(0, y));
    const int start = l.textStart(), end = start + l.textLength();
    const double baseline = y + l.ascent();
    std::optional<QRectF> current;
    for (const auto& [cs, cl] : s.codeRanges) {
      const int a = std::max(cs, start), b = std::min(cs + cl, end);
      if (a >= b)
        continue;
      const QRectF run(l.cursorToX(a), baseline - code.ascent() - 1,
                       l.cursorToX(b) - l.cursorToX(a), code.ascent() + code.descent() + 2);
      // Adjacent chips on one line make one fill.
      if (current && std::abs(current->right() - run.left()) < 0.5)
        current = current->united(run);
      else {
        if (current)
          rects.push_back(*current);
        current = run;
      }
    }
    if (current)
      rects.push_back(*current);
    y += l.height() + lineSpacing;
  }
  layout.endLayout();
  return rects;
}

const std::vector<NTDraftLine>& NotchDraftMeasure::lines(const std::string& draft, double width) {
  // width_ starts at -1, so an empty draft at a real width is still measured the first time. The
  // returned reference is to the member, so a call with another draft or width changes what it
  // shows.
  if (draft == draft_ && width == width_)
    return lines_;
  draft_ = draft;
  width_ = width;
  lines_ = NotchDraftText::draftLines(draft, 4, width, &NotchDraftMeasure::measuredLineCount);
  ++measuredDrafts_;
  return lines_;
}

} // namespace orv
