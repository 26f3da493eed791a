/*
 * Shows a topic as a clickable header and, when expanded, an excerpt with a link into the
 * transcript. show() compares what it would display with what it displayed last and rebuilds the
 * whole column only on a difference. Header clicks go to onToggleExpand through the event loop,
 * while excerpt and jump clicks call the model directly. The card does not flip its own expanded
 * state: the owner passes it in with the next show(). The click helpers at the end find rows by
 * the tags that show() puts on them.
 */
#include "app/meetings/panel/views/MeetingTopicCardView.h"

#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/panel/MeetingTopicsSectionModel.h"
#include "app/meetings/panel/views/MeetingPanelStyle.h"
#include "app/meetings/panel/views/MeetingPulsingDot.h"
#include "app/meetings/panel/views/MeetingSymbolView.h"
#include "app/meetings/panel/views/MeetingTopicsFlowLayout.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {
namespace {

// A clickable area: the card header, an excerpt line, the jump button. Rows draw the faint
// rounded hover highlight behind them.
class TopicsClickArea : public QWidget {
public:
  TopicsClickArea(bool hoverHighlight, std::function<void()> action, QWidget* parent = nullptr)
      : QWidget(parent), highlight_(hoverHighlight), action_(std::move(action)) {
    // Makes Qt send the hover events on which event() repaints the highlight.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
  }
  void click() {
    if (action_)
      action_();
  }

protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    // The release must still be inside the area, so dragging off before letting go cancels the
    // click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
      click();
  }
  bool event(QEvent* e) override {
    if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave)
      update();
    return QWidget::event(e);
  }
  void paintEvent(QPaintEvent*) override {
    if (!highlight_ || !underMouse())
      return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 6, 6);
    p.fillPath(path, MeetingPanelStyle::textPrimary(0.04));
  }

private:
  bool highlight_;
  std::function<void()> action_;
};

// Walks the widget tree depth first, so texts come in the order of the child lists rather than by
// screen position. A hidden label is left out, but its children are still visited.
void collectTopicTexts(const QObject* parent, QStringList& out) {
  for (const auto* child : parent->children()) {
    if (const auto* label = qobject_cast<const QLabel*>(child); label && !label->isHidden())
      out << label->text();
    collectTopicTexts(child, out);
  }
}

} // namespace

MeetingTopicCardView::MeetingTopicCardView(MeetingLiveModel& model, Clock& clock, QWidget* parent)
    : MeetingPanelCard(clock, false, parent), model_(model) {
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(12, 12, 12, 12);
  column_->setSpacing(8);
}

void MeetingTopicCardView::show(const MeetingTopic& topic, bool isLiveActive, bool isExpanded) {
  // Rebuilt only when something it shows changed, so the live dot keeps pulsing and rows keep
  // their hover across model updates.
  std::string shown = MeetingTopicsSectionModel::actionCountText(model_, topic);
  // The action count and the excerpt come from the model, so comparing the topic alone would miss
  // their changes. A draft line adds "\nAna#ff0000-Hello" and turns into "\nAna#ff0000FHello" once
  // final, which forces a rebuild because final text has another colour.
  if (isExpanded)
    for (const auto& line : MeetingTopicsSectionModel::excerpt(model_, topic))
      shown += "\n" + line.speakerName + line.speakerColor.name().toStdString() +
               (line.segment.isFinal ? "F" : "-") + line.segment.text;
  // The count() test covers the first call: a default topic could equal the stored one while the
  // column is still empty.
  if (topic == topic_ && isLiveActive == live_ && isExpanded == expanded_ && shown == shown_ &&
      column_->count())
    return;
  shown_ = std::move(shown);
  topic_ = topic;
  live_ = isLiveActive;
  expanded_ = isExpanded;
  // The old rows must go first, or the new ones would be added below them.
  MeetingPanelStyle::clearLayout(column_);
  setBorder(isLiveActive ? Border{MeetingPanelStyle::accent(), 1.5, false}
                         : Border{MeetingPanelStyle::border(), 0.5, false});

  // Expanding rebuilds this card, header included, so it runs after the click has returned.
  auto* header = new TopicsClickArea(false, [this] {
    // With the card as the context object, Qt drops the queued call if the card is deleted before
    // it runs.
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (onToggleExpand)
            onToggleExpand();
        },
        Qt::QueuedConnection);
  });
  header->setToolTip(isExpanded ? "Collapse topic" : "Expand topic");
  auto* headerColumn = new QVBoxLayout(header);
  headerColumn->setContentsMargins(0, 0, 0, 0);
  headerColumn->setSpacing(8);

  auto* title = new QHBoxLayout;
  title->setSpacing(8);
  title->addWidget(new MeetingSymbolView("folder.fill", 14, MeetingPanelStyle::accent(), 16), 0,
                   Qt::AlignTop);
  if (isLiveActive) {
    auto* dot = new MeetingPulsingDot(clock(), header);
    title->addWidget(dot, 0, Qt::AlignTop);
  }
  auto* name = MeetingPanelStyle::label(QString::fromStdString(topic.title), 13,
                                        MeetingPanelStyle::textPrimary(), QFont::DemiBold);
  name->setWordWrap(true);
  // Caps the title at two lines plus 2 px: a line spacing of 16 gives 34. Longer titles are cut
  // off there.
  name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
  title->addWidget(name, 1, Qt::AlignTop);
  title->addSpacing(8);
  if (const auto time = MeetingTopicsSectionModel::lastPickedUpText(topic); !time.empty()) {
    auto* t =
        MeetingPanelStyle::label(QString::fromStdString(time), 11, MeetingPanelStyle::textFaint());
    t->setFont(MeetingPanelStyle::font(11, QFont::Normal, true));
    title->addWidget(t, 0, Qt::AlignTop);
  }
  title->addWidget(new MeetingSymbolView(isExpanded ? "chevron.down" : "chevron.right", 10,
                                         MeetingPanelStyle::textTertiary(), 14),
                   0, Qt::AlignTop);
  headerColumn->addLayout(title);

  if (const auto chips = MeetingTopicsSectionModel::returnChips(topic); !chips.empty()) {
    auto* row = new QWidget;
    auto* flow = new MeetingTopicsFlowLayout(4, row);
    for (std::size_t i = 0; i < chips.size(); ++i) {
      const QString text = QString::fromStdString(chips[i]);
      // The first chip stands out in the accent colour; the rest are faint, with a heavier weight
      // for one that starts with a plus sign.
      if (i == 0)
        flow->addWidget(
            MeetingPanelStyle::chip(text, 10, MeetingPanelStyle::accent(),
                                    MeetingPanelStyle::withAlpha(MeetingPanelStyle::accent(), 0.14),
                                    true, QFont::DemiBold, false, 8));
      else
        flow->addWidget(MeetingPanelStyle::chip(
            text, 11, MeetingPanelStyle::textFaint(), MeetingPanelStyle::textPrimary(0.06), false,
            text.startsWith('+') ? QFont::Medium : QFont::Normal, true));
    }
    headerColumn->addWidget(row);
  }
  // Without summary lines no layout is added, so no empty gap appears in the header.
  if (const auto lines = MeetingTopicsSectionModel::summaryLines(topic); !lines.empty()) {
    auto* summary = new QVBoxLayout;
    summary->setSpacing(4);
    for (const auto& line : lines) {
      auto* l = MeetingPanelStyle::label("•  " + QString::fromStdString(line), 12,
                                         MeetingPanelStyle::textSecondary());
      l->setWordWrap(true);
      l->setMaximumHeight(l->fontMetrics().lineSpacing() * 2 + 2);
      summary->addWidget(l);
    }
    headerColumn->addLayout(summary);
  }
  auto* counts = new QHBoxLayout;
  counts->setSpacing(8);
  for (const auto& text : {MeetingTopicsSectionModel::lineCountText(topic), std::string("•"),
                           MeetingTopicsSectionModel::actionCountText(model_, topic)})
    counts->addWidget(
        MeetingPanelStyle::label(QString::fromStdString(text), 11, MeetingPanelStyle::textFaint()));
  counts->addStretch(1);
  headerColumn->addLayout(counts);
  column_->addWidget(header);

  // A collapsed card ends here, so it has no excerpt rows and no jump link for the click helpers
  // to find.
  if (!isExpanded)
    return;
  auto* divider = new QFrame;
  divider->setFixedHeight(1);
  divider->setStyleSheet(
      QString("background: %1;").arg(MeetingPanelStyle::border().name(QColor::HexArgb)));
  column_->addWidget(divider);
  // The same call that fed the comparison at the top, so the rows built match the text remembered.
  const auto excerpt = MeetingTopicsSectionModel::excerpt(model_, topic);
  if (excerpt.empty()) {
    auto* none =
        MeetingPanelStyle::label("No segment text available", 12, MeetingPanelStyle::textFaint());
    none->setContentsMargins(0, 4, 0, 4);
    column_->addWidget(none);
  }
  for (const auto& line : excerpt) {
    auto* row =
        new TopicsClickArea(true, [this, id = line.segment.id] { model_.onRevealSegment(id); });
    // clickExcerptLine() finds the row by this property.
    row->setProperty("segmentID", QString::fromStdString(line.segment.id));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(4, 2, 4, 2);
    h->setSpacing(6);
    auto* who = MeetingPanelStyle::label(QString::fromStdString(line.speakerName), 11,
                                         line.speakerColor, QFont::DemiBold);
    // Gives short names a common width, so the spoken texts line up.
    who->setMinimumWidth(54);
    h->addWidget(who, 0, Qt::AlignTop);
    auto* said = MeetingPanelStyle::label(QString::fromStdString(line.segment.text), 12,
                                          line.segment.isFinal ? MeetingPanelStyle::textPrimary()
                                                               : MeetingPanelStyle::textFaint());
    said->setWordWrap(true);
    // Excerpt lines get three lines of text, against two in the header.
    said->setMaximumHeight(said->fontMetrics().lineSpacing() * 3 + 2);
    h->addWidget(said, 1, Qt::AlignTop);
    column_->addWidget(row);
  }
  // A topic without a target gets no link at all.
  if (const auto target = MeetingTopicsSectionModel::jumpTarget(topic)) {
    auto* jump = new TopicsClickArea(true, [this, id = *target] { model_.onRevealSegment(id); });
    // clickJump() looks for this name.
    jump->setObjectName("jumpToTranscript");
    auto* h = new QHBoxLayout(jump);
    h->setContentsMargins(8, 4, 8, 4);
    h->setSpacing(4);
    h->addWidget(MeetingPanelStyle::label("Jump to transcript", 11, MeetingPanelStyle::accent(),
                                          QFont::Medium));
    h->addWidget(new MeetingSymbolView("arrow.right", 10, MeetingPanelStyle::accent(), 12));
    auto* line = new QHBoxLayout;
    // Pushes the link to the trailing edge and keeps its hover area as narrow as its text.
    line->addStretch(1);
    line->addWidget(jump);
    column_->addLayout(line);
  }
}

QStringList MeetingTopicCardView::texts() const {
  QStringList out;
  collectTopicTexts(this, out);
  return out;
}

// Runs the same action as a mouse click. It returns false if no row has the ID, as when the card
// is collapsed.
bool MeetingTopicCardView::clickExcerptLine(const std::string& segmentID) {
  for (auto* child : findChildren<QWidget*>())
    if (auto* area = dynamic_cast<TopicsClickArea*>(child);
        area && area->property("segmentID").toString().toStdString() == segmentID) {
      area->click();
      // Returns at once, so the child list is not used after an action that may have changed the
      // card.
      return true;
    }
  return false;
}

// False when the card is collapsed or its topic has no jump target.
bool MeetingTopicCardView::clickJump() {
  for (auto* child : findChildren<QWidget*>())
    if (auto* area = dynamic_cast<TopicsClickArea*>(child);
        area && area->objectName() == "jumpToTranscript") {
      area->click();
      return true;
    }
  return false;
}

} // namespace orv
