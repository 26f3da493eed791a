// The calendar event sheet offscreen, on a manual clock, over calendars in memory.
#include "app/integrations/views/CalendarEventSheet.h"
#include "app/integrations/CalendarError.h"
#include "app/integrations/CalendarService.h"
#include "app/integrations/views/tests/ScriptedEventCalendars.h"
#include "base/MainExecutor.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <filesystem>
#include <thread>
#include <unistd.h>

using namespace orv;

namespace {

// Widgets need a QApplication, and a process may hold just one, so all tests share this one. It
// keeps references to argc and argv, which is why they are static.
QApplication& sheetTestApp() {
  static int argc = 1;
  static char name[] = "calendar-sheet-test";
  static char* argv[] = {name, nullptr};
  static auto* app = new QApplication(argc, argv);
  return *app;
}

// The default start can be parsed by the service; passing "3pm" instead makes an event that fails
// when it is written.
ExtractedCalendarEvent sheetEvent(std::string id, std::string title, std::string start = "09:00") {
  ExtractedCalendarEvent event;
  event.id = std::move(id);
  event.title = std::move(title);
  event.date = "2026-03-05";
  event.startTime = std::move(start);
  return event;
}

// Each test gets its own store, clock and settings. The settings file sits in a folder named after
// the process id, so parallel runs don't share it, and folder_ must stay declared before
// settings_, which is built from it.
class CalendarSheet : public ::testing::Test {
protected:
  CalendarSheet() { sheetTestApp(); }
  ~CalendarSheet() override { std::filesystem::remove_all(folder_); }

  // A sheet as the caller shows it: created, then shown (which loads the selection).
  std::unique_ptr<CalendarEventSheet> show(std::vector<ExtractedCalendarEvent> events) {
    // The service reads the store as it is built, so a test sets access and stored settings before
    // calling show(). Each call also replaces the service that an earlier sheet refers to, so that
    // sheet must not add events afterwards.
    service_ = std::make_unique<CalendarService>(store_, settings_);
    // The manual clock is both time source and executor, so advancing it moves the animations and
    // also runs the delayed dismissal.
    auto sheet = std::make_unique<CalendarEventSheet>(
        *service_, std::move(events), [this] { ++dismissed_; },
        CalendarEventSheet::Environment{&clock_, &clock_, &settings_});
    sheet->show();
    return sheet;
  }

  // A missing label gives "(none)", so a comparison fails with a readable value instead of
  // crashing.
  QString labelText(QWidget& sheet, const char* name) {
    auto* label = sheet.findChild<QLabel*>(name);
    return label ? label->text() : QString("(none)");
  }
  QPushButton* button(QWidget& sheet, const char* name) {
    return sheet.findChild<QPushButton*>(name);
  }
  // Asks for the badge's own hidden flag, which doesn't depend on whether its parents are on
  // screen. An unknown id also gives false.
  bool badgeShown(QWidget& sheet, const std::string& eventId) {
    for (auto* card : sheet.findChildren<QWidget*>("eventCard"))
      if (card->property("eventId").toString().toStdString() == eventId)
        return !card->findChild<QLabel*>("addedBadge")->isHidden();
    return false;
  }

  std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / ("orv-calendar-sheet-" + std::to_string(::getpid()));
  SettingsStore settings_{folder_ / "settings.json"};
  ManualClock clock_;
  std::shared_ptr<orv::testing::ScriptedEventCalendars> store_ =
      std::make_shared<orv::testing::ScriptedEventCalendars>();
  std::unique_ptr<CalendarService> service_;
  int dismissed_ = 0;
};

} // namespace

TEST_F(CalendarSheet, TitleButtonAndHeightFollowTheNumberOfEvents) {
  // Heights follow 280 + 180 per event up to 600: one event gives 460, while two would give 640
  // and are capped.
  const struct {
    size_t events;
    QString title, add;
    int height;
  } rows[] = {{0, "0 Events Detected", "Add All to Calendar", 280},
              {1, "Event Detected", "Add to Calendar", 460},
              {2, "2 Events Detected", "Add All to Calendar", 600},
              {5, "5 Events Detected", "Add All to Calendar", 600}};
  for (const auto& row : rows) {
    std::vector<ExtractedCalendarEvent> events;
    for (size_t i = 0; i < row.events; ++i)
      events.push_back(sheetEvent("e" + std::to_string(i), "Event " + std::to_string(i)));
    auto sheet = show(events);
    EXPECT_EQ(labelText(*sheet, "title"), row.title);
    EXPECT_EQ(labelText(*sheet, "subtitle"), "Add to your calendar");
    EXPECT_EQ(button(*sheet, "add")->text(), row.add);
    EXPECT_EQ(button(*sheet, "add")->isEnabled(), row.events > 0) << row.events;
    EXPECT_EQ(sheet->size(), QSize(480, row.height)) << row.events;
  }
  EXPECT_EQ(CalendarEventSheet::sheetHeight(1000000), 600);
}

TEST_F(CalendarSheet, CardsShowTheDetectedEventsLines) {
  auto sheet = show(CalendarEventSheet::demoEvents());
  const auto cards = sheet->findChildren<QWidget*>("eventCard");
  ASSERT_EQ(cards.size(), 3);
  // Gives "name=text" for each label with text; labels that hold just a picture have none and drop
  // out.
  auto lines = [](QWidget* card) {
    QStringList texts;
    for (auto* label : card->findChildren<QLabel*>())
      if (!label->text().isEmpty())
        texts << label->objectName() + "=" + label->text();
    return texts;
  };
  EXPECT_TRUE(lines(cards[0]).contains("eventTime=10:00 \u2013 11:30"));
  EXPECT_TRUE(lines(cards[0]).contains("eventLocation=Room 4"));
  EXPECT_TRUE(lines(cards[0]).contains("eventAttendees=Sam, Dave"));
  EXPECT_TRUE(lines(cards[2]).contains("eventDate=2026-03-09 at 3pm"));
  EXPECT_TRUE(lines(cards[2]).contains("eventTime=3pm (15 min)"));
  // Joined first because contains() on a list matches whole entries, while here any entry with
  // that name must be found.
  EXPECT_FALSE(lines(cards[2]).join(" ").contains("eventLocation")) << "an empty place is no line";
  EXPECT_FALSE(lines(cards[1]).join(" ").contains("eventAttendees"));
}

TEST_F(CalendarSheet, AFailureStopsTheLoopKeepsTheAddedCardsAndASecondClickWritesTheRest) {
  auto sheet =
      show({sheetEvent("a", "First"), sheetEvent("b", "Second", "3pm"), sheetEvent("c", "Third")});
  // "b" cannot be parsed, so the loop ends there and "c" is never tried, although it is valid.
  button(*sheet, "add")->click();
  EXPECT_EQ(sheet->createdEventIds(), (std::set<std::string>{"a"}));
  EXPECT_EQ(sheet->errorMessage(), "Could not parse the event date and time.");
  EXPECT_EQ(labelText(*sheet, "error"), "Could not parse the event date and time.");
  EXPECT_TRUE(badgeShown(*sheet, "a"));
  EXPECT_FALSE(badgeShown(*sheet, "c"));
  EXPECT_TRUE(button(*sheet, "add")->isEnabled());
  EXPECT_FALSE(sheet->showSuccess());
  ASSERT_EQ(store_->written.size(), 1u);

  // Nothing fixed: the second is tried again and the first is not written twice.
  button(*sheet, "add")->click();
  EXPECT_EQ(store_->written.size(), 1u);
  EXPECT_EQ(sheet->errorMessage(), "Could not parse the event date and time.");
  // Well past the 1.5 seconds after which a full success closes the sheet, so a failure schedules
  // no closing.
  clock_.advanceSeconds(5);
  EXPECT_EQ(dismissed_, 0);

  // A store failure shows the store's own text.
  auto refused = show({sheetEvent("x", "Busy")});
  store_->refusedTitles = {"Busy"};
  button(*refused, "add")->click();
  EXPECT_EQ(refused->errorMessage(), "The calendar is full.");
}

TEST_F(CalendarSheet, FullSuccessAnimatesTheCardsThenClosesAfterOneAndAHalfSeconds) {
  auto sheet = show({sheetEvent("a", "First"), sheetEvent("b", "Second")});
  EXPECT_EQ(sheet->selectedCalendarId(), "personal") << "the service's first calendar";
  auto* picker = sheet->findChild<QComboBox*>("calendarPicker");
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->currentText(), "Personal");
  // Changing the picker must reach selectedCalendarId(), which decides where the events below are
  // written.
  picker->setCurrentIndex(picker->findText("Work"));
  EXPECT_EQ(sheet->selectedCalendarId(), "work");

  button(*sheet, "add")->click();
  ASSERT_EQ(store_->written.size(), 2u);
  EXPECT_EQ(store_->written[0].calendar, "work");
  EXPECT_TRUE(sheet->showSuccess());
  EXPECT_TRUE(sheet->findChild<QWidget*>("success")->isVisibleTo(sheet.get()));
  EXPECT_FALSE(button(*sheet, "add")->isVisibleTo(sheet.get()));
  EXPECT_DOUBLE_EQ(sheet->addedProgress("a"), 0);
  // Caught midway through the turn, so a card that jumps straight to its end state fails here.
  clock_.advanceSeconds(0.15);
  EXPECT_GT(sheet->addedProgress("a"), 0.2);
  EXPECT_LT(sheet->addedProgress("a"), 0.8);
  // Now 1.45 seconds after the click: the cards have finished, but closing is still 0.05 away.
  clock_.advanceSeconds(1.3);
  EXPECT_DOUBLE_EQ(sheet->addedProgress("b"), 1);
  EXPECT_EQ(dismissed_, 0);
  // Closing comes even when the panel has gone.
  sheet.reset();
  clock_.advanceSeconds(0.05);
  EXPECT_EQ(dismissed_, 1);
}

TEST_F(CalendarSheet, AStaleStoredCalendarIsKeptAndTheServiceChoosesTheDefault) {
  // Must be stored before show(), which loads the selection.
  settings_.set(CalendarService::preferredCalendarKey, std::string("gone"));
  auto sheet = show({sheetEvent("a", "First")});
  EXPECT_EQ(sheet->selectedCalendarId(), "gone");
  // No entry matches "gone", so the picker shows nothing selected; the event still lands in
  // "personal", as the service falls back when writing.
  EXPECT_EQ(sheet->findChild<QComboBox*>("calendarPicker")->currentIndex(), -1);
  button(*sheet, "add")->click();
  ASSERT_EQ(store_->written.size(), 1u);
  EXPECT_EQ(store_->written[0].calendar, "personal");
}

TEST_F(CalendarSheet, WithoutAccessThereIsNoCalendarRowAndAddingSaysSo) {
  store_->reachable = false;
  auto sheet = show({sheetEvent("a", "First")});
  EXPECT_FALSE(sheet->findChild<QComboBox*>("calendarPicker"));
  EXPECT_EQ(sheet->selectedCalendarId(), "");
  button(*sheet, "add")->click();
  EXPECT_EQ(sheet->errorMessage(),
            "Calendar access not granted. Please enable it in Settings > Plugins.");
  EXPECT_TRUE(store_->written.empty());
}

TEST_F(CalendarSheet, CloseAndDismissCloseAtOnceWithoutWriting) {
  for (const char* name : {"close", "dismiss"}) {
    // Reset for each button, or the second round would count 2. The clock never advances, so the
    // closing cannot come from a delayed task.
    dismissed_ = 0;
    auto sheet = show({sheetEvent("a", "First")});
    button(*sheet, name)->click();
    EXPECT_EQ(dismissed_, 1) << name;
  }
  EXPECT_TRUE(store_->written.empty());
}

TEST_F(CalendarSheet, ServiceKeepsItsListWhenAccessGoesAndNeverReadsTheStatusWhenCreating) {
  // Built without a FirstRead argument, the service has its calendars ready on the next line, with
  // no executor to run.
  CalendarService service(store_, settings_);
  const std::vector<CalendarService::Calendar> ordered{{"personal", "Personal"}, {"work", "Work"}};
  EXPECT_EQ(service.availableCalendars.get(), ordered);

  store_->reachable = false;
  // Creating relies on the access status read earlier, so the write succeeds until requestAccess()
  // reads the store again and turns the status to denied.
  EXPECT_NO_THROW(service.createEvent(sheetEvent("a", "Still granted")));
  EXPECT_EQ(store_->written.size(), 1u);
  // Starts true so that a callback that never runs, or runs after requestAccess() returns, fails
  // the check.
  bool granted = true;
  service.requestAccess([&](bool answer) { granted = answer; });
  EXPECT_FALSE(granted);
  EXPECT_EQ(service.authorizationStatus.get(), CalendarAuthorizationStatus::denied);
  EXPECT_EQ(service.availableCalendars.get(), ordered);
  // Caught by hand to check the error's kind as well as its type.
  try {
    service.createEvent(sheetEvent("b", "Denied"));
    ADD_FAILURE() << "written without access";
  } catch (const CalendarError& e) {
    EXPECT_EQ(e.kind, CalendarError::Kind::noAccess);
  }
  EXPECT_EQ(store_->written.size(), 1u);
}

TEST_F(CalendarSheet, ServiceStartedInTheBackgroundPublishesOnTheMainExecutor) {
  MainExecutor::install(&clock_);
  {
    // The inner scope destroys the service before the executor it publishes on is taken out.
    CalendarService service(store_, settings_, CalendarService::FirstRead::inBackground);
    EXPECT_EQ(service.authorizationStatus.get(), CalendarAuthorizationStatus::notDetermined);
    // The worker's reading arrives as one task on the main executor.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The worker is a real thread, which the manual clock cannot drive, so the wait uses real
    // time. After 20 seconds it gives up, and the checks below fail instead of the test hanging.
    while (clock_.pendingTasks() == 0 && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::yield();
    clock_.runPending();
    EXPECT_EQ(service.authorizationStatus.get(), CalendarAuthorizationStatus::fullAccess);
    EXPECT_EQ(service.availableCalendars.get().size(), 2u);
  }
  // clock_ dies with the fixture, so it must not stay installed. The checks above are all EXPECT,
  // since a failed ASSERT would return before this line.
  MainExecutor::install(nullptr);
}
