/*
 * Shows one of three stacked pages, the review, the jobs or a closing message, as chosen from the
 * model's phase, cards and jobs. Model changes do not redraw at once: they queue a single refresh
 * on the event loop, which picks the screen, updates that page and then brings it to the front.
 * Rows are matched to model entries by id, so existing ones are updated in place. User actions go
 * straight to the model, and their effect comes back through the same change signals.
 */
#include "app/meetings/panel/views/MeetingReviewView.h"

#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/panel/views/MeetingEntranceEffect.h"
#include "app/meetings/panel/views/MeetingPanelStyle.h"
#include "app/meetings/panel/views/MeetingSymbolView.h"
#include "platform/screens/ReduceMotion.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace orv {
namespace {

using Style = MeetingPanelStyle;

// The content follows the viewport's width and there is no horizontal scroll bar, so long texts
// inside have to wrap or give way.
QScrollArea* scrolling(QWidget* content) {
  auto* scroll = new QScrollArea;
  scroll->setWidget(content);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  // Has to follow setWidget(), which turns background filling on for the widget it takes. With it
  // off, the view's own surface shows through.
  content->setAutoFillBackground(false);
  return scroll;
}

// Without the Ignored policy a long sentence could ask for more width than the panel has.
QLabel* wrapped(QLabel* label) {
  label->setWordWrap(true);
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return label;
}

// The disabled look is built in here, not in a :disabled rule, so the sheet must be set again
// whenever the button's state changes. The dimmed text is black at 102 / 255 = 40% opacity.
QString sendSheet(bool enabled) {
  const QColor fill = enabled ? Style::accent() : Style::withAlpha(Style::accent(), 0.3);
  const QColor text = enabled ? QColor(Qt::black) : QColor(0, 0, 0, 102);
  return QString("QPushButton { background: %1; color: %2; border: none; border-radius: 6px;"
                 " font-weight: 600; }")
      .arg(fill.name(QColor::HexArgb), text.name(QColor::HexArgb));
}

} // namespace

// The model must not be null, as it is dereferenced here. The pasteboard, clock and executor are
// held by reference and must outlive the view. The pages are built before the first refresh()
// because it writes into their widgets.
MeetingReviewView::MeetingReviewView(std::shared_ptr<MeetingLiveModel> model,
                                     Pasteboard& pasteboard, Clock& clock, Executor& main,
                                     QWidget* parent)
    : QWidget(parent), model_(std::move(model)), pasteboard_(pasteboard), clock_(clock),
      main_(main), self_(std::make_shared<MeetingReviewView*>(this)) {
  Style::paintSurface(this);
  stack_ = new QStackedLayout(this);
  reviewPage_ = buildReview();
  jobsPage_ = buildJobs();
  nothingPage_ = buildNothing();
  stack_->addWidget(reviewPage_);
  stack_->addWidget(jobsPage_);
  stack_->addWidget(nothingPage_);

  MeetingLiveModel& m = *model_;
  watch_.watch({&m.phase.changed, &m.reviewCards.changed, &m.jobs.changed},
               [this] { scheduleRefresh(); });
  // Cards draw on segments, speakers and topics that are not part of the card itself. A change
  // there leaves the card equal to its old value, so the flag tells refreshReview() to redraw the
  // rows anyway.
  watch_.watch({&m.segments.changed, &m.speakers.changed, &m.topics.changed}, [this] {
    cardContextChanged_ = true;
    scheduleRefresh();
  });
  refresh();
}

// Dropping the handle first makes a refresh that is still queued find nothing to call.
MeetingReviewView::~MeetingReviewView() {
  self_.reset();
}

QWidget* MeetingReviewView::buildReview() {
  auto* page = new QWidget;
  auto* outer = new QVBoxLayout(page);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(16);
  auto* intro = new QVBoxLayout;
  intro->setSpacing(4);
  intro->addWidget(Style::label("Before Claude starts", 15, Style::textPrimary(), QFont::DemiBold));
  intro->addWidget(wrapped(Style::label("Say yes to what Claude Code should do. It works on a new "
                                        "branch and never sends, posts or deploys anything.",
                                        12, Style::textSecondary())));
  column->addLayout(intro);
  // Card rows get a layout of their own, so refreshReview() can reorder them without disturbing
  // the intro above or the prompts below.
  cardLayout_ = new QVBoxLayout;
  cardLayout_->setSpacing(8);
  column->addLayout(cardLayout_);
  promptSection_ = new QWidget;
  auto* prompts = new QVBoxLayout(promptSection_);
  prompts->setContentsMargins(0, 8, 0, 0);
  prompts->setSpacing(8);
  auto* heading = Style::heading("PROMPTS FOR CLAUDE");
  Style::setTextColor(heading, Style::textSecondary());
  prompts->addWidget(heading);
  promptLayout_ = new QVBoxLayout;
  promptLayout_->setSpacing(8);
  prompts->addLayout(promptLayout_);
  column->addWidget(promptSection_);
  column->addStretch();
  // Only the content scrolls. The footer is added to the outer layout, so Send and Skip stay in
  // view however long the list is.
  outer->addWidget(scrolling(content), 1);

  auto* footer = new QWidget;
  auto* foot = new QVBoxLayout(footer);
  foot->setContentsMargins(16, 0, 16, 16);
  foot->setSpacing(8);
  auto* hairline = new QWidget;
  hairline->setFixedHeight(1);
  hairline->setAutoFillBackground(true);
  auto pal = hairline->palette();
  pal.setColor(QPalette::Window, Style::border());
  hairline->setPalette(pal);
  foot->addWidget(hairline);
  send_ = new QPushButton;
  send_->setFixedHeight(36);
  send_->setFont(Style::font(13, QFont::DemiBold));
  send_->setCursor(Qt::PointingHandCursor);
  // The click handlers hold the model weakly, so the connections do not keep it alive, and a click
  // after it is gone does nothing.
  std::weak_ptr<MeetingLiveModel> weak = model_;
  connect(send_, &QPushButton::clicked, this, [weak] {
    if (auto m = weak.lock())
      m->onSubmitReview();
  });
  foot->addWidget(send_);
  skip_ = new QPushButton("Skip, just save the notes");
  skip_->setFlat(true);
  skip_->setCursor(Qt::PointingHandCursor);
  skip_->setFont(Style::font(12));
  skip_->setStyleSheet(QString("QPushButton { border: none; background: transparent; color: %1;"
                               " padding: 4px 0px; }")
                           .arg(Style::textSecondary().name(QColor::HexArgb)));
  connect(skip_, &QPushButton::clicked, this, [weak] {
    if (auto m = weak.lock())
      MeetingReview::skip(*m);
  });
  foot->addWidget(skip_);
  outer->addWidget(footer);
  return page;
}

QWidget* MeetingReviewView::buildJobs() {
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(16);
  auto* header = new QVBoxLayout;
  header->setSpacing(4);
  jobsHeading_ = Style::heading("CLAUDE CODE JOBS");
  header->addWidget(jobsHeading_);
  // Starts empty; refreshJobs() fills it in from the phase.
  jobsSubtitle_ = wrapped(Style::label("", 12, Style::textSecondary()));
  header->addWidget(jobsSubtitle_);
  column->addLayout(header);
  jobLayout_ = new QVBoxLayout;
  jobLayout_->setSpacing(8);
  column->addLayout(jobLayout_);
  // Shares the column with the job rows and takes their place when refreshJobs() finds the list
  // empty.
  noJobs_ = new QWidget;
  auto* empty = new QVBoxLayout(noJobs_);
  empty->setContentsMargins(0, 48, 0, 48);
  empty->setSpacing(12);
  empty->addWidget(new MeetingSymbolView("desktopcomputer", 28, Style::textFaint(), 34), 0,
                   Qt::AlignHCenter);
  empty->addWidget(Style::label("No active Claude Code jobs.", 13, Style::textSecondary()), 0,
                   Qt::AlignHCenter);
  column->addWidget(noJobs_);
  column->addStretch();
  return scrolling(content);
}

QWidget* MeetingReviewView::buildNothing() {
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(24, 0, 24, 0);
  column->setSpacing(12);
  // This stretch and the one at the end share the spare height, which centres the message
  // vertically.
  column->addStretch();
  column->addWidget(new MeetingSymbolView("checkmark.circle", 32, Style::accent(), 38), 0,
                    Qt::AlignHCenter);
  auto* text = wrapped(Style::label("Nothing for Claude from this meeting. Your notes are saved.",
                                    13, Style::textSecondary()));
  text->setAlignment(Qt::AlignHCenter);
  column->addWidget(text);
  column->addStretch();
  return page;
}

// The constructor has already run a refresh, so the current screen's rows exist by now. A list
// whose screen has not been refreshed yet is empty, and its loop does nothing.
void MeetingReviewView::showEvent(QShowEvent*) {
  if (hasAppeared_)
    return;
  // The first appearance: the cards and jobs there already fade in (and rise) once.
  hasAppeared_ = true;
  const bool reduceMotion = ReduceMotion::isOn();
  for (const auto& [id, row] : cards_.all())
    MeetingEntranceEffect::play(row, clock_, reduceMotion);
  for (const auto& [id, row] : jobs_.all())
    MeetingEntranceEffect::play(row, clock_, reduceMotion);
}

// Folds a burst of changes into one refresh: if cards, speakers and topics change in the same turn
// of the event loop, the first call queues the work and the other two return at once.
void MeetingReviewView::scheduleRefresh() {
  if (refreshQueued_)
    return;
  refreshQueued_ = true;
  std::weak_ptr<MeetingReviewView*> weak = self_;
  QTimer::singleShot(0, this, [weak] {
    if (auto self = weak.lock())
      (*self)->refresh();
  });
}

void MeetingReviewView::refresh() {
  // Cleared before any work, so a change that arrives while the refresh runs queues another one
  // and is not lost.
  refreshQueued_ = false;
  const MeetingLiveModel& m = *model_;
  screen_ = MeetingReview::screen(m.phase.get(), m.reviewCards.get(), m.jobs.get());
  switch (screen_) {
  case MeetingReview::Screen::review:
    // The page is brought up to date before it comes to the front, so it does not appear with old
    // content. Pages that are not chosen are left as they were.
    refreshReview();
    stack_->setCurrentWidget(reviewPage_);
    break;
  case MeetingReview::Screen::jobs:
    refreshJobs();
    stack_->setCurrentWidget(jobsPage_);
    break;
  case MeetingReview::Screen::nothingToReview:
    // This page is static, so it needs no update.
    stack_->setCurrentWidget(nothingPage_);
    break;
  }
}

void MeetingReviewView::refreshReview() {
  const MeetingLiveModel& m = *model_;
  const auto& cards = m.reviewCards.get();
  std::vector<std::string> ids;
  for (const auto& c : cards)
    ids.push_back(c.id);
  // The pointers refer to the model's own list and are good only within this call. If two cards
  // share an id, emplace keeps the first.
  std::map<std::string, const MeetingReviewCard*> byID;
  for (const auto& c : cards)
    byID.emplace(c.id, &c);
  // The factory is handed an id and looks the card up, so a new row starts out complete. cards_
  // tracks the rows by id between calls.
  const auto rows = cards_.reconcile(
      ids,
      [&](const std::string& id) { return new MeetingReviewCardRow(*byID.at(id), model_, clock_); },
      clock_);
  for (auto* row : rows) {
    // at() throws for an unknown id, so this relies on the returned rows belonging to the ids
    // passed in.
    const MeetingReviewCard& card = *byID.at(row->card().id);
    // An unchanged card is redrawn only when its surrounding data changed, which spares rows from
    // being rebuilt on unrelated updates.
    if (cardContextChanged_ || !(row->card() == card))
      row->setCard(card);
  }
  MeetingKeyedCards<MeetingReviewCardRow>::placeInOrder(cardLayout_, rows);
  // Cleared only here, so a change that arrives while another screen is showing is kept until the
  // cards are next refreshed.
  cardContextChanged_ = false;

  // Prompts are derived from the cards on each refresh and live in this local list. promptByID
  // points into it, so the list must not change below.
  const auto prompts = MeetingClaudePrompt::prompts(cards);
  std::vector<std::string> promptIDs;
  std::map<std::string, const MeetingClaudePrompt*> promptByID;
  for (const auto& p : prompts) {
    promptIDs.push_back(p.id);
    promptByID.emplace(p.id, &p);
  }
  const auto promptRows = prompts_.reconcile(
      promptIDs,
      [&](const std::string& id) {
        return new MeetingClaudePromptRow(*promptByID.at(id), model_, pasteboard_, clock_, main_);
      },
      clock_);
  for (auto* row : promptRows)
    row->setPrompt(*promptByID.at(row->prompt().id));
  MeetingKeyedCards<MeetingClaudePromptRow>::placeInOrder(promptLayout_, promptRows);
  // Hides the heading together with the list, so it does not stand alone above nothing.
  promptSection_->setVisible(!prompts.empty());

  // Whether sending is possible comes from the cards, while the button's title comes from the
  // prompts derived from them.
  const bool sendable = MeetingReview::canSend(cards);
  send_->setText(QString::fromStdString(MeetingReview::sendTitle(prompts)));
  send_->setEnabled(sendable);
  send_->setStyleSheet(sendSheet(sendable));
}

void MeetingReviewView::refreshJobs() {
  const MeetingLiveModel& m = *model_;
  jobsSubtitle_->setText(QString::fromStdString(MeetingReview::jobsSubtitle(m.phase.get())));
  const auto& jobs = m.jobs.get();
  std::vector<std::string> ids;
  std::map<std::string, const MeetingAgentJob*> byID;
  for (const auto& j : jobs) {
    ids.push_back(j.id);
    byID.emplace(j.id, &j);
  }
  // The cancel callback outlives this call inside the row, so it copies the id and holds the model
  // weakly. The row keeps this callback for life, which works because its job's id stays the same.
  std::weak_ptr<MeetingLiveModel> weak = model_;
  const auto rows = jobs_.reconcile(
      ids,
      [&](const std::string& id) {
        return new MeetingReviewJobRow(
            *byID.at(id),
            [weak, id] {
              if (auto model = weak.lock())
                model->onCancelJob(id);
            },
            clock_);
      },
      clock_);
  // New rows pass through here too; setJob() returns at once for them because the job is equal.
  for (auto* row : rows)
    row->setJob(*byID.at(row->job().id));
  MeetingKeyedCards<MeetingReviewJobRow>::placeInOrder(jobLayout_, rows);
  noJobs_->setVisible(jobs.empty());
}

// Reads the button as refreshReview() last left it, so on another screen this is not recomputed.
bool MeetingReviewView::canSend() const {
  return send_->isEnabled();
}
QString MeetingReviewView::sendTitle() const {
  return send_->text();
}
bool MeetingReviewView::showsFooter() const {
  return screen_ == MeetingReview::Screen::review;
}
// The section keeps its own visibility flag while another page is in front, so the screen has to
// be checked as well.
bool MeetingReviewView::showsPrompts() const {
  return screen_ == MeetingReview::Screen::review && !promptSection_->isHidden();
}
QString MeetingReviewView::jobsHeading() const {
  return jobsHeading_->text();
}
QString MeetingReviewView::jobsSubtitle() const {
  return jobsSubtitle_->text();
}
// The same pairing as in showsPrompts(): the placeholder's flag counts only while the jobs screen
// is current.
bool MeetingReviewView::showsNoJobs() const {
  return screen_ == MeetingReview::Screen::jobs && !noJobs_->isHidden();
}

} // namespace orv
