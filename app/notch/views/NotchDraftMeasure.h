#pragma once

#include "app/notch/NTDraftLine.h"

#include <QFont>
#include <QList>
#include <QRectF>
#include <QTextLayout>
#include <QTextOption>

#include <string>
#include <vector>

namespace orv {

// The draft card's text in the desktop's UI font: plain text at 13 points, code at 12 points
// monospaced between two 12-point en spaces. Measures wrapped lines with QTextLayout and keeps
// the draft's rows for the last draft and width it was asked for.
class NotchDraftMeasure {
public:
  static QFont textFont();
  static QFont codeFont();
  static QFont spaceFont();
  static QTextOption wrapping();

  // The row's text and the character formats of its pieces.
  struct Styled {
    QString text;
    QList<QTextLayout::FormatRange> formats;
    QList<std::pair<int, int>> codeRanges; // start and length of each chip, en spaces included
  };
  static Styled styled(const std::vector<NTDraftSegment>& segments);

  // Wrapped height at max(width, 1) over the 13-point line height, rounded, at least 1.
  static int measuredLineCount(const std::vector<NTDraftSegment>& segments, double width);

  // The chip fills of a row laid out at `width` with 3.3 between lines, up to `lineLimit`
  // lines: one per line a chip (or a run of adjacent chips) spans, the code's height grown by 1
  // above and below; in the row's own coordinates.
  static std::vector<QRectF> chipRects(const std::vector<NTDraftSegment>& segments, double width,
                                       int lineLimit);
  static constexpr double lineSpacing = 3.3;

  // The card's rows (4 lines at most), cached per draft and width.
  const std::vector<NTDraftLine>& lines(const std::string& draft, double width);
  int measuredDrafts() const { return measuredDrafts_; }

private:
  std::string draft_;
  double width_ = -1;
  std::vector<NTDraftLine> lines_;
  int measuredDrafts_ = 0;
};

} // namespace orv
