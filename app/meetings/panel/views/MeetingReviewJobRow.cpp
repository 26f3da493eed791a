/*
 * Builds the widgets of a job row once and then maps each job state onto them. The constructor
 * creates every fixed part and ends in fill(), which setJob() calls again when the job differs
 * from the stored one. fill() sets texts, colours and visibility from job_ and rebuilds only the
 * blocker list, and that only when the blockers changed. The read accessors take their answers
 * from the widgets, so they report what fill() last put there.
 */
#include "app/meetings/panel/views/MeetingReviewJobRow.h"

#include "app/meetings/panel/MeetingAgentJobRowContent.h"
#include "app/meetings/panel/views/MeetingPanelStyle.h"
#include "app/meetings/panel/views/MeetingSymbolView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace orv {
namespace {

using S = MeetingAgentJobStatus;
using Style = MeetingPanelStyle;

// The symbol is dereferenced in fill(), so it has to be a string, empty for no symbol, and not
// null.
struct BadgeLook {
  const char* symbol; // empty: none; "spinner": the running spinner
  QColor text, fill, stroke;
};

// The coloured states share one recipe: the status colour for the text, 12% of it for the fill and
// 30% for the stroke. Running has no symbol because fill() shows the separate spinner widget
// instead. Queued and cancelled drop out of the switch to the neutral grey look.
BadgeLook badgeLook(S status) {
  switch (status) {
  case S::running:
    return {"", Style::accent(), Style::withAlpha(Style::accent(), 0.12),
            Style::withAlpha(Style::accent(), 0.3)};
  case S::succeeded:
    return {"checkmark", Style::green(), Style::withAlpha(Style::green(), 0.12),
            Style::withAlpha(Style::green(), 0.3)};
  case S::failed:
    return {"xmark", Style::red(), Style::withAlpha(Style::red(), 0.12),
            Style::withAlpha(Style::red(), 0.3)};
  case S::blocked:
    return {"exclamationmark.triangle.fill", Style::amber(), Style::withAlpha(Style::amber(), 0.12),
            Style::withAlpha(Style::amber(), 0.3)};
  case S::queued:
  case S::cancelled:
    break;
  }
  return {"", Style::textFaint(), Style::textPrimary(0.06), Style::border()};
}

// A capsule with a fill and a 0.5 pt stroke behind its children.
class Capsule : public QWidget {
public:
  using QWidget::QWidget;
  // Plain fields that do not repaint by themselves: after changing them on a visible capsule, call
  // update().
  QColor fill, stroke;
  double radius = -1; // -1: a capsule

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset is half the pen width, so the whole stroke falls inside the widget and is not
    // clipped at its edge.
    const QRectF r = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    // Half the height gives fully round ends: a capsule 24 high is drawn 23.5 high with a radius
    // of 11.75.
    const double rr = radius < 0 ? r.height() / 2 : radius;
    p.setPen(stroke.alpha() ? QPen(stroke, 0.5) : Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(r, rr, rr);
  }
};

// The running badge's small indeterminate spinner: eight spokes whose brightness turns once a
// second, on the injected clock, only while it shows.
class Spinner : public QWidget {
public:
  // Keeps a reference to the clock, which must outlive this widget. The 83 ms timer only asks for
  // repaints; the angle comes from the clock, so late ticks do not slow the turn.
  Spinner(Clock& clock, QColor color) : clock_(clock), color_(color) {
    setFixedSize(11, 11);
    frames_.setInterval(83);
    connect(&frames_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The fraction of the current second picks one of eight steps: at 0.5 s, lead is 4.
    const int lead = int(std::fmod(toSeconds(clock_.now().time_since_epoch()), 1.0) * 8);
    p.translate(QRectF(rect()).center());
    for (int i = 0; i < 8; ++i) {
      QColor c = color_;
      // The extra + 8 and second % 8 keep the remainder non-negative when i is below lead. With
      // lead 4, spoke 3 gives 7 and full opacity, spoke 2 gives 6 and about 0.89, and spoke 4
      // gives 0 and 0.25, so the tail fades behind the brightest spoke.
      c.setAlphaF(float(0.25 + 0.75 * (((i - lead) % 8 + 8) % 8) / 7.0));
      p.setPen(QPen(c, 1.4, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(0, -2.5), QPointF(0, -5));
      p.rotate(45);
    }
  }
  // The timer runs only between show and hide, so rows without a running job cause no periodic
  // repaints.
  void showEvent(QShowEvent*) override { frames_.start(); }
  void hideEvent(QHideEvent*) override { frames_.stop(); }

private:
  Clock& clock_;
  QColor color_;
  QTimer frames_;
};

// The Ignored policy makes the label take whatever width the row has and wrap there, instead of
// asking for the width of its unbroken text.
QLabel* wrapping(QLabel* label) {
  label->setWordWrap(true);
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  label->setMinimumWidth(0);
  return label;
}

} // namespace

MeetingReviewJobRow::MeetingReviewJobRow(const MeetingAgentJob& job, std::function<void()> onCancel,
                                         Clock& clock, QWidget* parent)
    : MeetingPanelCard(clock, true, parent), onCancel_(std::move(onCancel)) {
  auto* column = new QVBoxLayout(this);
  column->setSpacing(8);

  auto* header = new QHBoxLayout;
  header->setSpacing(8);
  name_ = Style::label("", 13, Style::textPrimary(), QFont::DemiBold);
  // A long repository name gives way here, so the badge and Cancel keep their places at the right.
  name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  header->addWidget(name_, 1);
  auto* badge = new Capsule;
  badge_ = badge;
  auto* badgeRow = new QHBoxLayout(badge_);
  badgeRow->setContentsMargins(8, 4, 8, 4);
  badgeRow->setSpacing(4);
  badgeSymbol_ = new MeetingSymbolView("", 10, Style::textFaint(), 11);
  badgeText_ = Style::label("", 11, Style::textFaint(), QFont::Medium);
  badgeRow->addWidget(badgeSymbol_);
  spinner_ = new Spinner(clock, Style::accent());
  badgeRow->addWidget(spinner_);
  badgeRow->addWidget(badgeText_);
  header->addWidget(badge_);
  cancel_ = new QPushButton("Cancel");
  cancel_->setFlat(true);
  cancel_->setCursor(Qt::PointingHandCursor);
  cancel_->setFont(Style::font(12, QFont::Medium));
  cancel_->setStyleSheet(QString("QPushButton { border: none; background: transparent; color: %1;"
                                 " padding: 0px; }")
                             .arg(Style::red().name(QColor::HexArgb)));
  // An empty callback is accepted; the click then does nothing. The row does not change its own
  // state on a click but waits for the next setJob().
  connect(cancel_, &QPushButton::clicked, this, [this] {
    if (onCancel_)
      onCancel_();
  });
  header->addWidget(cancel_);
  column->addLayout(header);

  branchRow_ = new QWidget;
  auto* branchLayout = new QHBoxLayout(branchRow_);
  branchLayout->setContentsMargins(0, 0, 0, 0);
  branchLayout->setSpacing(4);
  // The branch symbol is drawn as the right arrow of a fork: the glyph set has no branch.
  branchLayout->addWidget(new MeetingSymbolView("arrow.right", 10, Style::textFaint(), 12));
  branch_ = Style::label("", 11, Style::textSecondary());
  branch_->setFont(Style::font(11, QFont::Normal, true));
  // A long branch name is cut at the row's edge rather than widening the row past the panel.
  branch_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  branch_->setMinimumWidth(0);
  branchLayout->addWidget(branch_, 1);
  column->addWidget(branchRow_);

  progress_ = wrapping(Style::label("", 12, Style::textSecondary()));
  column->addWidget(progress_);

  auto* result = new Capsule;
  result->fill = Style::surface();
  result->stroke = Style::border();
  result->radius = 6;
  result_ = result;
  auto* resultRow = new QHBoxLayout(result_);
  resultRow->setContentsMargins(8, 8, 8, 8);
  resultRow->setSpacing(6);
  auto* check = new MeetingSymbolView("checkmark.circle.fill", 11, Style::green(), 13);
  resultRow->addWidget(check, 0, Qt::AlignTop);
  resultText_ = wrapping(Style::label("", 12, Style::textPrimary()));
  resultRow->addWidget(resultText_, 1);
  column->addWidget(result_);

  blockers_ = new QWidget;
  blockerLayout_ = new QVBoxLayout(blockers_);
  blockerLayout_->setContentsMargins(0, 0, 0, 0);
  blockerLayout_->setSpacing(4);
  column->addWidget(blockers_);

  // Stored directly rather than through setJob(), which would return without filling if the job
  // equalled a default one. fill() touches every widget above, so this has to come last.
  job_ = job;
  fill();
}

void MeetingReviewJobRow::setJob(const MeetingAgentJob& job) {
  // An equal job costs nothing: no relayout and no repaint.
  if (job == job_)
    return;
  job_ = job;
  fill();
}

void MeetingReviewJobRow::fill() {
  using Content = MeetingAgentJobRowContent;
  name_->setText(QString::fromStdString(Content::repoName(job_)));
  name_->setToolTip(QString::fromStdString(job_.repoPath));

  const BadgeLook look = badgeLook(job_.status);
  // badge_ is held as a plain QWidget because Capsule is local to this source file. The cast holds
  // as long as the constructor creates it as a Capsule.
  auto* badge = static_cast<Capsule*>(badge_);
  badge->fill = look.fill;
  badge->stroke = look.stroke;
  badge->update();
  badgeSymbol_->setSymbol(look.symbol, look.text);
  // Hiding the empty symbol also takes its slot and spacing out of the badge layout.
  badgeSymbol_->setVisible(*look.symbol != '\0');
  spinner_->setVisible(job_.status == S::running);
  badgeText_->setText(QString::fromStdString(Content::statusText(job_.status)));
  Style::setTextColor(badgeText_, look.text);
  cancel_->setVisible(Content::canCancel(job_.status));

  // The optional parts below are hidden when they do not apply, and a missing value becomes an
  // empty text, so nothing from an earlier state of the job stays behind.
  branchRow_->setVisible(Content::showsBranch(job_));
  branch_->setText(QString::fromStdString(job_.branch.value_or("")));
  const auto line = Content::progressLine(job_);
  progress_->setVisible(line.has_value());
  progress_->setText(QString::fromStdString(line.value_or("")));
  result_->setVisible(Content::showsResult(job_));
  resultText_->setText(QString::fromStdString(job_.resultSummary.value_or("")));

  // shownBlockers_ records what the layout holds now. It starts empty like the layout, so a job
  // without blockers builds nothing.
  if (job_.blockers != shownBlockers_) {
    Style::clearLayout(blockerLayout_);
    for (const auto& text : job_.blockers) {
      auto* row = new QHBoxLayout;
      row->setSpacing(4);
      auto* mark = new MeetingSymbolView("exclamationmark.triangle.fill", 10, Style::amber(), 12);
      mark->setContentsMargins(0, 2, 0, 0);
      row->addWidget(mark, 0, Qt::AlignTop);
      auto* label = wrapping(Style::label(QString::fromStdString(text), 12, Style::amber()));
      // blockerTexts() finds the labels by this name, so the two strings must match.
      label->setObjectName("blocker");
      row->addWidget(label, 1);
      blockerLayout_->addLayout(row);
    }
    shownBlockers_ = job_.blockers;
  }
  blockers_->setVisible(!job_.blockers.empty());
  // Reads back the two labels, so it has to follow their updates above.
  setAccessibleName(name_->text() + ", " + badgeText_->text());
}

QString MeetingReviewJobRow::repoName() const {
  return name_->text();
}
QString MeetingReviewJobRow::statusText() const {
  return badgeText_->text();
}
// isHidden() looks at the widget's own flag, not at whether it is on screen, so this accessor and
// those below also answer correctly before the row is first shown.
bool MeetingReviewJobRow::showsCancel() const {
  return !cancel_->isHidden();
}
QString MeetingReviewJobRow::branchText() const {
  return branchRow_->isHidden() ? QString() : branch_->text();
}
QString MeetingReviewJobRow::progressText() const {
  return progress_->isHidden() ? QString() : progress_->text();
}
QString MeetingReviewJobRow::resultText() const {
  return result_->isHidden() ? QString() : resultText_->text();
}
// The search works because adding each line's layout to blockerLayout_ makes its label a child of
// blockers_.
QStringList MeetingReviewJobRow::blockerTexts() const {
  QStringList texts;
  for (auto* label : blockers_->findChildren<QLabel*>("blocker"))
    texts << label->text();
  return texts;
}

} // namespace orv
