/*
 * Shows a question's answer as two pills and reports presses through two callbacks. A press does
 * not change the stored question: the look moves only when setQuestion() brings a new answer,
 * which restyle() turns into style sheets, the enabled state and tooltips.
 */
#include "app/meetings/panel/views/MeetingReviewSegmentControl.h"

#include "app/meetings/panel/views/MeetingPanelStyle.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace orv {
namespace {

using Style = MeetingPanelStyle;

// The defaults give a pill with regular weight and neither fill nor stroke colour; restyle() sets
// the fields for each answer.
struct PillLook {
  QColor text;
  bool semibold = false;
  QColor fill = Qt::transparent;
  QColor stroke = Qt::transparent;
};

// The radius of 13 is half the fixed pill height of 26 set in pill(), which makes the ends round.
// Change the two together.
QString sheet(const PillLook& look, double opacity) {
  auto rgba = [&](QColor c) { return Style::withAlpha(c, opacity).name(QColor::HexArgb); };
  return QString("QPushButton { color: %1; background: %2; border: 0.5px solid %3;"
                 " border-radius: 13px; font-weight: %4; padding: 0px; }")
      .arg(rgba(look.text), rgba(look.fill), rgba(look.stroke))
      .arg(look.semibold ? 600 : 400);
}

QPushButton* pill(const QString& text) {
  auto* b = new QPushButton(text);
  b->setFixedSize(44, 26);
  b->setFont(Style::font(12));
  b->setCursor(Qt::PointingHandCursor);
  // Clicking a pill leaves the keyboard focus where it was.
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

} // namespace

MeetingReviewSegmentControl::MeetingReviewSegmentControl(const MeetingReviewQuestion& question,
                                                         std::function<void()> onSelectYes,
                                                         std::function<void()> onSelectNo,
                                                         QWidget* parent)
    : QWidget(parent), question_(question), onSelectYes_(std::move(onSelectYes)),
      onSelectNo_(std::move(onSelectNo)), yes_(pill("Yes")), no_(pill("No")) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  row->addWidget(yes_);
  row->addWidget(no_);
  connect(yes_, &QPushButton::clicked, this, [this] {
    // Refused for external effects even if a click gets through.
    if (!question_.isExternalEffect && onSelectYes_)
      onSelectYes_();
  });
  connect(no_, &QPushButton::clicked, this, [this] {
    if (onSelectNo_)
      onSelectNo_();
  });
  // Styles the pills from question_, which the initialiser list has already set along with both
  // buttons.
  restyle();
}

void MeetingReviewSegmentControl::setQuestion(const MeetingReviewQuestion& question) {
  question_ = question;
  restyle();
}

void MeetingReviewSegmentControl::restyle() {
  PillLook yes, no;
  switch (question_.answer) {
  case MeetingAnswer::unanswered:
    // Without an answer neither pill stands out: both get the same outlined look.
    yes = {Style::textPrimary(), false, Qt::transparent, Style::borderStrong()};
    no = yes;
    break;
  case MeetingAnswer::yes:
    // The chosen pill is filled and semibold while the other fades. For a yes, that is black text
    // on the accent colour beside a faint, outlined No.
    yes = {Qt::black, true, Style::accent(), Qt::transparent};
    no = {Style::textFaint(), false, Qt::transparent, Style::border()};
    break;
  case MeetingAnswer::no:
    yes = {Style::textFaint(), false, Qt::transparent, Style::border()};
    no = {Style::textPrimary(), true, Style::textPrimary(0.12), Qt::transparent};
    break;
  }
  // The external-effect flag acts apart from the answer: such a question keeps the colours chosen
  // above, but its Yes is disabled and styled with 0.35 instead of 1.
  yes_->setEnabled(!question_.isExternalEffect);
  yes_->setStyleSheet(sheet(yes, question_.isExternalEffect ? 0.35 : 1));
  no_->setStyleSheet(sheet(no, 1));
  yes_->setAccessibleName("Yes");
  no_->setAccessibleName("No");
  yes_->setToolTip(question_.isExternalEffect ? "Claude never sends or publishes" : "Yes");
}

} // namespace orv
