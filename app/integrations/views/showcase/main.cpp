// Draws the calendar event sheet with its sample events to PNGs in the folder given as the
// first argument: "one-event.png", "three-events.png" and "added.png" (after adding them all).
#include "app/integrations/CalendarService.h"
#include "app/integrations/views/CalendarEventSheet.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <cstdio>

using namespace orv;

namespace {

// Two calendars in memory, so that the run writes nothing anywhere.
class ShowcaseCalendars final : public EventCalendars {
public:
  std::optional<std::string> calendarsUnreachable() override { return std::nullopt; }
  std::vector<Calendar> writableCalendars() override {
    return {{"work", "Work"}, {"personal", "Personal"}};
  }
  std::optional<Calendar> defaultCalendar() override { return Calendar{"personal", "Personal"}; }
  Saved createEvent(const NewEvent&, const std::optional<std::string>&) override {
    return {"showcase", ""};
  }
};

} // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  QDir().mkpath(out.path());
  SettingsStore settings(out.filePath("showcase-settings.json").toStdString());
  ManualClock clock;
  CalendarService service(std::make_shared<ShowcaseCalendars>(), settings);
  const CalendarEventSheet::Environment environment{&clock, &clock, &settings};
  const auto events = CalendarEventSheet::demoEvents();
  auto save = [&](CalendarEventSheet& sheet, const char* name) {
    sheet.show();
    QApplication::processEvents();
    const bool saved = sheet.grab().save(out.filePath(name));
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(out.filePath(name)));
    return saved;
  };
  CalendarEventSheet one(service, {events.front()}, {}, environment);
  CalendarEventSheet three(service, events, {}, environment);
  // The last sample's start cannot be read: its error line shows with the others added.
  CalendarEventSheet added(service, events, {}, environment);
  added.show();
  added.addAllEvents();
  clock.advanceSeconds(0.5);
  const bool ok =
      save(one, "one-event.png") && save(three, "three-events.png") && save(added, "added.png");
  return ok ? 0 : 1;
}
