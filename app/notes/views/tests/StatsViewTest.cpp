// The Insights screen, offscreen: the stored range, the cards' texts, the comparison's two sizes
// and the chart's marks, read from what it draws.
#include "app/notes/views/StatsView.h"
#include "app/notes/views/CumulativeChart.h"
#include "app/notes/views/StatsCard.h"
#include "app/onboarding/flow/views/testing/RecordingPaintDevice.h"
#include "app/settings/views/PillSegmentedControl.h"
#include "base/InternetDateTime.h"
#include "base/ManualClock.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QThread>

#include <filesystem>

namespace orv {
namespace {

// Creates the application on the first call and returns the same one afterwards, because both the
// fixture and the plain chart test need it before they make a widget. The arguments are static
// since Qt refers to them for the application's whole life.
QApplication& insightsApp() {
  static int argc = 1;
  static char name[] = "stats-view-test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Turns a date text with an offset into wall time, cutting fractions finer than the clock's tick.
// A text that does not parse throws from value(), so a mistyped date stops the test.
WallTime insightsInstant(const char* text) {
  return WallTime(std::chrono::duration_cast<WallTime::duration>(
      std::chrono::duration<double>(parseInternetDateTime(text).value())));
}

Note insightsNote(const char* createdAt, const std::string& text, std::optional<double> seconds) {
  Note n;
  n.createdAt = createdAt;
  n.transcript = text;
  n.durationSeconds = seconds;
  return n;
}

// Builds the view over the fixture's own notes, settings and clock. The notes are read through a
// function, so a test fills them before makeView; a later change shows only after a refresh.
class StatsViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    insightsApp();
    // In UTC this is still 22:00 on 5 April. Days counted in UTC instead of the view's zone would
    // come out one early.
    clock.setWallNow(insightsInstant("2026-04-06T10:00:00+12:00"));
  }
  std::unique_ptr<StatsView> makeView() {
    auto view = std::make_unique<StatsView>(
        StatsView::Inputs{[this] { return notes; }, defaults, clock, "Pacific/Auckland"});
    view->resize(1100, 900);
    view->show();
    QApplication::processEvents();
    return view;
  }
  static std::string text(QLabel* label) { return label->text().toStdString(); }

  // The process id keeps test runs side by side apart. Tests within one process share the path, so
  // each stores the range it needs before making the view.
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("orv-stats-" + std::to_string(::getpid()));
  SettingsStore defaults{folder / "settings.json"};
  ManualClock clock;
  std::vector<Note> notes;
};

TEST_F(StatsViewTest, NoNotesAndAnUnknownStoredRange) {
  defaults.set(StatsView::storedRangeKey, std::string("fortnight"));
  auto view = makeView();
  EXPECT_EQ(view->currentRange(), DictationStats::Range::month);
  EXPECT_EQ(view->rangePicker()->selection(), 1); // "30 days"
  EXPECT_EQ(view->rangePicker()->segment(1)->text(), "30 days");
  EXPECT_EQ(defaults.string(StatsView::storedRangeKey), "fortnight"); // until the user picks
  EXPECT_EQ(text(view->card(0)->valueLabel()), "0m");
  EXPECT_EQ(text(view->card(1)->valueLabel()), "0 wpm");
  EXPECT_EQ(text(view->card(1)->captionLabel()), "Record a note to begin");
  EXPECT_EQ(text(view->card(2)->valueLabel()), "0 days");
  EXPECT_FALSE(view->chart()->isVisible());
  EXPECT_TRUE(view->emptyState()->isVisible());
  EXPECT_EQ(view->emptyState()->height(), 130);
  EXPECT_EQ(text(view->methodNoteLabel()), StatsView::methodNote(DictationStats{}));

  view->rangePicker()->segment(3)->click();
  EXPECT_EQ(defaults.string(StatsView::storedRangeKey), "all");
  EXPECT_EQ(view->rangePicker()->selection(), 3);
}

TEST_F(StatsViewTest, ExpandingGrowsTheChartAndOneDayShowsBothPointMarks) {
  // Four words in 3 seconds, or 0.05 minutes, make the 80 words a minute expected below.
  notes = {insightsNote("2026-04-06T09:00:00+12:00", "one two three four", 3.0)};
  defaults.set(StatsView::storedRangeKey, std::string("all"));
  auto view = makeView();
  EXPECT_EQ(text(view->card(1)->valueLabel()), "80 wpm");
  EXPECT_EQ(text(view->card(1)->captionLabel()), "Based on recordings");
  EXPECT_EQ(text(view->card(2)->valueLabel()), "1 day");
  ASSERT_TRUE(view->chart()->isVisible());
  EXPECT_EQ(view->chart()->height(), 145);
  // This is the number of dates aimed at, not the number drawn, since the notes here cover just
  // one day.
  EXPECT_EQ(view->chart()->dateLabelCount(), 5);
  EXPECT_FALSE(view->withDuration()->isVisible());
  EXPECT_EQ(view->expandButton()->text(), "Expand");
  EXPECT_EQ(view->expandButton()->accessibleDescription(), "Collapsed");

  view->expandButton()->click();
  QApplication::processEvents();
  EXPECT_EQ(view->expandButton()->text(), "Collapse");
  EXPECT_EQ(view->expandButton()->accessibleName(), "Collapse time comparison");
  EXPECT_EQ(view->chart()->height(), 400);
  EXPECT_EQ(view->chart()->dateLabelCount(), 8);
  // The empty state is hidden now but still follows the expanded size, so it fits if the notes run
  // out.
  EXPECT_EQ(view->emptyState()->height(), 360);
  EXPECT_TRUE(view->withDuration()->isVisible());
  EXPECT_EQ(text(view->withDuration()), "less than a minute");
  EXPECT_EQ(text(view->withoutDuration()), "less than a minute");

  // Records the texts and shapes painted on it, so the test can ask what was drawn without
  // comparing pixels.
  testing::RecordingPaintDevice drawn(view->chart()->width(), view->chart()->height());
  view->chart()->render(&drawn);
  EXPECT_TRUE(drawn.drew("Cumulative minutes"));
  // The note was made at 21:00 UTC on 5 April, so this label also proves that the zone is applied.
  EXPECT_TRUE(drawn.drew("6 Apr"));
  // The collapsed chart is too short for the long title: it gets the short one, never a cut one.
  const QFontMetricsF metrics(QFont("DejaVu Sans", 11));
  EXPECT_EQ(CumulativeChart::axisTitle(metrics, 400), "Cumulative minutes");
  EXPECT_EQ(CumulativeChart::axisTitle(metrics, 110), "Minutes");
  // Even where neither title has room, the result must fit the length given.
  EXPECT_LE(metrics.horizontalAdvance(CumulativeChart::axisTitle(metrics, 20)), 20);
  // The range picker is never narrower than its labels.
  EXPECT_GE(view->rangePicker()->width(), view->rangePicker()->sizeHint().width());
  int marks = 0;
  for (const auto& s : drawn.shapes())
    marks += s.fill.isValid() && s.bounds.width() > 7 && s.bounds.width() < 9;
  EXPECT_EQ(marks, 2);

  // The cards have entered once their spring has run.
  clock.advanceSeconds(2);
  // The manual clock has jumped, but Qt still needs a few rounds of its event loop to act on it.
  for (int i = 0; i < 10; ++i)
    QApplication::processEvents(QEventLoop::AllEvents, 20), QThread::msleep(5);
  EXPECT_EQ(view->card(2)->graphicsEffect(), nullptr);

  // The whole screen renders offscreen.
  QImage image(view->size(), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  view->render(&image);
  // The image starts fully transparent, so any other value here means the background was painted.
  EXPECT_NE(image.pixel(10, 10), QColor(Qt::transparent).rgba());
  // Side by side at this width, each card a third of the row.
  EXPECT_EQ(view->card(0)->geometry().top(), view->card(2)->geometry().top());
  if (const char* shot = std::getenv("ORV_STATS_SCREENSHOT"))
    image.save(shot);
}

TEST(CumulativeChartLabels, FiveOrEightDatesSpreadOverTheRange) {
  insightsApp();
  CumulativeChart chart;
  std::vector<DictationStats::CumulativePoint> points(30);
  chart.setPoints(points);
  // Five labels over 30 points are 29 / 4 = 7.25 apart: 0, 7.25, 14.5, 21.75 and 29, with the
  // fractions dropped. The first and last points are both labelled.
  EXPECT_EQ(chart.labelledPoints(), (std::vector<size_t>{0, 7, 14, 21, 29}));
  chart.setExpanded(true);
  EXPECT_EQ(chart.labelledPoints().size(), 8u);
  EXPECT_EQ(chart.labelledPoints().back(), 29u);
  // Still expanded, so eight labels are aimed at, but one point gets one label and not the same
  // one repeated.
  chart.setPoints(std::vector<DictationStats::CumulativePoint>(1));
  EXPECT_EQ(chart.labelledPoints(), (std::vector<size_t>{0}));
}

} // namespace
} // namespace orv
