#pragma once

#include "app/backend/ExtractedCalendarEvent.h"
#include "app/design/AppColor.h"
#include "app/dictation/take/AnimatedValue.h"
#include "base/Clock.h"

#include <QWidget>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

namespace orv {

class CalendarService;
class Executor;
class SettingsStore;

// The panel that shows the calendar events found in a note and puts all of them into a
// calendar with one click, through the calendar service. It never asks for calendar access.
class CalendarEventSheet : public QWidget {
public:
  struct Environment {
    Clock* clock = nullptr;            // the system clock when none
    Executor* mainExecutor = nullptr;  // the main executor when none
    SettingsStore* settings = nullptr; // the standard settings when none
  };

  static constexpr int sheetWidth = 480;
  // 280 without events, 180 more per event, at most 600.
  static int sheetHeight(size_t events);
  // Three sample events, for screenshot runs and tests.
  static std::vector<ExtractedCalendarEvent> demoEvents();

  CalendarEventSheet(CalendarService& service, std::vector<ExtractedCalendarEvent> events,
                     std::function<void()> onDismiss, QWidget* parent = nullptr);
  CalendarEventSheet(CalendarService& service, std::vector<ExtractedCalendarEvent> events,
                     std::function<void()> onDismiss, Environment environment,
                     QWidget* parent = nullptr);
  ~CalendarEventSheet() override;

  // The stored preferred calendar (kept even when no calendar has it), else the service's first.
  void loadDefaultSelection();
  // Writes the events not written yet, in order, stopping at the first failure.
  void addAllEvents();

  const std::string& selectedCalendarId() const { return selectedCalendarId_; }
  const std::set<std::string>& createdEventIds() const { return createdEventIds_; }
  const std::string& errorMessage() const { return errorMessage_; }
  bool showSuccess() const { return showSuccess_; }
  // How far an event's card has turned to its added look (0 to 1), at the clock's time.
  double addedProgress(const std::string& eventId) const;

protected:
  void showEvent(QShowEvent* event) override;

private:
  struct Card {
    QWidget* frame = nullptr;
    QLabel* symbol = nullptr;
    QWidget* badge = nullptr;
    AnimatedValue added;
  };

  QWidget* makeHeader();
  QWidget* makeCalendarRow();
  QWidget* makeEventList();
  QWidget* makeFooter();
  QWidget* eventCard(const ExtractedCalendarEvent& event);
  QWidget* divider();
  QLabel* text(const QString& value, double points, bool semibold, const QColor& color);
  QColor colour(const DynamicColor& token, double opacity = 1) const;
  void markAdded(const std::string& eventId);
  void paintCards();
  void refreshFooter();

  CalendarService& service_;
  std::vector<ExtractedCalendarEvent> events_;
  std::function<void()> onDismiss_;
  Clock& clock_;
  Executor& mainExecutor_;
  SettingsStore& settings_;
  bool dark_ = false;

  std::string selectedCalendarId_;
  std::set<std::string> createdEventIds_;
  std::string errorMessage_;
  bool showSuccess_ = false;
  bool selectionLoaded_ = false;

  std::map<std::string, Card> cards_;
  QComboBox* picker_ = nullptr;
  QLabel* errorLine_ = nullptr;
  QPushButton* addButton_ = nullptr;
  QWidget* successLabel_ = nullptr;
  QTimer* frames_ = nullptr;
  AnimatedValue success_;
};

} // namespace orv
