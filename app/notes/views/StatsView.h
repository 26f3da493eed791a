#pragma once

#include "app/notes/DictationStats.h"
#include "app/notes/StatsFigures.h"
#include "base/Clock.h"
#include "base/SettingsStore.h"

#include <QScrollArea>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QBoxLayout;

namespace orv {

class AppState;
class CumulativeChart;
class PillSegmentedControl;
class StatsCard;

// The Insights screen: the range picker (kept under "statsRange"), three figure cards, and the
// time comparison of dictating against typing with its chart and method note. The statistics
// are built afresh from the notes on every refresh, for the current time.
class StatsView final : public QScrollArea {
public:
  static constexpr const char* storedRangeKey = "statsRange";

  struct Inputs {
    std::function<std::vector<Note>()> notes;
    SettingsStore& defaults;
    Clock& clock;
    std::string timeZone; // IANA; empty: the current zone
  };

  explicit StatsView(Inputs inputs, QWidget* parent = nullptr);
  // Over the application's notes, redrawn whenever the application state changes.
  StatsView(AppState& appState, SettingsStore& defaults, QWidget* parent = nullptr);
  ~StatsView() override;

  static std::string durationText(double seconds) { return StatsFigures::durationText(seconds); }
  static std::string methodNote(const DictationStats& stats) {
    return StatsFigures::methodNoteText(stats);
  }

  // Rebuilds the statistics and every text from the notes.
  void refresh();
  DictationStats::Range currentRange() const;
  bool comparisonExpanded() const { return comparisonExpanded_; }
  void setComparisonExpanded(bool expanded);

  PillSegmentedControl* rangePicker() const { return picker_; }
  StatsCard* card(int position) const { return cards_[size_t(position)]; }
  QPushButton* expandButton() const { return expand_; }
  CumulativeChart* chart() const { return chart_; }
  QWidget* emptyState() const { return empty_; }
  QLabel* methodNoteLabel() const { return methodNote_; }
  QLabel* withDuration() const { return withDuration_; }
  QLabel* withoutDuration() const { return withoutDuration_; }

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void build();
  QWidget* buildComparison(QWidget* parent);
  void arrange();

  Inputs inputs_;
  AppState* appState_ = nullptr;
  int observation_ = 0;
  bool comparisonExpanded_ = false;
  QWidget* content_ = nullptr;
  QBoxLayout* header_ = nullptr;
  QBoxLayout* cardsRow_ = nullptr;
  QLabel* title_ = nullptr;
  PillSegmentedControl* picker_ = nullptr;
  std::vector<StatsCard*> cards_;
  QWidget* comparison_ = nullptr;
  QPushButton* expand_ = nullptr;
  QLabel* withDuration_ = nullptr;
  QLabel* withoutDuration_ = nullptr;
  CumulativeChart* chart_ = nullptr;
  QWidget* empty_ = nullptr;
  QLabel* methodNote_ = nullptr;
};

} // namespace orv
