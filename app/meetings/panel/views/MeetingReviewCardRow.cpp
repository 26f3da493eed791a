/*
 * Shows one review card and passes the user's choices on to the model. The constructor builds the
 * empty widgets, and fill() puts the card's data into them, both at first and after each
 * setCard(), rebuilding the evidence rows, the question rows and the repository menu. A click does
 * not alter the row itself: it calls the model with the card's ID, and the row changes when
 * setCard() brings a new card.
 */
#include "app/meetings/panel/views/MeetingReviewCardRow.h"

#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/panel/MeetingReviewCardText.h"
#include "app/meetings/panel/views/MeetingPanelStyle.h"
#include "app/meetings/panel/views/MeetingRepoMenuButton.h"
#include "app/meetings/panel/views/MeetingReviewEvidenceRow.h"
#include "app/meetings/panel/views/MeetingReviewQuestionRow.h"
#include "app/meetings/panel/views/MeetingSymbolView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace orv {
namespace {

using Style = MeetingPanelStyle;
using Text = MeetingReviewCardText;

// A candidate's two-line menu item: the name (with its check mark) over the path. While it is
// the menu's current row, whether the pointer or the arrow keys made it so, it is highlighted as
// the menu highlights its plain items; the pointer makes it current as it enters.
class CandidateItem : public QWidget {
public:
  CandidateItem(const QString& name, const QString& path, QWidgetAction* action)
      : action_(action), name_(Style::label(name, 13, Style::textPrimary())),
        path_(Style::label(path, 11, Style::textFaint())) {
    setAttribute(Qt::WA_Hover);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 4, 12, 4);
    column->setSpacing(1);
    column->addWidget(name_);
    column->addWidget(path_);
  }

protected:
  void enterEvent(QEnterEvent* event) override {
    // Making the action current lets the pointer and the arrow keys share one highlight, so two
    // rows are not lit at once.
    if (QMenu* m = menu())
      m->setActiveAction(action_);
    QWidget::enterEvent(event);
  }
  // The widget takes the mouse events in place of the menu, so it has to trigger its action
  // itself. This does not close the menu; the handler in fillMenu() does.
  void mouseReleaseEvent(QMouseEvent*) override { action_->trigger(); }
  void paintEvent(QPaintEvent*) override {
    QMenu* m = menu();
    const bool current = m ? m->activeAction() == action_ : underMouse();
    // The application's highlight, as the menu's plain rows take it.
    const QPalette app = QApplication::palette();
    // The labels are recoloured only when the row gains or loses the highlight, so ordinary
    // repaints leave them alone.
    if (current != current_) {
      current_ = current;
      const QColor on = app.color(QPalette::HighlightedText);
      Style::setTextColor(name_, current ? on : Style::textPrimary());
      Style::setTextColor(path_, current ? on : Style::textFaint());
    }
    // Child widgets are painted after their parent, so the fill lies beneath the two labels.
    if (current)
      QPainter(this).fillRect(rect(), app.color(QPalette::Highlight));
  }

private:
  QMenu* menu() const { return qobject_cast<QMenu*>(parentWidget()); }
  QWidgetAction* action_;
  QLabel* name_;
  QLabel* path_;
  bool current_ = false;
};

} // namespace

// The model must not be null, since fill() dereferences it without a check.
MeetingReviewCardRow::MeetingReviewCardRow(const MeetingReviewCard& card,
                                           std::shared_ptr<MeetingLiveModel> model, Clock& clock,
                                           QWidget* parent)
    : MeetingPanelCard(clock, false, parent), card_(card), model_(std::move(model)) {
  auto* column = new QVBoxLayout(this);
  column->setSpacing(12);

  auto* header = new QHBoxLayout;
  header->setSpacing(8);
  project_ = Style::label("", 12, Style::textTertiary(), QFont::DemiBold);
  auto f = project_->font();
  f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
  project_->setFont(f);
  header->addWidget(project_);
  dot_ = Style::label("·", 13, Style::textTertiary());
  header->addWidget(dot_);
  topic_ = Style::label("", 12, Style::textSecondary());
  // An ignored width hint keeps a long topic from widening the card; the label takes whatever
  // space the stretch gives it. The task label below does the same and wraps.
  topic_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  header->addWidget(topic_, 1);
  header->addStretch();
  column->addLayout(header);

  task_ = Style::label("", 13, Style::textPrimary());
  task_->setWordWrap(true);
  task_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  column->addWidget(task_);

  menuButton_ = new MeetingRepoMenuButton;
  menuButton_->setCursor(Qt::PointingHandCursor);
  menuButton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  menuButton_->setToolTip("Repository for this task");
  auto* label = new QHBoxLayout(menuButton_);
  label->setContentsMargins(8, 6, 8, 6);
  label->setSpacing(6);
  label->addWidget(new MeetingSymbolView("folder.fill", 11, Style::textSecondary(), 13));
  menuTitle_ = Style::label("", 12, Style::textSecondary(), QFont::Medium);
  menuTitle_->setForegroundRole(QPalette::WindowText); // not the button's text role
  label->addWidget(menuTitle_, 1);
  label->addWidget(new MeetingSymbolView("chevron.down", 10, Style::textFaint(), 12));
  // QToolButton takes its size hint from its own text and icon, not from a layout placed inside
  // it, so the height is set by hand: the title's height plus the 6 px margins above and below. A
  // 16 px title gives 28.
  menuButton_->setMinimumHeight(menuTitle_->sizeHint().height() + 12);
  menu_ = new QMenu(menuButton_);
  menuButton_->setRepoMenu(menu_);
  column->addWidget(menuButton_);

  evidence_ = new QWidget;
  evidenceLayout_ = new QVBoxLayout(evidence_);
  evidenceLayout_->setContentsMargins(0, 0, 0, 0);
  evidenceLayout_->setSpacing(4);
  column->addWidget(evidence_);
  questions_ = new QWidget;
  questionLayout_ = new QVBoxLayout(questions_);
  questionLayout_->setContentsMargins(0, 0, 0, 0);
  questionLayout_->setSpacing(4);
  column->addWidget(questions_);
  fill();
}

void MeetingReviewCardRow::setCard(const MeetingReviewCard& card) {
  card_ = card;
  fill();
}

// Can be run repeatedly: texts are overwritten and the lists are emptied before they are filled.
// The title must be set before the accessible name, which is read from it.
void MeetingReviewCardRow::fill() {
  const MeetingLiveModel& model = *model_;
  project_->setText(QString::fromStdString(Text::projectLabel(card_, model)).toUpper());
  const auto topic = Text::topicTitle(card_, model);
  dot_->setVisible(topic.has_value());
  topic_->setVisible(topic.has_value());
  topic_->setText(QString::fromStdString(topic.value_or("")));
  task_->setText(QString::fromStdString(card_.task));
  menuTitle_->setText(QString::fromStdString(Text::repoMenuTitle(card_)));
  Style::setTextColor(menuTitle_,
                      Text::hasChosenRepo(card_) ? Style::textPrimary() : Style::textSecondary());
  menuButton_->setAccessibleName("Repository: " + menuTitle_->text());
  fillMenu();

  Style::clearLayout(evidenceLayout_);
  const std::string cardID = card_.id;
  // The handlers hold the model weakly, so they do not prolong its life and do nothing once it is
  // gone. While a call runs, lock() keeps the model alive, even if the call leads to this row
  // being refilled. IDs are captured by copy because the rows and card_ may be replaced.
  std::weak_ptr<MeetingLiveModel> weak = model_;
  for (const auto& id : card_.evidenceSegmentIDs) {
    const auto segment = model.segment(id);
    if (!segment)
      continue; // an unknown line leaves no gap
    auto* row = new MeetingReviewEvidenceRow(*segment, model.speaker(segment->speakerID));
    connect(row, &QAbstractButton::clicked, row, [weak, id = segment->id] {
      if (auto m = weak.lock())
        m->onRevealSegment(id);
    });
    evidenceLayout_->addWidget(row);
  }
  // Counts the rows made, not the IDs given: a card with two IDs that are both unknown to the
  // model hides the block, and its spacing goes with it.
  evidence_->setVisible(evidenceLayout_->count() > 0);

  Style::clearLayout(questionLayout_);
  for (const auto& q : card_.questions) {
    // Returns a callback for one answer, so each question gets two: with the same card and
    // question ID, one reports yes and the other no.
    auto answer = [weak, cardID, qid = q.id](MeetingAnswer a) {
      return [weak, cardID, qid, a] {
        if (auto m = weak.lock())
          m->onAnswer(cardID, qid, a);
      };
    };
    questionLayout_->addWidget(
        new MeetingReviewQuestionRow(q, answer(MeetingAnswer::yes), answer(MeetingAnswer::no)));
  }
  questions_->setVisible(!card_.questions.empty());
}

void MeetingReviewCardRow::fillMenu() {
  // Deletes the actions the menu owns, and their connections with them, so refilling does not
  // leave the previous card's choices behind.
  menu_->clear();
  std::weak_ptr<MeetingLiveModel> weak = model_;
  const std::string cardID = card_.id;
  for (const auto& candidate : card_.repoCandidates) {
    auto* action = new QWidgetAction(menu_);
    // The item widget does the drawing, but the action still carries the title and the path, so
    // the entry can be identified without looking into the widget.
    action->setText(QString::fromStdString(Text::candidateTitle(card_, candidate)));
    action->setData(QString::fromStdString(candidate.path));
    action->setDefaultWidget(
        new CandidateItem(action->text(), QString::fromStdString(candidate.path), action));
    // The menu is closed before the model is told, since the choice may bring a new card and with
    // it a rebuilt menu.
    connect(action, &QAction::triggered, menu_, [this, weak, cardID, path = candidate.path] {
      menu_->close();
      if (auto m = weak.lock())
        m->onChooseRepo(cardID, path);
    });
    menu_->addAction(action);
  }
  menu_->addSeparator();
  auto* skip = menu_->addAction(QString::fromStdString(Text::skipTitle(card_)));
  // Skipping is reported as an empty path. This is a plain action, so the menu closes by itself
  // when it is picked.
  connect(skip, &QAction::triggered, menu_, [weak, cardID] {
    if (auto m = weak.lock())
      m->onChooseRepo(cardID, "");
  });
}

QString MeetingReviewCardRow::headerText() const {
  return project_->text();
}
QString MeetingReviewCardRow::topicText() const {
  // fill() hides the label when the card has no topic, and that is reported as an empty string.
  return topic_->isHidden() ? QString() : topic_->text();
}
QString MeetingReviewCardRow::repoMenuTitle() const {
  return menuTitle_->text();
}
QColor MeetingReviewCardRow::repoMenuTitleColor() const {
  // The constructor gave the label WindowText as its foreground role, so this is the role to read.
  return menuTitle_->palette().color(QPalette::WindowText);
}

std::vector<MeetingReviewEvidenceRow*> MeetingReviewCardRow::evidenceRows() const {
  std::vector<MeetingReviewEvidenceRow*> rows;
  // Rows come in the order of the card's segment IDs, without the unknown ones, so an index here
  // may differ from the index in evidenceSegmentIDs.
  for (int i = 0; i < evidenceLayout_->count(); ++i)
    if (auto* r = dynamic_cast<MeetingReviewEvidenceRow*>(evidenceLayout_->itemAt(i)->widget()))
      rows.push_back(r);
  return rows;
}

std::vector<MeetingReviewQuestionRow*> MeetingReviewCardRow::questionRows() const {
  std::vector<MeetingReviewQuestionRow*> rows;
  for (int i = 0; i < questionLayout_->count(); ++i)
    rows.push_back(static_cast<MeetingReviewQuestionRow*>(questionLayout_->itemAt(i)->widget()));
  return rows;
}

} // namespace orv
