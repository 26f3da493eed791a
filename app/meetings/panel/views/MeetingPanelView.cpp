/*
 * Builds the panel's header and four stacked pages (tabs, analysing, review, stopped card) and
 * keeps them in step with the meeting model. Changes of phase, title, calendar, status or start
 * time refresh the header and choose the page; changed insights refresh only the tab bar. A tab's
 * section exists just while the tabs are in use and is made anew at each selection. From the
 * review, revealSegment can lay the tabs over it until backToReview or a change of content ends
 * that. A one-second timer updates the running time while the panel is shown.
 */
#include "app/meetings/panel/views/MeetingPanelView.h"

#include "app/dictation/take/views/ColorDot.h"

#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/panel/views/MeetingActionsSection.h"
#include "app/meetings/panel/views/MeetingAnalysisStepsView.h"
#include "app/meetings/panel/views/MeetingEntranceEffect.h"
#include "app/meetings/panel/views/MeetingPanelCard.h"
#include "app/meetings/panel/views/MeetingPanelStyle.h"
#include "app/meetings/panel/views/MeetingPeopleSection.h"
#include "app/meetings/panel/views/MeetingReviewView.h"
#include "app/meetings/panel/views/MeetingTopicsSection.h"
#include "app/meetings/panel/views/MeetingTranscriptSection.h"
#include "base/SettingsStore.h"
#include "platform/screens/ReduceMotion.h"

#include <QApplication>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <cmath>

namespace orv {
namespace {

using Style = MeetingPanelStyle;
using Content = MeetingPanelHeader::Content;

// The record dot: red, breathing between full and 0.35 opacity every 1.2 s (ease-in-out, there
// and back) unless reduce motion is on.
class RecordDot : public QWidget {
public:
  explicit RecordDot(Clock& clock) : clock_(clock), start_(clock.now()) {
    setFixedSize(8, 8);
    frames_.setInterval(33);
    connect(&frames_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
  }
  double opacity() const {
    if (ReduceMotion::isOn())
      return 1;
    // One cycle lasts 2.4 s and `t` runs from 0 to 2 over it, the second half mirrored by `leg`.
    // After 1.8 s `t` is 1.5 and `leg` 0.5, the curve gives 0.5 and the opacity is 1 - 0.325 =
    // 0.675.
    const double t = std::fmod(toSeconds(clock_.now() - start_), 2.4) / 1.2;
    const double leg = t <= 1 ? t : 2 - t;
    return 1 - 0.65 * QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(leg);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Style::withAlpha(Style::red(), opacity()));
    p.drawEllipse(QRectF(rect()));
  }
  void showEvent(QShowEvent*) override {
    // With reduce motion on, the dot stays fully opaque, so no frames are needed. The setting is
    // read here once per showing, while opacity reads it at each paint.
    if (!ReduceMotion::isOn())
      frames_.start();
  }
  void hideEvent(QHideEvent*) override { frames_.stop(); }

private:
  Clock& clock_;
  TimePoint start_;
  QTimer frames_;
};

// One line of text cut at the end with an ellipsis when it is too wide.
class ElidedLabel : public QLabel {
public:
  using QLabel::QLabel;
  // A zero minimum width lets the layout squeeze the label below its text's width; otherwise a
  // long text would hold the row open and never be cut.
  QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
  // Only the drawing is shortened. text() still returns the whole string, which titleText relies
  // on.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.setFont(font());
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
               fontMetrics().elidedText(text(), Qt::ElideRight, width()));
  }
};

// One tab of the bar: selected, hovered or plain capsule; Actions may carry a count.
class TabButton : public QPushButton {
public:
  TabButton(const QString& title) : QPushButton(title) {
    setAttribute(Qt::WA_Hover);
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    // A click on a tab leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setToolTip(title);
  }
  bool selected = false;
  QString count;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    if (selected) {
      p.setPen(QPen(Style::border(), 0.5));
      p.setBrush(Style::surfaceSunken());
      p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    } else if (underMouse()) {
      p.setPen(Qt::NoPen);
      p.setBrush(Style::textPrimary(0.04));
      p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    }
    QFont f = Style::font(12, selected ? QFont::DemiBold : QFont::Normal);
    // Measured with the weight that is drawn, since the selected tab's semibold title is wider
    // than a plain one.
    const QFontMetricsF m(f);
    QFont cf = Style::font(10, QFont::Bold);
    const QFontMetricsF cm(cf);
    // The chip adds 5 px on each side of the digits, and 4 px separate it from the title. Title
    // and chip are centred as one: a title 50 wide and digits 8 wide make 50 + 4 + 18 = 72, so
    // drawing starts 36 left of the centre.
    const double countWidth = count.isEmpty() ? 0 : cm.horizontalAdvance(count) + 10;
    const double total = m.horizontalAdvance(text()) + (count.isEmpty() ? 0 : 4 + countWidth);
    double x = r.center().x() - total / 2;
    p.setFont(f);
    p.setPen(selected ? Style::textPrimary() : Style::textSecondary());
    p.drawText(QRectF(x, r.top(), total, r.height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    if (count.isEmpty())
      return;
    x += m.horizontalAdvance(text()) + 4;
    const QRectF chip(x, r.center().y() - (cm.height() + 2) / 2, countWidth, cm.height() + 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Style::accent());
    p.drawRoundedRect(chip, chip.height() / 2, chip.height() / 2);
    p.setFont(cf);
    p.setPen(QColor("#1A2E05"));
    p.drawText(chip, Qt::AlignCenter, count);
  }
};

QWidget* hairline() {
  auto* line = new QWidget;
  line->setFixedHeight(1);
  line->setAutoFillBackground(true);
  auto pal = line->palette();
  pal.setColor(QPalette::Window, Style::border());
  line->setPalette(pal);
  return line;
}

} // namespace

MeetingPanelView::MeetingPanelView(std::shared_ptr<MeetingLiveModel> model, Services services,
                                   QWidget* parent)
    : QWidget(parent), model_(std::move(model)), services_(services),
      selectedTab_(storedMeetingPanelViewTab(
          services.settings ? services.settings->string(meetingPanelSelectedTabKey)
                            : std::nullopt)) {
  Style::paintSurface(this);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // The header and the pages must exist before the refresh calls at the end, which write to their
  // widgets without checking for null. The order of the pages in the stack doesn't matter, as they
  // are chosen by pointer.
  column->addWidget(buildHeader());
  column->addWidget(hairline());
  auto* area = new QWidget;
  stack_ = new QStackedLayout(area);
  tabsPage_ = buildTabs();
  analysingPage_ = buildAnalysing();
  stoppedPage_ = buildStopped();
  review_ = new MeetingReviewView(model_, services_.pasteboard, services_.clock, services_.main);
  stack_->addWidget(tabsPage_);
  stack_->addWidget(analysingPage_);
  stack_->addWidget(review_);
  stack_->addWidget(stoppedPage_);
  column->addWidget(area, 1);

  MeetingLiveModel& m = *model_;
  watch_.watch({&m.phase.changed, &m.title.changed, &m.calendar.changed, &m.backendStatus.changed,
                &m.startedAt.changed},
               [this] {
                 refreshHeader();
                 refreshContent();
               });
  // Insights affect nothing but the count on the tab bar here, so the section on show is not
  // rebuilt for them.
  watch_.watch({&m.insights.changed}, [this] { refreshTabBar(); });
  tick_.setInterval(1000);
  connect(&tick_, &QTimer::timeout, this, [this] { tick(); });
  // Filtering at the application lets the tab shortcuts be seen before the focused child, such as
  // an editor, handles the key. The destructor takes the filter off again.
  qApp->installEventFilter(this);
  refreshHeader();
  refreshContent();
  refreshTabBar();
}

MeetingPanelView::~MeetingPanelView() {
  qApp->removeEventFilter(this);
}

QWidget* MeetingPanelView::buildHeader() {
  auto* header = new QWidget;
  header->setFixedHeight(52);
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(16, 0, 16, 0);
  row->setSpacing(8);
  recordDot_ = new RecordDot(services_.clock);
  row->addWidget(recordDot_);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addStretch();
  title_ = new ElidedLabel;
  title_->setFont(Style::font(15, QFont::DemiBold));
  Style::setTextColor(title_, Style::textPrimary());
  // The title's own width is ignored in both directions: it takes what the row has left and is
  // elided there, rather than pushing the badge and buttons aside.
  title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  texts->addWidget(title_);
  time_ = new QLabel;
  time_->setFont(Style::font(11, QFont::Normal, true));
  Style::setTextColor(time_, Style::textFaint());
  texts->addWidget(time_);
  texts->addStretch();
  row->addLayout(texts, 1);
  row->addSpacing(8);

  auto* badge = new QWidget;
  // The selector names this one widget, so the background and radius don't spread to the dot and
  // label inside it.
  badge->setStyleSheet(QString("QWidget#badge { background: %1; border-radius: 10px; }")
                           .arg(Style::textPrimary(0.05).name(QColor::HexArgb)));
  badge->setObjectName("badge");
  badge->setAttribute(Qt::WA_StyledBackground);
  badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  auto* badgeRow = new QHBoxLayout(badge);
  badgeRow->setContentsMargins(8, 4, 8, 4);
  badgeRow->setSpacing(4);
  badgeDot_ = new ColorDot(6);
  badgeRow->addWidget(badgeDot_);
  badge_ = Style::label("", 11, Style::textSecondary());
  badgeRow->addWidget(badge_);
  row->addWidget(badge, 0, Qt::AlignVCenter);

  stop_ = new QPushButton("Stop");
  stop_->setFixedHeight(28);
  stop_->setFont(Style::font(12, QFont::DemiBold));
  stop_->setCursor(Qt::PointingHandCursor);
  stop_->setToolTip("Stop meeting");
  stop_->setStyleSheet(QString("QPushButton { color: %1; background: %2; border: none;"
                               " border-radius: 14px; padding: 0px 12px; }"
                               " QPushButton:hover { background: %3; }")
                           .arg(Style::red().name(QColor::HexArgb),
                                Style::withAlpha(Style::red(), 0.14).name(QColor::HexArgb),
                                Style::withAlpha(Style::red(), 0.2).name(QColor::HexArgb)));
  // The buttons hold the model weakly, so their connections don't prolong its life. The lock in
  // each handler keeps it alive until the call returns, and a click after the model is gone does
  // nothing.
  std::weak_ptr<MeetingLiveModel> weak = model_;
  connect(stop_, &QPushButton::clicked, this, [weak] {
    if (auto m = weak.lock())
      m->onStopMeeting();
  });
  row->addWidget(stop_);

  close_ = new QPushButton("✕");
  close_->setFixedSize(28, 28);
  close_->setFont(Style::font(12, QFont::DemiBold));
  close_->setCursor(Qt::PointingHandCursor);
  close_->setToolTip("Close panel");
  close_->setAccessibleName("Close panel");
  close_->setStyleSheet(QString("QPushButton { color: %1; background: transparent; border: none;"
                                " border-radius: 6px; }"
                                " QPushButton:hover { background: %2; }")
                            .arg(Style::textTertiary().name(QColor::HexArgb),
                                 Style::textPrimary(0.04).name(QColor::HexArgb)));
  connect(close_, &QPushButton::clicked, this, [weak] {
    if (auto m = weak.lock())
      m->onClosePanel();
  });
  row->addWidget(close_);
  return header;
}

QWidget* MeetingPanelView::buildTabs() {
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  backToReview_ = new QPushButton("Back to review");
  backToReview_->setFont(Style::font(12, QFont::Medium));
  backToReview_->setCursor(Qt::PointingHandCursor);
  backToReview_->setStyleSheet(QString("QPushButton { color: %1; background: transparent; border: "
                                       "none; padding: 8px 16px 0 16px; text-align: left; }")
                                   .arg(Style::accent().name()));
  // Shown only while revealSegment has laid the tabs over the review.
  backToReview_->hide();
  connect(backToReview_, &QPushButton::clicked, this, [this] { backToReview(); });
  column->addWidget(backToReview_);
  auto* barHolder = new QWidget;
  auto* holder = new QHBoxLayout(barHolder);
  holder->setContentsMargins(16, 8, 16, 8);
  auto* bar = new QWidget;
  bar->setObjectName("tabBar");
  bar->setAttribute(Qt::WA_StyledBackground);
  bar->setFixedHeight(32);
  bar->setStyleSheet(QString("QWidget#tabBar { background: %1; border-radius: 16px; }")
                         .arg(Style::textPrimary(0.05).name(QColor::HexArgb)));
  auto* tabs = new QHBoxLayout(bar);
  tabs->setContentsMargins(2, 2, 2, 2);
  tabs->setSpacing(2);
  for (auto tab : meetingPanelViewTabs) {
    auto* button = new TabButton(QString::fromUtf8(rawValue(tab).data(), rawValue(tab).size()));
    connect(button, &QPushButton::clicked, this, [this, tab] { selectTab(tab); });
    // Indexed by the tab's enum value, which refreshTabBar and actionsCount use to find the button
    // again. Both cast it back to TabButton, so nothing else may be stored here.
    tabButtons_[size_t(tab)] = button;
    tabs->addWidget(button, 1);
  }
  holder->addWidget(bar);
  column->addWidget(barHolder);
  // Stays empty until makeSection adds the section of the selected tab.
  sectionHolder_ = new QWidget;
  auto* sectionLayout = new QVBoxLayout(sectionHolder_);
  sectionLayout->setContentsMargins(0, 0, 0, 0);
  column->addWidget(sectionHolder_, 1);
  return page;
}

QWidget* MeetingPanelView::buildAnalysing() {
  auto* page = new QWidget;
  auto* outer = new QVBoxLayout(page);
  outer->addStretch();
  auto* inner = new QWidget;
  inner->setMinimumWidth(260); // wider only when the heading needs it
  auto* column = new QVBoxLayout(inner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(16);
  column->addWidget(
      Style::label("Analysing your meeting", 15, Style::textPrimary(), QFont::DemiBold));
  steps_ = new MeetingAnalysisStepsView(model_, false, services_.clock);
  column->addWidget(steps_);
  outer->addWidget(inner, 0, Qt::AlignHCenter);
  outer->addStretch();
  return page;
}

QWidget* MeetingPanelView::buildStopped() {
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(16, 16, 16, 16);
  auto* card = new MeetingPanelCard(services_.clock, false);
  auto* row = new QHBoxLayout(card);
  row->setSpacing(12);
  auto* text = Style::label("The meeting stopped unexpectedly. Your transcript is saved.", 13,
                            Style::textSecondary());
  text->setWordWrap(true);
  // With its preferred width ignored, the text wraps to the width of the card instead of asking
  // for a wider panel.
  text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  row->addWidget(text, 1);
  // Kept so that refreshContent can play the entrance effect on the card alone, not on the whole
  // page.
  stoppedCard_ = card;
  column->addWidget(card);
  column->addStretch();
  return page;
}

void MeetingPanelView::refreshHeader() {
  const MeetingLiveModel& m = *model_;
  title_->setText(QString::fromStdString(MeetingPanelHeader::title(m)));
  const auto phase = m.phase.get();
  recordDot_->setVisible(phase == MeetingSessionPhase::recording);
  stop_->setVisible(MeetingPanelHeader::showsStop(phase));
  const auto status = m.backendStatus.get();
  badge_->setText(QString::fromStdString(MeetingPanelHeader::badgeText(status)));
  // The cast holds because buildHeader makes this widget a ColorDot. A status that is neither live
  // nor delayed gets the faint colour.
  static_cast<ColorDot*>(badgeDot_)->setColor(status == MeetingBackendStatus::live ? Style::green()
                                              : status == MeetingBackendStatus::delayed
                                                  ? Style::amber()
                                                  : Style::textFaint());
  // Brings the running time up to date now, so a changed start time doesn't wait up to a second
  // for the timer.
  tick();
}

void MeetingPanelView::tick() {
  // Uses the wall clock, unlike the animations, which run on the clock's now().
  const QString text =
      QString::fromStdString(MeetingPanelHeader::runningTime(*model_, services_.clock.wallNow()));
  // Leaves the label alone when the text is the same, which spares a needless layout and repaint.
  if (time_->text() != text)
    time_->setText(text);
}

void MeetingPanelView::refreshContent() {
  const Content content = MeetingPanelHeader::content(model_->phase.get());
  // A change of title or status, or a phase with the same content, ends here. Otherwise the open
  // section would be rebuilt and lose its state, and a transcript laid over the review would be
  // closed.
  if (contentShown_ && content == content_)
    return;
  // Read before the flag is set below; the stopped card needs to know whether this is the first
  // run, the one from the constructor.
  const bool firstTime = !contentShown_;
  content_ = content;
  contentShown_ = true;
  // New content ends any visit to the tabs from the review, so the way back disappears with it.
  tabsOverReview_ = false;
  backToReview_->hide();
  switch (content) {
  case Content::tabs:
    makeSection();
    stack_->setCurrentWidget(tabsPage_);
    break;
  case Content::analysing:
    stack_->setCurrentWidget(analysingPage_);
    break;
  case Content::review:
    // Brought up to date before it is raised, so the page doesn't appear with old content.
    review_->refresh();
    stack_->setCurrentWidget(review_);
    break;
  case Content::stoppedCard:
    stack_->setCurrentWidget(stoppedPage_);
    // A meeting that had already stopped when the panel was built shows its card without the
    // effect, because the panel isn't visible during construction.
    if (!firstTime || isVisible())
      MeetingEntranceEffect::play(stoppedCard_, services_.clock, ReduceMotion::isOn());
    break;
  }
  // The live tabs are made only while they show.
  if (content != Content::tabs && section_) {
    section_->hide();
    // Deleted on a later turn of the event loop, since the change may have come from a handler of
    // the section itself. Hiding it first takes it off the screen at once, and clearing the
    // pointer keeps others from using it.
    section_->deleteLater();
    section_ = nullptr;
  }
}

// Replaces the section with a new one for the selected tab. The old one is hidden first because it
// stays in the holder's layout until its deferred deletion, and a hidden widget takes no room
// there.
void MeetingPanelView::makeSection() {
  if (section_) {
    section_->hide();
    section_->deleteLater();
  }
  auto& s = services_;
  switch (selectedTab_) {
  case MeetingPanelViewTab::topics:
    section_ = new MeetingTopicsSection(model_, s.clock);
    break;
  case MeetingPanelViewTab::transcript:
    section_ = new MeetingTranscriptSection(model_, s.clock, s.main, s.notifications);
    break;
  case MeetingPanelViewTab::actions:
    section_ = new MeetingActionsSection(model_, s.clock, s.notifications);
    break;
  case MeetingPanelViewTab::people:
    section_ = new MeetingPeopleSection(model_, s.clock);
    break;
  }
  // Adding it to the layout also makes it a child of the holder, which then owns it.
  sectionHolder_->layout()->addWidget(section_);
  refreshTabBar();
}

// The choice is kept and stored even when the tabs aren't showing; the next makeSection then opens
// this tab.
void MeetingPanelView::selectTab(MeetingPanelViewTab tab) {
  selectedTab_ = tab;
  if (services_.settings)
    services_.settings->set(meetingPanelSelectedTabKey, std::string(rawValue(tab)));
  if (showsTabs())
    makeSection(); // afresh each time: its own state starts over
  // makeSection has already done this when the tabs show. The call here covers the other case,
  // where no section is made but the selected button still changes.
  refreshTabBar();
}

// Opens the transcript at one segment. During the review the tabs are first laid over it with the
// button that leads back; where the tabs can't show, as while analysing, nothing happens.
void MeetingPanelView::revealSegment(const std::string& segmentID) {
  if (content_ == Content::review && !tabsOverReview_) {
    tabsOverReview_ = true;
    backToReview_->show();
    stack_->setCurrentWidget(tabsPage_);
  }
  if (!showsTabs())
    return;
  // Goes through the normal selection, so Transcript also becomes the stored tab, and a new
  // section is made even if the transcript was already open.
  selectTab(MeetingPanelViewTab::transcript);
  auto* transcript = dynamic_cast<MeetingTranscriptSection*>(section_);
  if (!transcript)
    return;
  // The new section is shown and laid out now (a new child would show on the next turn of the
  // event loop), so that the scroll finds its line's place.
  transcript->show();
  // Activated from the outside in, because each layout sets the size that the next one divides
  // among its children.
  layout()->activate();
  sectionHolder_->layout()->activate();
  if (auto* inner = transcript->layout())
    inner->activate();
  transcript->reveal(segmentID);
}

void MeetingPanelView::backToReview() {
  // Does nothing unless the tabs lie over the review, so the live tabs can't be left this way
  // during a meeting.
  if (!tabsOverReview_)
    return;
  tabsOverReview_ = false;
  backToReview_->hide();
  if (section_) {
    section_->hide();
    section_->deleteLater();
    section_ = nullptr;
  }
  // The review may have fallen behind the model while it was covered, so it is refreshed before it
  // returns.
  review_->refresh();
  stack_->setCurrentWidget(review_);
}

void MeetingPanelView::refreshTabBar() {
  const auto count = model_->activeInsights().size();
  for (auto tab : meetingPanelViewTabs) {
    auto* button = static_cast<TabButton*>(tabButtons_[size_t(tab)]);
    button->selected = tab == selectedTab_;
    // Only the actions tab carries a count, and zero becomes an empty string, which the button
    // draws as no chip at all.
    button->count =
        tab == MeetingPanelViewTab::actions && count > 0 ? QString::number(count) : QString();
    // The chip is painted by hand and so is invisible to assistive tools; a count of 3 therefore
    // adds ", 3" to the accessible name.
    button->setAccessibleName(button->text() +
                              (button->count.isEmpty() ? "" : ", " + button->count));
    // `selected` and `count` are plain fields, so changing them doesn't cause a repaint.
    button->update();
  }
}

// Returns true only when a tab was selected, which makes eventFilter swallow the key. Digits start
// at 1 and the tab list at 0, so 3 selects the entry at index 2.
bool MeetingPanelView::handleShortcut(int digit) {
  if (!showsTabs() || digit < 1 || digit > 4)
    return false;
  selectTab(meetingPanelViewTabs[size_t(digit - 1)]);
  return true;
}

bool MeetingPanelView::eventFilter(QObject* watched, QEvent* event) {
  // The application filter sees the events of every object. Qt hands a key press to the native
  // window object before the focused widget, so skipping receivers that aren't widgets avoids
  // acting twice on one press.
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
    return false;
  auto* widget = static_cast<QWidget*>(watched);
  // Only keys for this view or its descendants count; another window, or a sibling in the same
  // one, keeps its own Ctrl+digit.
  if (widget->window() != window() || !(widget == this || isAncestorOf(widget)))
    return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // The digit key codes are consecutive, so Key_3 - Key_0 gives 3. When the tabs aren't showing,
  // handleShortcut returns false and the key goes on to its receiver.
  if ((key->modifiers() & Qt::ControlModifier) && key->key() >= Qt::Key_1 &&
      key->key() <= Qt::Key_4)
    return handleShortcut(key->key() - Qt::Key_0);
  return false;
}

void MeetingPanelView::showEvent(QShowEvent*) {
  // The timer stands still while the panel is hidden, so the text may be old; it is corrected
  // before the first interval has passed.
  tick();
  tick_.start();
}

void MeetingPanelView::hideEvent(QHideEvent*) {
  tick_.stop();
}

QString MeetingPanelView::titleText() const {
  return title_->text();
}
QString MeetingPanelView::runningTimeText() const {
  return time_->text();
}
QString MeetingPanelView::badgeText() const {
  return badge_->text();
}
bool MeetingPanelView::showsRecordDot() const {
  // Asks for the widget's own hidden flag, as showsStop does. isVisible would be false for every
  // child until the panel itself is on screen.
  return !recordDot_->isHidden();
}
bool MeetingPanelView::showsStop() const {
  return !stop_->isHidden();
}
QString MeetingPanelView::actionsCount() const {
  return static_cast<TabButton*>(tabButtons_[size_t(MeetingPanelViewTab::actions)])->count;
}

} // namespace orv
