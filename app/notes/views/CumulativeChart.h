#pragma once

#include "app/notes/DictationStats.h"

#include <QFontMetricsF>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

namespace orv {

// The time comparison's chart: running minutes of speaking (solid accent line) and of typing the
// same words (dashed line), over the days of the range, with point marks when there is a single
// day. The x axis asks for 8 date labels when expanded and 5 otherwise.
class CumulativeChart final : public QWidget {
public:
  explicit CumulativeChart(QWidget* parent = nullptr);
  void setPoints(std::vector<DictationStats::CumulativePoint> points);
  void setExpanded(bool expanded);
  // The zone the points' days belong to (IANA); empty: the current zone.
  void setTimeZone(std::string timeZone) { timeZone_ = std::move(timeZone); }
  bool expanded() const { return expanded_; }
  int dateLabelCount() const { return expanded_ ? 8 : 5; }
  const std::vector<DictationStats::CumulativePoint>& points() const { return points_; }
  // The indexes of the points whose dates are labelled (evenly spread, ends included).
  std::vector<size_t> labelledPoints() const;
  // The y axis title that fits in `room` points: "Cumulative minutes", else "Minutes".
  static QString axisTitle(const QFontMetricsF& metrics, double room);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  std::vector<DictationStats::CumulativePoint> points_;
  bool expanded_ = false;
  std::string timeZone_;
};

} // namespace orv
