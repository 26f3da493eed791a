/*
 * Builds the Insights page once and refills it from the notes whenever something changes. `build`
 * creates the header, the three cards and the comparison panel; `refresh` reads the range from the
 * settings store, computes the statistics and writes texts and points into those widgets. It runs
 * at construction, after a range is picked and on each notification from `AppState`. Two things
 * stay outside that path: `setComparisonExpanded` changes only the panel's presentation, and
 * `arrange` picks row or column layouts on resize.
 */
#include "app/notes/views/StatsView.h"

#include "app/notes/views/CumulativeChart.h"
#include "app/notes/views/StatsCard.h"
#include "app/notes/views/StatsPanel.h"
#include "app/settings/views/PillSegmentedControl.h"
#include "app/state/AppState.h"
#include "app/design/views/QtTokens.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace orv {
namespace {

// The order is shared with the picker's labels in `build`: a pill's index selects the range here,
// and `refresh` turns a range back into an index. Reordering one list without the other would show
// the wrong label for the figures.
constexpr std::array kRanges{DictationStats::Range::week, DictationStats::Range::month,
                             DictationStats::Range::quarter, DictationStats::Range::all};

// A small filled circle naming a series.
class SeriesDot final : public QWidget {
public:
  SeriesDot(const DynamicColor& color, QWidget* parent) : QWidget(parent), color_(color) {
    setFixedSize(7, 7);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(color_));
    painter.drawEllipse(rect());
  }

private:
  // Held by reference, so the colour passed in has to outlive the dot.
  const DynamicColor& color_;
};

} // namespace

StatsView::StatsView(Inputs inputs, QWidget* parent)
    : QScrollArea(parent), inputs_(std::move(inputs)) {
  // `refresh` writes through the widget pointers that `build` sets, so the order is fixed.
  build();
  refresh();
}

// The notes are fetched through the lambda at each refresh, not kept here. It holds `appState` by
// reference, and the destructor calls it as well, so `appState` must outlive the view.
StatsView::StatsView(AppState& appState, SettingsStore& defaults, QWidget* parent)
    : StatsView(Inputs{[&appState] { return appState.notes(); }, defaults, Clock::system(), {}},
                parent) {
  appState_ = &appState;
  observation_ = appState.observe([this] { refresh(); });
}

StatsView::~StatsView() {
  // Only a view made from an `AppState` has an observer to remove. Its callback captures `this`,
  // so it must not stay registered after destruction.
  if (appState_)
    appState_->stopObserving(observation_);
}

// The store holds the chosen range; the view keeps no copy that could drift from it.
DictationStats::Range StatsView::currentRange() const {
  return StatsFigures::rangeFromStored(inputs_.defaults.string(storedRangeKey));
}

void StatsView::build() {
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QPalette page = palette();
  page.setColor(QPalette::Window, toQColor(AppColor::surface));
  setPalette(page);
  setAutoFillBackground(true);

  // The holder fills the viewport with the page colour, while `content_` stops growing at 1040 and
  // is centred in it.
  auto* holder = new QWidget;
  holder->setPalette(page);
  holder->setAutoFillBackground(true);
  auto* centring = new QHBoxLayout(holder);
  centring->setContentsMargins(0, 0, 0, 0);
  content_ = new QWidget(holder);
  content_->setMaximumWidth(1040);
  centring->addWidget(content_);
  auto* column = new QVBoxLayout(content_);
  column->setContentsMargins(24, 24, 24, 24);
  column->setSpacing(24);

  header_ = new QBoxLayout(QBoxLayout::LeftToRight);
  title_ =
      StatsPanel::label("Insights", {26, FontWeight::semibold}, AppColor::textPrimary, content_);
  std::vector<std::string> labels{"7 days", "30 days", "90 days", "All time"};
  // The initial index 1 lasts only until the constructor's `refresh` selects the stored range.
  picker_ = new PillSegmentedControl(
      "Statistics date range", labels, 1,
      [this](int index) {
        // Stored first, because `refresh` reads the range back from the store rather than taking
        // it from here.
        inputs_.defaults.set(storedRangeKey, std::string(rawValue(kRanges[size_t(index)])));
        refresh();
      },
      content_);
  picker_->setTrackAlignment(Qt::AlignHCenter);
  // 350 points, or what the four labels need in the desktop's font.
  picker_->setMinimumWidth(std::min(picker_->sizeHint().width(), 480));
  // Labels needing 300 let the picker range from 300 to 350; labels needing 420 fix it at 420; at
  // 520 it may still be squeezed to 480.
  picker_->setMaximumWidth(std::max(350, picker_->sizeHint().width()));
  header_->addWidget(title_);
  header_->addStretch(1);
  header_->addWidget(picker_);
  column->addLayout(header_);

  cardsRow_ = new QBoxLayout(QBoxLayout::LeftToRight);
  cardsRow_->setSpacing(16);
  const std::array<std::pair<Sticker, const char*>, 3> stickers{
      std::pair{Sticker::clock, "stopwatch"},
      {Sticker::bolt, "bolt.fill"},
      {Sticker::flame, "flame.fill"}};
  for (int i = 0; i < 3; ++i) {
    // The index is the card's place in the staggered entrance and also how `refresh` addresses it:
    // 0 is time saved, 1 speed, 2 streak.
    cards_.push_back(new StatsCard(i, stickers[size_t(i)].first, stickers[size_t(i)].second,
                                   inputs_.clock, content_));
    cardsRow_->addWidget(cards_.back(), 1, Qt::AlignTop);
  }
  column->addLayout(cardsRow_);
  column->addWidget(buildComparison(content_));
  column->addStretch(1);
  setWidget(holder);
}

// Creates the widgets that `refresh` and `setComparisonExpanded` fill in later; the durations and
// the method note start out blank.
QWidget* StatsView::buildComparison(QWidget* parent) {
  comparison_ = new StatsPanel(parent);
  auto* column = new QVBoxLayout(comparison_);
  auto* head = new QHBoxLayout;
  auto* titles = new QVBoxLayout;
  titles->setSpacing(4);
  titles->addWidget(StatsPanel::label("Time comparison", {18, FontWeight::semibold},
                                      AppColor::textPrimary, comparison_));
  titles->addWidget(StatsPanel::label("Time spent creating the same words.",
                                      {13, FontWeight::regular}, AppColor::textSecondary,
                                      comparison_));
  head->addLayout(titles);
  head->addStretch(1);
  expand_ = new QPushButton(comparison_);
  expand_->setFont(toQFont({14, FontWeight::medium}));
  expand_->setCursor(Qt::PointingHandCursor);
  expand_->setStyleSheet(
      QString("QPushButton { padding: 8px 16px; border-radius: 16px; background: %1;"
              " border: 1px solid %2; color: %3; }")
          .arg(toQColor(AppColor::surface).name(QColor::HexArgb),
               toQColor(AppColor::border).name(QColor::HexArgb),
               toQColor(AppColor::textPrimary).name(QColor::HexArgb)));
  connect(expand_, &QPushButton::clicked, this,
          [this] { setComparisonExpanded(!comparisonExpanded_); });
  head->addWidget(expand_);
  column->addLayout(head);

  auto* methods = new QHBoxLayout;
  methods->setSpacing(24);
  // Adds a dot, a name and a blank duration label as one row, and hands the label back through
  // `duration` so that `refresh` can set its text.
  auto methodRow = [&](const DynamicColor& dot, const char* text, QLabel*& duration) {
    auto* row = new QWidget(comparison_);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(new SeriesDot(dot, row));
    line->addWidget(
        StatsPanel::label(text, {12, FontWeight::regular}, AppColor::textSecondary, row));
    duration = StatsPanel::label("", {12, FontWeight::regular}, AppColor::textPrimary, row);
    line->addWidget(duration);
    methods->addWidget(row);
    return row;
  };
  methodRow(AppColor::accent, "With Orvindle", withDuration_);
  methodRow(AppColor::textTertiary, "Without Orvindle", withoutDuration_);
  methods->addStretch(1);
  column->addLayout(methods);

  chart_ = new CumulativeChart(comparison_);
  chart_->setTimeZone(inputs_.timeZone);
  column->addWidget(chart_);
  // Sits in the same column as the chart and takes its place when the range has no words.
  empty_ = new QWidget(comparison_);
  auto* emptyColumn = new QVBoxLayout(empty_);
  emptyColumn->setSpacing(8);
  emptyColumn->addStretch(1);
  emptyColumn->addWidget(StatsPanel::label("Your comparison starts with a note",
                                           {15, FontWeight::semibold}, AppColor::textPrimary,
                                           empty_),
                         0, Qt::AlignHCenter);
  emptyColumn->addWidget(StatsPanel::label("No words recorded in this date range.",
                                           {14, FontWeight::regular}, AppColor::textSecondary,
                                           empty_),
                         0, Qt::AlignHCenter);
  emptyColumn->addStretch(1);
  column->addWidget(empty_);
  methodNote_ =
      StatsPanel::label("", {12, FontWeight::regular}, AppColor::textTertiary, comparison_);
  methodNote_->setWordWrap(true);
  column->addWidget(methodNote_);
  // Comes last: it touches the button, both durations, the chart, the placeholder and the panel's
  // layout, which must all exist by now.
  setComparisonExpanded(false);
  return comparison_;
}

// Sets every property for the requested state instead of toggling, so it also serves to establish
// the collapsed state at build time.
void StatsView::setComparisonExpanded(bool expanded) {
  comparisonExpanded_ = expanded;
  expand_->setText(expanded ? "Collapse" : "Expand");
  expand_->setIcon(QIcon::fromTheme(expanded ? "view-restore" : "view-fullscreen"));
  expand_->setAccessibleName(expanded ? "Collapse time comparison" : "Expand time comparison");
  expand_->setAccessibleDescription(expanded ? "Expanded" : "Collapsed");
  // The cast relies on `buildComparison` having given the panel a `QVBoxLayout`.
  auto* column = static_cast<QVBoxLayout*>(comparison_->layout());
  column->setSpacing(expanded ? 20 : 12);
  column->setContentsMargins(24, expanded ? 24 : 16, 24, expanded ? 24 : 16);
  // Only the durations disappear when collapsed; the dots and names stay as the chart's legend.
  withDuration_->setVisible(expanded);
  withoutDuration_->setVisible(expanded);
  chart_->setExpanded(expanded);
  // Set even while the placeholder is hidden, so its height is already right when `refresh` swaps
  // it in.
  empty_->setFixedHeight(expanded ? 360 : 130);
}

void StatsView::refresh() {
  const auto range = currentRange();
  // The position in `kRanges` is the pill's index: `quarter` gives 2, the "90 days" pill.
  picker_->setSelection(int(std::find(kRanges.begin(), kRanges.end(), range) - kRanges.begin()));
  // Everything below comes from this one result, so the cards, the durations and the chart
  // describe the same notes at the same moment.
  const auto stats =
      DictationStats::build(inputs_.notes(), range, inputs_.clock.wallNow(), inputs_.timeZone);
  const auto figures = StatsFigures::of(stats);
  cards_[0]->setTexts("Time saved", figures.timeSaved, "Estimated against typing");
  cards_[1]->setTexts("Dictation speed", figures.speed, figures.speedCaption);
  cards_[2]->setTexts("Streak", figures.streak, "Current streak · all history");
  withDuration_->setText(QString::fromStdString(figures.withOrvindle));
  withoutDuration_->setText(QString::fromStdString(figures.withoutOrvindle));
  chart_->setPoints(stats.cumulativePoints());
  chart_->setAccessibleDescription(QString::fromStdString(figures.chartAccessibilityValue));
  // Opposite conditions, so either the chart or the placeholder is shown, not both.
  chart_->setVisible(figures.hasWords);
  empty_->setVisible(!figures.hasWords);
  methodNote_->setText(QString::fromStdString(figures.methodNote));
}

void StatsView::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  arrange();
}

// Side by side where they fit, else stacked.
void StatsView::arrange() {
  // The content's width without its two 24 margins: a viewport of 1200 counts as 1040 and leaves
  // 992, one of 700 leaves 652.
  const int available = std::min(viewport()->width(), 1040) - 48;
  // 24 is the least gap kept between title and picker before the header stacks.
  const int headerWidth = title_->sizeHint().width() + 24 + picker_->sizeHint().width();
  header_->setDirection(headerWidth <= available ? QBoxLayout::LeftToRight
                                                 : QBoxLayout::TopToBottom);
  // The two 16 gaps between three cards. Cards needing 200 each make 632, which fits in 652 but
  // stacks in 552.
  int cardsWidth = 32;
  for (auto* card : cards_)
    cardsWidth += card->minimumSizeHint().width();
  cardsRow_->setDirection(cardsWidth <= available ? QBoxLayout::LeftToRight
                                                  : QBoxLayout::TopToBottom);
}

} // namespace orv
