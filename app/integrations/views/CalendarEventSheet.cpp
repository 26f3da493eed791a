/*
 * Shows extracted events as cards and creates them in a calendar through the service when the user
 * presses the add button. The constructor builds the widgets, and the first show event chooses the
 * calendar. Adding goes through the events in order and stops at the first failure; created ids
 * are remembered, so another press resumes with the rest. Progress values read from a clock drive
 * the fades, and a repaint timer runs until they have settled. The dismiss callback is run by
 * either closing button, or after a delay once everything has been added.
 */
#include "app/integrations/views/CalendarEventSheet.h"

#include "app/design/Theme.h"
#include "app/dictation/take/views/Palette.h"
#include "app/integrations/CalendarService.h"
#include "app/integrations/ExtractedCalendarEventDates.h"
#include "app/integrations/views/CalendarSheetSymbol.h"
#include "base/ErrorText.h"
#include "base/MainExecutor.h"
#include "base/SettingsStore.h"
#include "base/TextJoin.h"

#include <QComboBox>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace orv {
namespace {

constexpr double addedAnimationSeconds = 0.3;
constexpr double dismissDelaySeconds = 1.5;

QString qt(const std::string& text) {
  return QString::fromStdString(text);
}

// Red, green and blue are written as 0 to 255, but alpha as a fraction from 0 to 1.
QString cssColour(const QColor& c) {
  return QString("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF());
}

QColor mixed(const QColor& from, const QColor& to, double t) {
  auto at = [t](double a, double b) { return a + (b - a) * t; };
  return QColor::fromRgbF(at(from.redF(), to.redF()), at(from.greenF(), to.greenF()),
                          at(from.blueF(), to.blueF()), at(from.alphaF(), to.alphaF()));
}

// The layout has no parent yet; the caller has to add it to another layout, which then takes
// ownership.
QHBoxLayout* row(int spacing) {
  auto* layout = new QHBoxLayout;
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  return layout;
}

} // namespace

int CalendarEventSheet::sheetHeight(size_t events) {
  // No events give 280 and one gives 460. Two would give 640 and are capped at 600, and more
  // events keep that height because the list scrolls.
  return static_cast<int>(std::min<size_t>(280 + 180 * std::min<size_t>(events, 2), 600));
}

// The samples cover different shapes of data: one has every optional part, one has neither an end
// time nor a place, and one has a time written as "3pm" and an empty location, which the card
// treats like a missing one.
std::vector<ExtractedCalendarEvent> CalendarEventSheet::demoEvents() {
  ExtractedCalendarEvent review{"demo-1", "Design review", "2026-03-05",   "10:00",        "11:30",
                                90,       "Room 4",        "Bring slides", {"Sam", "Dave"}};
  ExtractedCalendarEvent lunch{"demo-2", "Lunch with Priya", "2026-03-06", "12:30", std::nullopt,
                               60,       std::nullopt,       std::nullopt, {}};
  ExtractedCalendarEvent call{
      "demo-3", "Call the landlord", "2026-03-09", "3pm", std::nullopt, 15, "", std::nullopt, {}};
  return {review, lunch, call};
}

CalendarEventSheet::CalendarEventSheet(CalendarService& service,
                                       std::vector<ExtractedCalendarEvent> events,
                                       std::function<void()> onDismiss, QWidget* parent)
    : CalendarEventSheet(service, std::move(events), std::move(onDismiss), Environment{}, parent) {}

// Null pointers in the environment select the system clock, the shared executor and the standard
// settings, so a caller can replace just the parts it needs to control.
CalendarEventSheet::CalendarEventSheet(CalendarService& service,
                                       std::vector<ExtractedCalendarEvent> events,
                                       std::function<void()> onDismiss, Environment environment,
                                       QWidget* parent)
    : QWidget(parent), service_(service), events_(std::move(events)),
      onDismiss_(std::move(onDismiss)),
      clock_(environment.clock ? *environment.clock : Clock::system()),
      mainExecutor_(environment.mainExecutor ? *environment.mainExecutor : MainExecutor::shared()),
      settings_(environment.settings ? *environment.settings : SettingsStore::standard()) {
  setObjectName("CalendarEventSheet");
  setFixedSize(sheetWidth, sheetHeight(events_.size()));
  // Has to be set before the first call to colour(), which resolves the theme tokens with it.
  dark_ = Palette::isDark(*this);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, colour(Theme::background));
  setPalette(p);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(makeHeader());
  column->addWidget(divider());
  // With no calendars the row is left out and no picker is created, which is why later code tests
  // picker_ before using it.
  if (!service_.availableCalendars.get().empty()) {
    column->addWidget(makeCalendarRow());
    column->addWidget(divider());
  }
  // The stretch factor gives the spare height to the event list, so the header and footer keep
  // their natural size.
  column->addWidget(makeEventList(), 1);
  errorLine_ = text("", Theme::captionFont.size, false, colour(Theme::error));
  errorLine_->setObjectName("error");
  errorLine_->setWordWrap(true);
  errorLine_->setContentsMargins(24, 0, 24, 0);
  errorLine_->hide();
  column->addWidget(errorLine_);
  column->addWidget(divider());
  column->addWidget(makeFooter());

  frames_ = new QTimer(this);
  // 16 milliseconds is about 60 repaints a second.
  frames_->setInterval(16);
  connect(frames_, &QTimer::timeout, this, [this] { paintCards(); });
  // Gives the cards their first background and border. It uses both the success label and the
  // timer, so it has to follow makeFooter() and the creation of frames_.
  paintCards();
}

CalendarEventSheet::~CalendarEventSheet() = default;

// The opacity multiplies the token's own alpha instead of replacing it: a token with alpha 0.8 and
// an opacity of 0.5 gives 0.4.
QColor CalendarEventSheet::colour(const DynamicColor& token, double opacity) const {
  const Rgba c = token.resolved(dark_);
  return QColor::fromRgbF(c.red, c.green, c.blue, c.alpha * opacity);
}

QLabel* CalendarEventSheet::text(const QString& value, double points, bool semibold,
                                 const QColor& color) {
  auto* label = new QLabel(value);
  // Titles, places and names come from event data. Plain text shows markup characters as typed
  // instead of letting Qt detect rich text.
  label->setTextFormat(Qt::PlainText);
  label->setFont(Palette::font(points, semibold ? QFont::DemiBold : QFont::Normal));
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, color);
  label->setPalette(p);
  return label;
}

QWidget* CalendarEventSheet::divider() {
  auto* line = new QFrame;
  line->setFixedHeight(1);
  line->setAutoFillBackground(true);
  QPalette p = line->palette();
  p.setColor(QPalette::Window, colour(Theme::hairline));
  line->setPalette(p);
  return line;
}

QWidget* CalendarEventSheet::makeHeader() {
  auto* header = new QWidget;
  auto* layout = new QHBoxLayout(header);
  layout->setContentsMargins(24, 24, 24, 24);
  auto* titles = new QVBoxLayout;
  titles->setSpacing(4);
  // Just the count of one has its own wording, so an empty list reads "0 Events Detected".
  const QString title = events_.size() == 1 ? QString("Event Detected")
                                            : QString("%1 Events Detected").arg(events_.size());
  auto* titleLabel = text(title, 18, true, colour(Theme::primaryText));
  titleLabel->setObjectName("title");
  auto* subtitle = text("Add to your calendar", 14, false, colour(Theme::secondaryText));
  subtitle->setObjectName("subtitle");
  titles->addWidget(titleLabel);
  titles->addWidget(subtitle);
  layout->addLayout(titles);
  layout->addStretch(1);
  auto* close = new QPushButton;
  close->setObjectName("close");
  close->setFlat(true);
  close->setCursor(Qt::PointingHandCursor);
  close->setIcon(CalendarSheetSymbol::pixmap("xmark.circle.fill", 18, colour(Theme::tertiaryText)));
  close->setIconSize(QSize(18, 18));
  close->setStyleSheet("QPushButton { border: none; background: transparent; }");
  // The handler keeps its own copy of the callback and touches no member of the panel. An empty
  // callback makes the click do nothing.
  connect(close, &QPushButton::clicked, this, [dismiss = onDismiss_] {
    if (dismiss)
      dismiss();
  });
  layout->addWidget(close);
  return header;
}

QWidget* CalendarEventSheet::makeCalendarRow() {
  auto* bar = new QWidget;
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(24, 12, 24, 12);
  layout->setSpacing(12);
  auto* symbol = new QLabel;
  symbol->setPixmap(CalendarSheetSymbol::pixmap("calendar", 14, colour(Theme::accent)));
  layout->addWidget(symbol);
  layout->addWidget(text("Calendar:", 14, false, colour(Theme::secondaryText)));
  picker_ = new QComboBox;
  picker_->setObjectName("calendarPicker");
  picker_->setMaximumWidth(200);
  for (const auto& calendar : service_.availableCalendars.get())
    picker_->addItem(qt(calendar.title), qt(calendar.identifier));
  // Qt makes the first item added to an empty combo box current. This undoes that, and it happens
  // before the connection below so that it is not taken for a user's choice.
  picker_->setCurrentIndex(-1);
  // The index is -1 when nothing is selected; ignoring it keeps the identifier chosen earlier. The
  // identifier comes from the item data, so two calendars with the same title stay distinct.
  connect(picker_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0)
      selectedCalendarId_ = picker_->itemData(index).toString().toStdString();
  });
  layout->addWidget(picker_);
  layout->addStretch(1);
  return bar;
}

QWidget* CalendarEventSheet::makeEventList() {
  auto* scroll = new QScrollArea;
  scroll->setObjectName("events");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* content = new QWidget;
  content->setAutoFillBackground(false);
  auto* list = new QVBoxLayout(content);
  list->setContentsMargins(24, 24, 24, 24);
  list->setSpacing(12);
  for (const auto& event : events_)
    list->addWidget(eventCard(event));
  // Takes up the space below, so a few cards stay at the top instead of spreading over the height.
  list->addStretch(1);
  scroll->setWidget(content);
  scroll->viewport()->setAutoFillBackground(false);
  return scroll;
}

QWidget* CalendarEventSheet::eventCard(const ExtractedCalendarEvent& event) {
  auto* frame = new QFrame;
  frame->setObjectName("eventCard");
  frame->setProperty("eventId", qt(event.id));
  auto* column = new QVBoxLayout(frame);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(12);
  const QColor secondary = colour(Theme::secondaryText);
  const QColor tertiary = colour(Theme::tertiaryText);

  auto* titleRow = row(8);
  auto* symbol = new QLabel;
  symbol->setPixmap(CalendarSheetSymbol::pixmap("calendar.circle.fill", 20, colour(Theme::accent)));
  titleRow->addWidget(symbol);
  auto* title = text(qt(event.title), 14, true, colour(Theme::primaryText));
  title->setObjectName("eventTitle");
  title->setWordWrap(true);
  // Word wrap alone would let a long title grow without limit; this holds it to two lines of its
  // font.
  title->setMaximumHeight(QFontMetrics(title->font()).lineSpacing() * 2);
  titleRow->addWidget(title, 1);
  auto* badge = text("Added", 10, false, colour(Theme::accent));
  badge->setObjectName("addedBadge");
  badge->setStyleSheet(QString("QLabel { background: %1; border-radius: 8px; padding: 3px 8px; }")
                           .arg(cssColour(colour(Theme::accent, 0.12))));
  // Stays hidden until markAdded() shows it for this event.
  badge->hide();
  titleRow->addWidget(badge);
  column->addLayout(titleRow);

  // Builds an icon with a label and adds no stretch, so that date and time can share one row.
  // Callers add the stretch after the last item to keep the contents to the left.
  auto item = [&](const char* name, const std::string& value, const char* objectName) {
    auto* line = row(6);
    auto* icon = new QLabel;
    icon->setPixmap(CalendarSheetSymbol::pixmap(name, 12, tertiary));
    line->addWidget(icon);
    auto* label = text(qt(value), Theme::captionFont.size, false, secondary);
    label->setObjectName(objectName);
    line->addWidget(label);
    return line;
  };
  auto* when = row(16);
  when->addLayout(item("calendar", ExtractedCalendarEventDates::displayDate(event), "eventDate"));
  when->addLayout(item("clock", ExtractedCalendarEventDates::displayTime(event), "eventTime"));
  when->addStretch(1);
  column->addLayout(when);
  // A missing location and an empty one are treated alike, so no icon appears without text beside
  // it.
  if (event.location && !event.location->empty()) {
    auto* place = item("location", *event.location, "eventLocation");
    place->addStretch(1);
    column->addLayout(place);
  }
  if (!event.attendees.empty()) {
    auto* people = item("person.2", TextJoin::joined(event.attendees, ", "), "eventAttendees");
    people->addStretch(1);
    column->addLayout(people);
  }
  // Keeps the widgets that change later under the event id, with the progress at 0. The pointers
  // do not own anything; the widgets belong to the Qt parent tree.
  cards_[event.id] = Card{frame, symbol, badge, AnimatedValue(0)};
  return frame;
}

QWidget* CalendarEventSheet::makeFooter() {
  auto* footer = new QWidget;
  auto* layout = new QHBoxLayout(footer);
  layout->setContentsMargins(24, 24, 24, 24);
  layout->setSpacing(12);
  auto* dismiss = new QPushButton("Dismiss");
  dismiss->setObjectName("dismiss");
  dismiss->setFlat(true);
  dismiss->setFont(Palette::font(14, QFont::Normal));
  dismiss->setStyleSheet(
      QString("QPushButton { border: none; background: transparent; color: %1; }")
          .arg(cssColour(colour(Theme::secondaryText))));
  connect(dismiss, &QPushButton::clicked, this, [close = onDismiss_] {
    if (close)
      close();
  });
  layout->addWidget(dismiss);
  layout->addStretch(1);

  successLabel_ = new QWidget;
  successLabel_->setObjectName("success");
  auto* success = new QHBoxLayout(successLabel_);
  success->setContentsMargins(0, 0, 0, 0);
  success->setSpacing(6);
  auto* check = new QLabel;
  check->setPixmap(CalendarSheetSymbol::pixmap("checkmark.circle.fill", 14, colour(Theme::accent)));
  success->addWidget(check);
  success->addWidget(text("Added to Calendar", 14, true, colour(Theme::accent)));
  // The effect gives paintCards() an opacity to animate. It is set here once and belongs to the
  // label.
  successLabel_->setGraphicsEffect(new QGraphicsOpacityEffect(successLabel_));
  successLabel_->hide();
  layout->addWidget(successLabel_);

  addButton_ = new QPushButton(events_.size() == 1 ? "Add to Calendar" : "Add All to Calendar");
  addButton_->setObjectName("add");
  addButton_->setCursor(Qt::PointingHandCursor);
  addButton_->setFont(Palette::font(14, QFont::DemiBold));
  addButton_->setIcon(CalendarSheetSymbol::pixmap("calendar.badge.plus", 14, Qt::black));
  addButton_->setIconSize(QSize(14, 14));
  addButton_->setFixedHeight(36);
  addButton_->setStyleSheet(
      QString("QPushButton { background: %1; color: black; border: none; border-radius: 10px;"
              " padding: 0 24px; }"
              " QPushButton:disabled { background: %2; color: rgba(0, 0, 0, 0.5); }")
          .arg(cssColour(colour(Theme::accent)), cssColour(colour(Theme::accent, 0.5))));
  connect(addButton_, &QPushButton::clicked, this, [this] { addAllEvents(); });
  layout->addWidget(addButton_);
  // Comes after both the label and the button exist, because it changes the visibility of each.
  refreshFooter();
  return footer;
}

void CalendarEventSheet::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Show events can come again after the panel has been hidden. The flag keeps a later one from
  // overwriting the calendar the user has picked.
  if (!selectionLoaded_)
    loadDefaultSelection();
}

void CalendarEventSheet::loadDefaultSelection() {
  selectionLoaded_ = true;
  const auto& calendars = service_.availableCalendars.get();
  // A stored preference wins even when no listed calendar has that identifier; the first calendar
  // is the fallback when nothing is stored. With neither, the selection stays as it was.
  if (auto stored = settings_.string(CalendarService::preferredCalendarKey))
    selectedCalendarId_ = *stored;
  else if (!calendars.empty())
    selectedCalendarId_ = calendars.front().identifier;
  if (picker_) {
    // A stored identifier no calendar has shows no entry, and is still what is kept.
    QSignalBlocker quiet(picker_);
    // findData gives -1 for an unknown identifier, which leaves the picker without a visible
    // choice.
    picker_->setCurrentIndex(picker_->findData(qt(selectedCalendarId_)));
  }
}

void CalendarEventSheet::addAllEvents() {
  // Removes the message of an earlier attempt, so a retry that succeeds does not leave it on
  // screen.
  errorMessage_.clear();
  errorLine_->hide();
  // Stays empty when no calendar matches the selected identifier, and is passed to the service in
  // that form.
  std::optional<CalendarService::Calendar> chosen;
  for (const auto& calendar : service_.availableCalendars.get())
    if (calendar.identifier == selectedCalendarId_) {
      chosen = calendar;
      break;
    }
  for (const auto& event : events_) {
    // Prevents duplicates on a retry. If the second of three events failed, the first is already
    // in the set, and the next press creates the second and third.
    if (createdEventIds_.count(event.id))
      continue;
    try {
      service_.createEvent(event, chosen);
    } catch (...) {
      // The first failure ends the run. Events created before it keep their marks, and the button
      // remains enabled for another try because the failed id was not recorded.
      errorMessage_ = ErrorText::of(std::current_exception());
      errorLine_->setText(qt(errorMessage_));
      errorLine_->show();
      refreshFooter();
      return;
    }
    markAdded(event.id);
  }
  // Reached when no creation failed, whether the events were created just now or in an earlier
  // attempt.
  showSuccess_ = true;
  success_.animate(1, TimingCurve::easeInOut(addedAnimationSeconds), clock_.now());
  refreshFooter();
  frames_->start();
  // Closes even when the panel was closed in the meantime.
  mainExecutor_.postAfter(seconds(dismissDelaySeconds), [close = onDismiss_] {
    if (close)
      close();
  });
}

void CalendarEventSheet::markAdded(const std::string& eventId) {
  // Recorded before the card is looked up, so the event counts as created even if it has no card.
  createdEventIds_.insert(eventId);
  auto found = cards_.find(eventId);
  if (found == cards_.end())
    return;
  Card& card = found->second;
  card.added.animate(1, TimingCurve::easeInOut(addedAnimationSeconds), clock_.now());
  card.symbol->setPixmap(
      CalendarSheetSymbol::pixmap("checkmark.circle.fill", 20, colour(Theme::accent)));
  card.badge->show();
  // Updates the button while the run is still going; once the number of recorded ids equals the
  // number of events, it is disabled.
  refreshFooter();
  frames_->start();
  // Draws the starting frame at once instead of waiting for the timer's first tick.
  paintCards();
}

// Gives the fade position at the present clock time, from 0 for not added to 1 for finished. An
// unknown id also gives 0.
double CalendarEventSheet::addedProgress(const std::string& eventId) const {
  auto found = cards_.find(eventId);
  return found == cards_.end() ? 0 : found->second.added.value(clock_.now());
}

// Redraws from the clock's current time, so a late or skipped tick does not slow the fade down.
// One reading of the time serves the whole pass and keeps the cards in step with each other.
void CalendarEventSheet::paintCards() {
  const TimePoint now = clock_.now();
  bool moving = !success_.isSettled(now);
  for (auto& [id, card] : cards_) {
    const double t = card.added.value(now);
    moving = moving || !card.added.isSettled(now);
    const QColor fill = mixed(colour(Theme::surface), colour(Theme::accent, 0.06), t);
    const QColor stroke = mixed(colour(Theme::hairline), colour(Theme::accent, 0.2), t);
    // The selector names the card's object name because QLabel derives from QFrame; a bare QFrame
    // rule would also put a border around the labels inside.
    card.frame->setStyleSheet(
        QString("QFrame#eventCard { background: %1; border: 1px solid %2; border-radius: 10px; }")
            .arg(cssColour(fill), cssColour(stroke)));
  }
  // The cast relies on makeFooter() having installed an effect of exactly this type.
  if (auto* effect = static_cast<QGraphicsOpacityEffect*>(successLabel_->graphicsEffect()))
    effect->setOpacity(success_.value(now));
  // Checked after painting, so the settled end values are drawn before the timer stops.
  if (!moving)
    frames_->stop();
}

// The success message and the add button replace each other; showSuccess_ decides which one is
// visible.
void CalendarEventSheet::refreshFooter() {
  successLabel_->setVisible(showSuccess_);
  addButton_->setVisible(!showSuccess_);
  // Equal sizes mean there is nothing left to add. This also disables the button for an empty
  // list, where both are 0.
  addButton_->setEnabled(createdEventIds_.size() != events_.size());
}

} // namespace orv
