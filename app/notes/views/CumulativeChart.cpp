/*
 * Draws two running totals against a shared minutes axis and a date axis, all in one paint pass.
 * The setters only store state; setPoints() and setExpanded() also ask for a repaint, while a new
 * time zone shows at the next one. paintEvent() first finds the axis top from the larger total,
 * then measures the value labels, because their width decides where the plot begins. The grid,
 * dates and lines all go through the same two mappings from index and minutes to pixels, so they
 * stay aligned.
 */
#include "app/notes/views/CumulativeChart.h"

#include "app/design/views/QtTokens.h"
#include "base/TimeZoneName.h"

#include <QDateTime>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace orv {
namespace {

// A round step for about `marks` grid lines up to `top`.
double niceStep(double top, int marks) {
  // The lower bound keeps log10 away from zero when all totals are 0.
  const double raw = std::max(top, 1e-9) / marks;
  const double magnitude = std::pow(10, std::floor(std::log10(raw)));
  // For a top of 37 and 4 marks, raw is 9.25 and magnitude 1; the first factor that covers it is
  // 10, so the lines stand 10 apart and the axis ends at 40.
  for (double f : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (raw <= f * magnitude)
      return f * magnitude;
  // Reached only when rounding in log10 or pow leaves raw just above ten magnitudes.
  return 10 * magnitude;
}

QString minutesText(double value) {
  return QLocale::system().toString(value, 'g', 6);
}

} // namespace

CumulativeChart::CumulativeChart(QWidget* parent) : QWidget(parent) {
  setAccessibleName("Cumulative time comparison");
  setFixedHeight(145);
}

void CumulativeChart::setPoints(std::vector<DictationStats::CumulativePoint> points) {
  points_ = std::move(points);
  update();
}

void CumulativeChart::setExpanded(bool expanded) {
  expanded_ = expanded;
  setFixedHeight(expanded ? 400 : 145);
  update();
}

// With 10 points and 5 labels, i * 9 / 4 gives the indexes 0, 2, 4, 6 and 9. A single label is
// handled apart, as the spread would divide by zero; without points the result is empty.
std::vector<size_t> CumulativeChart::labelledPoints() const {
  std::vector<size_t> chosen;
  const size_t n = points_.size();
  const size_t wanted = std::min<size_t>(n, size_t(dateLabelCount()));
  for (size_t i = 0; i < wanted; ++i)
    chosen.push_back(wanted == 1 ? 0 : i * (n - 1) / (wanted - 1));
  chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
  return chosen;
}

QString CumulativeChart::axisTitle(const QFontMetricsF& metrics, double room) {
  // A short chart gets the short title rather than a title cut at both ends.
  for (const char* title : {"Cumulative minutes", "Minutes"})
    if (metrics.horizontalAdvance(title) <= room)
      return title;
  // Even the short title is too long here, so it is cut at its end with an ellipsis.
  return metrics.elidedText("Minutes", Qt::ElideRight, room);
}

void CumulativeChart::paintEvent(QPaintEvent*) {
  // The code below reads points_[0] and subtracts 1 from the size, so it needs at least one point.
  if (points_.empty())
    return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QFont small = toQFont({11, FontWeight::regular});
  painter.setFont(small);
  const QFontMetricsF metrics(small);
  double top = 0;
  for (const auto& p : points_)
    top = std::max({top, p.spokenMinutes, p.typedMinutes});
  const double step = niceStep(top, 4);
  // Rounded up to a whole number of steps, and at least one step, so yOf() never divides by zero.
  const double axisTop = std::max(step, std::ceil(top / step) * step);

  double labelWidth = 0;
  // Adding the step repeatedly gathers rounding error; the extra half step keeps the topmost line
  // from being lost. The drawing loop below uses the same bound, so each label it draws was
  // measured here.
  for (double v = 0; v <= axisTop + step / 2; v += step)
    labelWidth = std::max(labelWidth, metrics.horizontalAdvance(minutesText(v)));
  const double titleWidth = metrics.height() + 4; // the rotated axis title
  const QRectF plot(titleWidth + labelWidth + 6, 6, width() - titleWidth - labelWidth - 12,
                    height() - metrics.height() - 14);
  auto xOf = [&](size_t i) {
    // A single day sits in the middle; the general formula would divide by zero.
    return points_.size() == 1
               ? plot.center().x()
               : plot.left() + plot.width() * double(i) / double(points_.size() - 1);
  };
  // Widget coordinates grow downwards, so 0 minutes lies on the plot's bottom edge.
  auto yOf = [&](double v) { return plot.bottom() - plot.height() * v / axisTop; };

  const QColor grid = toQColor(AppColor::border);
  const QColor labels = toQColor(AppColor::textTertiary);
  for (double v = 0; v <= axisTop + step / 2; v += step) {
    painter.setPen(QPen(grid, 1));
    painter.drawLine(QPointF(plot.left(), yOf(v)), QPointF(plot.right(), yOf(v)));
    painter.setPen(labels);
    painter.drawText(
        QRectF(titleWidth, yOf(v) - metrics.height() / 2, labelWidth, metrics.height()),
        Qt::AlignRight | Qt::AlignVCenter, minutesText(v));
  }
  const QLocale locale = QLocale::system();
  // The day printed for an instant depends on the zone: near midnight another zone would show the
  // neighbouring date.
  const QTimeZone zone(
      QByteArray::fromStdString(timeZone_.empty() ? TimeZoneName::current() : timeZone_));
  for (size_t i : labelledPoints()) {
    const double x = xOf(i);
    painter.setPen(QPen(grid, 1));
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(points_[i].date.time_since_epoch())
            .count();
    const QString text =
        locale.toString(QDateTime::fromMSecsSinceEpoch(millis, zone).date(), "d MMM");
    const double w = metrics.horizontalAdvance(text);
    // Centred under its line, but the first date may reach left only as far as the value labels
    // and the last stops at the widget's edge.
    const double left = std::clamp(x - w / 2, plot.left() - labelWidth, width() - w);
    painter.setPen(labels);
    painter.drawText(QPointF(left, height() - 4), text);
  }
  painter.save();
  // Moves the origin to the left edge at mid-plot and turns it, so the text runs upwards and the
  // rectangle's width lies along the plot's height. The restore below is needed before the lines
  // are drawn in plain coordinates.
  painter.translate(metrics.ascent(), plot.center().y());
  painter.rotate(-90);
  painter.drawText(QRectF(-plot.height() / 2, -metrics.ascent(), plot.height(), metrics.height()),
                   Qt::AlignCenter, axisTitle(metrics, plot.height()));
  painter.restore();

  // Takes a function that picks the total from a point, so both lines share one way of building a
  // path.
  auto line = [&](auto value) {
    QPainterPath path(QPointF(xOf(0), yOf(value(points_[0]))));
    for (size_t i = 1; i < points_.size(); ++i)
      path.lineTo(xOf(i), yOf(value(points_[i])));
    return path;
  };
  const QColor typed = toQColor(AppColor::textTertiary);
  const QColor spoken = toQColor(AppColor::accent);
  QPen dashed(typed, 2);
  dashed.setDashPattern({2.5, 2}); // 5 on, 4 off at a width of 2
  painter.setPen(dashed);
  painter.setBrush(Qt::NoBrush);
  // Drawn first, so the spoken line stays on top where the two cross.
  painter.drawPath(line([](const auto& p) { return p.typedMinutes; }));
  painter.setPen(QPen(spoken, 2.5));
  painter.drawPath(line([](const auto& p) { return p.spokenMinutes; }));
  // A path with one point has no segment to draw, so each total gets a dot of radius 4.
  if (points_.size() == 1) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(spoken);
    painter.drawEllipse(QPointF(xOf(0), yOf(points_[0].spokenMinutes)), 4, 4);
    painter.setBrush(typed);
    painter.drawEllipse(QPointF(xOf(0), yOf(points_[0].typedMinutes)), 4, 4);
  }
}

} // namespace orv
