/*
 * Lays out a question's text beside its Yes / No control, with an amber note below that appears
 * only for external effects. The constructor builds the widgets empty and fills them through
 * setQuestion(), the same path later updates take. The answer callbacks are handed on to the
 * control and not kept here; the row itself tracks only hover, for its background.
 */
#include "app/meetings/panel/views/MeetingReviewQuestionRow.h"

#include "app/meetings/panel/views/MeetingPanelStyle.h"
#include "app/meetings/panel/views/MeetingReviewSegmentControl.h"
#include "app/meetings/panel/views/MeetingSymbolView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace orv {

using Style = MeetingPanelStyle;

MeetingReviewQuestionRow::MeetingReviewQuestionRow(const MeetingReviewQuestion& question,
                                                   std::function<void()> onSelectYes,
                                                   std::function<void()> onSelectNo,
                                                   QWidget* parent)
    : QWidget(parent) {
  setAttribute(Qt::WA_Hover);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 6, 8, 6);
  column->setSpacing(4);
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  text_ = Style::label("", 13, Style::textPrimary());
  text_->setWordWrap(true);
  // The text yields width and wraps, so the control beside it keeps its full size.
  text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  row->addWidget(text_, 1);
  // Comes on top of the row's own spacing, to hold the text further from the control.
  row->addSpacing(8);
  control_ =
      new MeetingReviewSegmentControl(question, std::move(onSelectYes), std::move(onSelectNo));
  row->addWidget(control_, 0, Qt::AlignVCenter);
  column->addLayout(row);

  note_ = new QWidget;
  auto* note = new QHBoxLayout(note_);
  note->setContentsMargins(0, 0, 0, 0);
  note->setSpacing(4);
  // The glyph set has no padlock; the filled warning mark stands in for it.
  note->addWidget(new MeetingSymbolView("exclamationmark.circle.fill", 10, Style::amber(), 12));
  auto* noteText =
      Style::label("You'll do this one. Claude never sends or publishes.", 11, Style::amber());
  noteText->setWordWrap(true);
  noteText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  note->addWidget(noteText, 1);
  column->addWidget(note_);
  // Needs text_, note_ and control_, so it runs after all three exist.
  setQuestion(question);
}

// Passes the whole question on to the control, so the note and the disabled Yes follow the same
// isExternalEffect flag and change together.
void MeetingReviewQuestionRow::setQuestion(const MeetingReviewQuestion& question) {
  text_->setText(QString::fromStdString(question.text));
  note_->setVisible(question.isExternalEffect);
  control_->setQuestion(question);
}

// Asks for the note's own flag, so the answer holds even while the row is not on screen.
bool MeetingReviewQuestionRow::showsExternalNote() const {
  return !note_->isHidden();
}

void MeetingReviewQuestionRow::paintEvent(QPaintEvent*) {
  if (!hovered_)
    return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(Style::textPrimary(0.04));
  p.drawRoundedRect(QRectF(rect()), 6, 6);
}

// Moving on to a pill does not count as leaving the row, since the pills are its descendants, so
// the fill stays.
void MeetingReviewQuestionRow::enterEvent(QEnterEvent*) {
  hovered_ = true;
  update();
}

void MeetingReviewQuestionRow::leaveEvent(QEvent*) {
  hovered_ = false;
  update();
}

} // namespace orv
