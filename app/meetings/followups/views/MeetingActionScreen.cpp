/*
 * Shows one follow-up action as a scrolling page, from its header and draft editor down to the
 * button that runs it. The draft is shared with the editor through the binding, while the running
 * state and outcome are asked of the runner by the action's id. Edits and the runner's changed
 * signal both lead to refresh(), which derives the headline, outcome row and button from these
 * sources. The button runs the action with the draft as it stands at the click.
 */
#include "app/meetings/followups/views/MeetingActionScreen.h"

#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/meetings/followups/views/AppIconBadgeView.h"
#include "app/meetings/panel/views/MeetingPanelStyle.h"
#include "app/meetings/panel/views/MeetingSymbolView.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {
namespace {

using Style = MeetingPanelStyle;
using OutcomeKind = MeetingActionRunner::Outcome::Kind;

// The capsule that carries the action out: accent while it can run, raised and "Done" once
// done, a turning arc in place of the symbol while it runs.
class PrimaryButton : public QAbstractButton {
public:
  explicit PrimaryButton(QWidget* parent) : QAbstractButton(parent) {
    setObjectName("primaryButton");
    setFixedHeight(36);
    setMaximumWidth(320);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
  }
  // Set from outside by refresh(), which must call update() afterwards, since assigning a plain
  // field schedules no repaint.
  bool running = false;
  bool done = false;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath capsule;
    capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
    p.fillPath(capsule, done ? Style::textPrimary(0.06) : Style::accent());
    const QColor ink = done ? Style::textSecondary() : QColor(Qt::black);
    QFont font = Style::font(11, QFont::Medium);
    const double textWidth = QFontMetricsF(font).horizontalAdvance(text());
    // Mark, gap and text are centred as one group: with a 62 wide text the group is 12 + 6 + 62 =
    // 80, so it starts 40 left of the centre and the text 18 further on.
    const double width = 12 + 6 + textWidth;
    const double left = r.center().x() - width / 2;
    const QRectF mark(left, r.center().y() - 6, 12, 12);
    if (running) {
      p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
      p.drawArc(mark.adjusted(1, 1, -1, -1), 90 * 16, 270 * 16);
    } else {
      SymbolGlyph::draw(p, done ? "checkmark" : "arrow.up.forward.app", mark, 11, QFont::DemiBold,
                        ink);
    }
    p.setFont(font);
    p.setPen(ink);
    p.drawText(QRectF(left + 18, r.top(), textWidth + 2, r.height()), Qt::AlignVCenter, text());
  }
  void keyPressEvent(QKeyEvent* event) override {
    // Return and Enter act as a click, and click() does nothing while the button is disabled. The
    // event stays accepted, so it does not travel on to the screen.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
      return click();
    QAbstractButton::keyPressEvent(event);
  }
};

QLabel* wrapping(QLabel* label) {
  label->setWordWrap(true);
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
  return label;
}

} // namespace

MeetingActionScreen::MeetingActionScreen(MeetingAction action, Binding<Draft> draft,
                                         MeetingActionRunner& runner,
                                         std::function<void()> onOpenSettings,
                                         std::function<void()> onClose,
                                         FollowUpDraftEditor::Resolver resolve, QWidget* parent)
    : QScrollArea(parent), action_(std::move(action)), draft_(std::move(draft)), runner_(runner),
      onOpenSettings_(std::move(onOpenSettings)), onClose_(std::move(onClose)) {
  setObjectName("meetingActionScreen");
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  Style::paintSurface(viewport());
  auto* page = new QWidget;
  Style::paintSurface(page);
  auto* outer = new QHBoxLayout(page);
  outer->setContentsMargins(24, 24, 24, 0);
  auto* column = new QVBoxLayout;
  column->setSpacing(16);
  outer->addLayout(column, 1);
  outer->addStretch(0);
  // The content gets at most 720; the other 48 covers the side margins of 24 each.
  page->setMaximumWidth(720 + 48);

  column->addWidget(header());
  // An empty resolver is replaced here, since the editor calls it without a check.
  if (!resolve)
    resolve = [](const MeetingAction& a) { return RecipientResolver::resolve(a); };
  auto* editor = new FollowUpDraftEditor(action_, draft_, std::move(resolve), page);
  editor->onEdited = [this] { refresh(); };
  column->addWidget(editor);
  if (!action_.quote.empty()) {
    auto* quote = wrapping(Style::label(QString::fromStdString("\u201C" + action_.quote + "\u201D"),
                                        11, Style::textTertiary()));
    quote->setObjectName("quote");
    QFont italic = quote->font();
    italic.setItalic(true);
    quote->setFont(italic);
    column->addWidget(quote);
  }
  if (action_.needsFile) {
    auto* attach = new QWidget(page);
    attach->setObjectName("attachNote");
    auto* line = new QHBoxLayout(attach);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    line->addWidget(new MeetingSymbolView("paperclip", 11, Style::textSecondary(), 14));
    line->addWidget(Style::label("Attach the file yourself.", 11, Style::textSecondary()), 1);
    column->addWidget(attach);
  }
  column->addWidget(outcomeRow());
  primary_ = new PrimaryButton(page);
  column->addWidget(primary_);
  column->addSpacing(24);
  column->addStretch(1);
  setWidget(page);

  QObject::connect(primary_, &QAbstractButton::clicked, this, [this] {
    // Keeps the same action from being started twice. After an outcome other than done it can be
    // run again.
    if (isRunning() || isDone())
      return;
    // The completion callback is empty because the screen follows the run through runner_.changed.
    runner_.run(action_, draft_.get(), [] {});
  });
  runnerConnection_ = runner_.changed.connect([this] { refresh(); });
  // Comes last: it writes to the headline, outcome row and button made above, and the row must
  // already sit in the page, as showing a widget without a parent opens a window.
  refresh();
}

MeetingActionScreen::~MeetingActionScreen() {
  // The callback captures this, and the runner is only referenced, so it may outlive the screen
  // and signal afterwards.
  runner_.changed.disconnect(runnerConnection_);
}

QWidget* MeetingActionScreen::header() {
  auto* row = new QWidget;
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(12);
  line->addWidget(new AppIconBadgeView(action_.app, 28, row), 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(1);
  // Starts empty; refresh() supplies the text.
  headline_ = wrapping(Style::label("", 18, Style::textPrimary(), QFont::DemiBold));
  headline_->setObjectName("headline");
  auto* appLine = Style::label(QString::fromStdString(MeetingAction::displayName(action_.app)), 11,
                               Style::textSecondary());
  appLine->setObjectName("appLine");
  texts->addWidget(headline_);
  texts->addWidget(appLine);
  line->addLayout(texts, 1);
  return row;
}

QWidget* MeetingActionScreen::outcomeRow() {
  outcomeRow_ = new QWidget;
  outcomeRow_->setObjectName("outcomeRow");
  auto* line = new QHBoxLayout(outcomeRow_);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(6);
  // This symbol and colour hold only until refresh() shows an outcome and sets its own.
  outcomeSymbol_ = new MeetingSymbolView("exclamationmark.circle.fill", 11, Style::amber(), 14);
  outcomeSymbol_->setObjectName("outcomeSymbol");
  line->addWidget(outcomeSymbol_, 0, Qt::AlignTop);
  outcomeMessage_ = wrapping(Style::label("", 11, Style::textSecondary()));
  outcomeMessage_->setObjectName("outcomeMessage");
  line->addWidget(outcomeMessage_, 1, Qt::AlignTop);
  auto* settings = new QPushButton("Open Settings", outcomeRow_);
  settings->setObjectName("openSettings");
  settings->setFlat(true);
  settings->setFont(Style::font(11, QFont::Medium));
  settings->setCursor(Qt::PointingHandCursor);
  settings->setStyleSheet(
      QString("QPushButton { color: %1; border: none; padding: 0; }").arg(Style::accent().name()));
  QObject::connect(settings, &QPushButton::clicked, this, [this] {
    if (onOpenSettings_)
      onOpenSettings_();
  });
  openSettings_ = settings;
  line->addWidget(settings, 0, Qt::AlignTop);
  return outcomeRow_;
}

std::optional<MeetingActionRunner::Outcome> MeetingActionScreen::outcome() const {
  return runner_.outcome(action_.id());
}

// Compares ids, so another action's run does not mark this screen as running.
bool MeetingActionScreen::isRunning() const {
  return runner_.running() == action_.id();
}

bool MeetingActionScreen::isDone() const {
  // No outcome yet and an outcome of another kind both count as not done, which leaves the button
  // usable for another try.
  const auto found = outcome();
  return found && found->kind == OutcomeKind::done;
}

QString MeetingActionScreen::headline() const {
  return headline_->text();
}

void MeetingActionScreen::refresh() {
  const Draft draft = draft_.get();
  // An emptied subject falls back to the action's own title: with the title "Send notes" and the
  // subject "", the headline reads "Send notes".
  headline_->setText(QString::fromStdString(draft.subject.empty() ? action_.title : draft.subject));
  const auto found = outcome();
  // Without an outcome the row is only hidden; its old contents stay until the next outcome
  // overwrites them.
  outcomeRow_->setVisible(found.has_value());
  if (found) {
    const bool done = found->kind == OutcomeKind::done;
    outcomeSymbol_->setSymbol(done ? "checkmark.circle.fill" : "exclamationmark.circle.fill",
                              done ? Style::accent() : Style::amber());
    outcomeMessage_->setText(QString::fromStdString(found->message));
    // The settings button is offered for the two connection outcomes only, and stays hidden
    // without a handler, as a click would then do nothing.
    const bool connection =
        found->kind == OutcomeKind::needsReconnect || found->kind == OutcomeKind::needsConnection;
    openSettings_->setVisible(connection && bool(onOpenSettings_));
  }
  // The cast holds because the constructor stores a PrimaryButton in primary_.
  auto* button = static_cast<PrimaryButton*>(primary_);
  button->running = isRunning();
  button->done = isDone();
  const QString title = QString::fromStdString(MeetingAction::actionTitle(action_.app));
  // The action's title stays while it runs; only done replaces it, and the accessible name follows
  // the text.
  button->setText(button->done ? "Done" : title);
  button->setAccessibleName(button->text());
  button->setToolTip(button->done ? "Already done" : title);
  button->setEnabled(!button->running && !button->done);
  button->update();
}

void MeetingActionScreen::keyPressEvent(QKeyEvent* event) {
  // Escape is taken only if a handler is set; otherwise it goes to the scroll area like other
  // keys.
  if (event->key() == Qt::Key_Escape && onEscape) {
    onEscape();
    return;
  }
  QScrollArea::keyPressEvent(event);
}

} // namespace orv
