/*
 * Shows one meeting insight as a card with an icon, its text or an edit field, buttons on hover
 * and a row of chips. show() is the entry point: it stores the insight and derives icon, border,
 * chips and buttons from it, with the live model supplying topic, owner colour and evidence. User
 * actions go out through the model's callbacks with the insight's ID, and a changed text comes
 * back through show(). While edit_ is editing, the field stands in for the text and the buttons
 * stay hidden.
 */
#include "app/meetings/panel/views/MeetingActionCardView.h"

#include "app/dictation/take/views/FlowBoxLayout.h"
#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/panel/MeetingActionsSectionModel.h"
#include "app/meetings/panel/views/MeetingPanelStyle.h"
#include "app/meetings/panel/views/MeetingSymbolView.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {
namespace {

// Strength and length of the glow that a card gets on its first show(); later updates do not glow.
constexpr double actionsGlowStart = 0.6;
constexpr double actionsGlowSeconds = 0.6;

// The edit field: Return commits (QLineEdit::returnPressed), Escape cancels.
class ActionsEditField : public QLineEdit {
public:
  // While this is unset, Escape is handled by QLineEdit like any other key.
  std::function<void()> onEscape;

protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape && onEscape) {
      onEscape();
      // Returning without the base call leaves the event accepted, so Escape ends the edit and
      // does not travel on to a parent widget.
      return;
    }
    QLineEdit::keyPressEvent(event);
  }
};

// The tooltip is also the accessible name and the key that button() searches by, so changing its
// wording affects all three.
QPushButton* actionsIconButton(const char* symbol, const QString& tooltip) {
  auto* b = new QPushButton;
  b->setFixedSize(24, 24);
  b->setToolTip(tooltip);
  b->setAccessibleName(tooltip);
  b->setCursor(Qt::PointingHandCursor);
  b->setStyleSheet(
      QString("QPushButton { border: none; border-radius: 6px; background: transparent; }"
              " QPushButton:hover { background: %1; }")
          .arg(MeetingPanelStyle::textPrimary(0.08).name(QColor::HexArgb)));
  auto* glyph = new MeetingSymbolView(symbol, 11, MeetingPanelStyle::textTertiary(), 24, b);
  // The glyph is a child lying on top of the button; this sends mouse events past it to the
  // button.
  glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
  return b;
}

QWidget* actionsPersonChip(const char* symbol, const QColor& symbolColor, const QString& text) {
  auto* chip = new QWidget;
  // The style rule is bound to this object name, so the background does not spread to the symbol
  // and label inside the chip.
  chip->setObjectName("actionsChip");
  chip->setStyleSheet(QString("#actionsChip { background: %1; border-radius: 9px; }")
                          .arg(MeetingPanelStyle::textPrimary(0.06).name(QColor::HexArgb)));
  chip->setAttribute(Qt::WA_StyledBackground);
  auto* row = new QHBoxLayout(chip);
  row->setContentsMargins(6, 2, 6, 2);
  row->setSpacing(4);
  row->addWidget(new MeetingSymbolView(symbol, 10, symbolColor, 12));
  row->addWidget(MeetingPanelStyle::label(text, 11, MeetingPanelStyle::textSecondary()));
  return chip;
}

} // namespace

MeetingActionCardView::MeetingActionCardView(MeetingLiveModel& model, Clock& clock,
                                             NotificationCenter& center, QWidget* parent)
    : MeetingPanelCard(clock, true, parent), model_(model), center_(center) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 12, 12, 12);
  row->setSpacing(8);
  icon_ = new MeetingSymbolView("checkmark.circle", 14, MeetingPanelStyle::textSecondary(), 16);
  row->addWidget(icon_, 0, Qt::AlignTop);
  auto* column = new QVBoxLayout;
  column->setSpacing(8);
  auto* title = new QHBoxLayout;
  title->setSpacing(8);
  text_ = MeetingPanelStyle::label({}, 13, MeetingPanelStyle::textPrimary());
  text_->setWordWrap(true);
  // Caps the text at about four lines; whatever is longer is cut off.
  text_->setMaximumHeight(text_->fontMetrics().lineSpacing() * 4 + 2);
  auto* field = new ActionsEditField;
  field->onEscape = [this] { cancelEdit(); };
  field_ = field;
  field_->setFont(MeetingPanelStyle::font(13));
  field_->setStyleSheet(QString("QLineEdit { background: %1; border: 1px solid %2;"
                                " border-radius: 6px; padding: 4px 8px; }")
                            .arg(MeetingPanelStyle::surface().name(QColor::HexArgb),
                                 MeetingPanelStyle::borderStrong().name(QColor::HexArgb)));
  field_->hide();
  connect(field_, &QLineEdit::returnPressed, this, [this] { commitEdit(); });
  // textEdited fires for typing but not for setText(), so filling the field in beginEdit() does
  // not come back through here.
  connect(field_, &QLineEdit::textEdited, this,
          [this](const QString& text) { edit_.editText = text.toStdString(); });
  // Text and field share the row with the same stretch. Only one is visible at a time, so the
  // field takes the place of the text.
  title->addWidget(text_, 1, Qt::AlignTop);
  title->addWidget(field_, 1, Qt::AlignTop);

  buttons_ = new QWidget;
  auto* group = new QHBoxLayout(buttons_);
  group->setContentsMargins(0, 0, 0, 0);
  group->setSpacing(4);
  confirm_ = actionsIconButton("checkmark", "Confirm");
  auto* editButton = actionsIconButton("pencil", "Edit");
  auto* dismiss = actionsIconButton("xmark", "Dismiss");
  group->addWidget(confirm_);
  group->addWidget(editButton);
  group->addWidget(dismiss);
  // Hidden, the group keeps its place and lets clicks through to the card.
  auto policy = buttons_->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  buttons_->setSizePolicy(policy);
  title->addWidget(buttons_, 0, Qt::AlignTop);
  column->addLayout(title);
  // The ID is read at the moment of the click, so the buttons act on the insight shown last and
  // need no new connection when it changes.
  connect(confirm_, &QPushButton::clicked, this, [this] { model_.onConfirmInsight(insight_.id); });
  connect(editButton, &QPushButton::clicked, this, [this] { beginEdit(); });
  connect(dismiss, &QPushButton::clicked, this, [this] { model_.onDismissInsight(insight_.id); });

  chips_ = new QWidget;
  // The layout installs itself on chips_ through the parent argument; rebuildChips() gets it back
  // with layout().
  new FlowBoxLayout(6, FlowLayoutEngine::Policy{}, chips_);
  column->addWidget(chips_);
  row->addLayout(column, 1);
  // The argument is ignored because showsButtons() asks isHovered(), which must already hold the
  // new state when this runs.
  onHoverChanged = [this](bool) { refreshButtons(); };
  refreshButtons();
}

bool MeetingActionCardView::showsButtons() const {
  return isHovered() && !edit_.isEditing;
}

// Must run after any change to hover, editing or the insight. Confirm is switched separately from
// the group because it depends on the insight alone; it keeps no space when hidden, so the group
// gets narrower.
void MeetingActionCardView::refreshButtons() {
  buttons_->setVisible(showsButtons());
  confirm_->setVisible(MeetingActionsSectionModel::showsConfirm(insight_));
}

// Searches only the hover group, so the evidence link is not found here. Hidden buttons are found
// too, and an unknown tooltip gives null.
QPushButton* MeetingActionCardView::button(const QString& tooltip) const {
  for (auto* b : buttons_->findChildren<QPushButton*>())
    if (b->toolTip() == tooltip)
      return b;
  return nullptr;
}

void MeetingActionCardView::show(const MeetingInsight& insight) {
  // An unchanged insight costs nothing and keeps the chips as they are. shown_ is checked as well,
  // so that a first insight equal to the default one is still drawn.
  if (shown_ && insight == insight_)
    return;
  // Must come before shown_ is set, or the first glow would never run.
  if (!shown_)
    fadeGlow(actionsGlowStart, actionsGlowSeconds);
  shown_ = true;
  insight_ = insight;
  const bool confirmed = insight.status == MeetingInsightStatus::confirmed;
  icon_->setSymbol(insight.kind == MeetingInsightKind::decision ? "flag.fill" : "checkmark.circle",
                   confirmed ? MeetingPanelStyle::accent() : MeetingPanelStyle::textSecondary());
  // An update during an edit changes only the hidden label; the field keeps what the user has
  // typed.
  text_->setText(QString::fromStdString(insight.text));
  switch (MeetingActionsSectionModel::borderStyle(insight.status)) {
  case MeetingActionsSectionModel::BorderStyle::dashedStrong:
    setBorder({MeetingPanelStyle::borderStrong(), 1, true});
    break;
  case MeetingActionsSectionModel::BorderStyle::accent:
    setBorder({MeetingPanelStyle::accent(), 1.5, false});
    break;
  case MeetingActionsSectionModel::BorderStyle::hairline:
    setBorder({MeetingPanelStyle::border(), 0.5, false});
    break;
  }
  // Chips and buttons both read insight_, so they are refreshed after it has been replaced.
  rebuildChips();
  refreshButtons();
}

// The chips are built from scratch in a fixed order: lock, "Updated", owner, due date, topic,
// evidence.
void MeetingActionCardView::rebuildChips() {
  auto* flow = chips_->layout();
  MeetingPanelStyle::clearLayout(flow);
  // The old link went with the cleared layout, so the pointer is reset here; it stays null if the
  // new insight has no evidence.
  evidence_ = nullptr;
  if (insight_.userLocked) {
    auto* lock = new MeetingSymbolView("lock.fill", 10, MeetingPanelStyle::textFaint(), 18);
    lock->setToolTip("Locked by user");
    lock->setAccessibleName("Locked by user");
    flow->addWidget(lock);
  }
  if (insight_.status == MeetingInsightStatus::changed)
    flow->addWidget(MeetingPanelStyle::chip(
        "Updated", 10, MeetingPanelStyle::amber(),
        MeetingPanelStyle::withAlpha(MeetingPanelStyle::amber(), 0.12), true, QFont::Medium));
  // The owner is dereferenced below, which relies on showsTextChip() being false when there is
  // none. The same goes for the due date.
  if (MeetingActionsSectionModel::showsTextChip(insight_.owner))
    flow->addWidget(
        actionsPersonChip("person.fill",
                          MeetingActionsSectionModel::ownerColor(model_, *insight_.owner)
                              .value_or(MeetingPanelStyle::textSecondary()),
                          QString::fromStdString(*insight_.owner)));
  if (MeetingActionsSectionModel::showsTextChip(insight_.due))
    flow->addWidget(actionsPersonChip("calendar", MeetingPanelStyle::textSecondary(),
                                      QString::fromStdString(*insight_.due)));
  if (const auto topic = MeetingActionsSectionModel::topicTitle(model_, insight_))
    flow->addWidget(MeetingPanelStyle::chip(QString::fromStdString(*topic), 11,
                                            MeetingPanelStyle::textFaint(),
                                            MeetingPanelStyle::textPrimary(0.04), true));
  if (const auto link = MeetingActionsSectionModel::evidenceLink(model_, insight_)) {
    evidence_ = new QPushButton(QString::fromStdString(link->label()));
    evidence_->setFont(MeetingPanelStyle::font(11, QFont::Normal, true));
    evidence_->setToolTip(QString::fromStdString(link->tooltip()));
    evidence_->setCursor(Qt::PointingHandCursor);
    evidence_->setStyleSheet(QString("QPushButton { color: %1; border: none; background: "
                                     "transparent; padding: 0; }"
                                     " QPushButton:hover { text-decoration: underline; }")
                                 .arg(MeetingPanelStyle::accent().name()));
    // The segment ID is captured by value because link is gone by the time of a click.
    connect(evidence_, &QPushButton::clicked, this, [this, id = link->segmentID] {
      MeetingActionsSectionModel::reveal(model_, id, center_);
    });
    flow->addWidget(evidence_);
  }
}

// The search also goes into nested widgets. An owner chip adds its name through the inner label,
// while its wrapper has no text or tooltip and adds nothing. The lock has no text, so its tooltip
// stands for it.
QStringList MeetingActionCardView::chipTexts() const {
  QStringList out;
  for (auto* child : chips_->findChildren<QWidget*>()) {
    if (auto* l = qobject_cast<QLabel*>(child))
      out << l->text();
    else if (auto* b = qobject_cast<QPushButton*>(child))
      out << b->text();
    else if (!child->toolTip().isEmpty())
      out << child->toolTip();
  }
  return out;
}

void MeetingActionCardView::beginEdit() {
  // Comes first, because the field is filled from edit_.editText and refreshButtons() reads
  // edit_.isEditing.
  edit_.begin(insight_);
  field_->setText(QString::fromStdString(edit_.editText));
  text_->hide();
  field_->show();
  // Focus is set after the field is shown, since a hidden widget cannot take it at once.
  field_->setFocus();
  refreshButtons();
}

void MeetingActionCardView::commitEdit() {
  // Takes the field's text once more, so the commit works on exactly what is visible.
  edit_.editText = field_->text().toStdString();
  // The callback passes ID and text on to the model. The label is not set here, so a new text
  // appears only with a later show().
  edit_.commit(insight_, [this](const std::string& id, const std::string& text) {
    model_.onEditInsight(id, text);
  });
  field_->hide();
  text_->show();
  refreshButtons();
}

void MeetingActionCardView::cancelEdit() {
  // No callback is handed over, so nothing reaches the model, and the label still has the text
  // from the last show().
  edit_.cancel(insight_);
  field_->hide();
  text_->show();
  // Runs after cancel(), so the buttons can return at once if the pointer is still on the card.
  refreshButtons();
}

} // namespace orv
