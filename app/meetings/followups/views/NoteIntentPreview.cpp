/*
 * Builds a fixed-width panel that shows one app's drafts as read-only cards. The constructor and
 * selectApp() both end in rebuild(), which empties the root layout and creates the content again
 * for shownApp(), so the widget pointers kept in members are good only until the next rebuild.
 * When the note has drafts for two or more apps, the header gets a menu that leads back to
 * selectApp() through a queued call. The pointer entering that menu's button is reported through
 * the interaction callback, which the calendar connection card receives as well.
 */
#include "app/meetings/followups/views/NoteIntentPreview.h"

#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/meetings/followups/NoteIntentApps.h"
#include "app/meetings/followups/NoteIntentDraftCard.h"
#include "app/meetings/followups/views/AppIconBadgeView.h"
#include "app/meetings/followups/views/NoteGoogleCalendarConnection.h"
#include "app/meetings/panel/views/MeetingPanelStyle.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace orv {
namespace {

using Style = MeetingPanelStyle;

// Hands back the label it was given, so it can wrap a Style::label() call inside addWidget().
QLabel* selectable(QLabel* label) {
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

// The box is returned without a parent; adding it to the column in rebuild() makes drafts_ its
// parent.
QWidget* draftCard(const NoteIntentDraftCard& card) {
  auto* box = new QWidget;
  box->setObjectName("draftCard");
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(selectable(
      Style::label(QString::fromStdString(card.title), 14, Style::textPrimary(), QFont::DemiBold)));
  column->addWidget(
      selectable(Style::label(QString::fromStdString(card.confidence), 11,
                              card.isLowConfidence ? Style::amber() : Style::textSecondary())));
  for (const auto& row : card.rows) {
    // A warning is a single amber line: the row's label, if it has one, is not shown.
    if (row.isWarning) {
      column->addWidget(Style::label(QString::fromStdString("\u26A0 " + row.value), 11,
                                     Style::amber(), QFont::Medium));
      continue;
    }
    // The pair has no parent widget yet. Its labels become children of the box when the pair is
    // added to the column.
    auto* pair = new QVBoxLayout;
    pair->setSpacing(2);
    if (row.label)
      pair->addWidget(Style::label(QString::fromStdString(*row.label), 11, Style::textSecondary(),
                                   QFont::Medium));
    pair->addWidget(
        selectable(Style::label(QString::fromStdString(row.value), 14, Style::textPrimary())));
    column->addLayout(pair);
  }
  auto* divider = new QFrame;
  divider->setFixedHeight(1);
  divider->setStyleSheet(QString("background: %1;").arg(Style::border().name(QColor::HexArgb)));
  column->addWidget(divider);
  return box;
}

} // namespace

// layout_ is installed on this widget in the initialiser list, because rebuild() fills it.
NoteIntentPreview::NoteIntentPreview(IntentsExtractResponse intents, MeetingAction::App app,
                                     std::function<void()> onInteraction,
                                     IntegrationManager* manager, QWidget* parent)
    : QWidget(parent), intents_(std::move(intents)), app_(app),
      onInteraction_(std::move(onInteraction)), manager_(manager), layout_(new QVBoxLayout(this)) {
  setObjectName("noteIntentPreview");
  setFixedWidth(420);
  setAutoFillBackground(true);
  Style::paintSurface(this);
  layout_->setContentsMargins(16, 16, 16, 16);
  layout_->setSpacing(12);
  rebuild();
}

void NoteIntentPreview::selectApp(MeetingAction::App app) {
  selectedApp_ = app;
  rebuild();
}

QString NoteIntentPreview::title() const {
  return title_->text();
}

void NoteIntentPreview::rebuild() {
  Style::clearLayout(layout_);
  // Reset first, since no button is made when fewer than two apps have drafts, and menuButton()
  // must then return null.
  menu_ = nullptr;
  const MeetingAction::App shown = shownApp();
  auto* header = new QHBoxLayout;
  header->setSpacing(8);
  header->addWidget(new AppIconBadgeView(shown, 22, this));
  title_ = Style::label(QString::fromStdString(MeetingAction::displayName(shown) + " previews"), 15,
                        Style::textPrimary(), QFont::DemiBold);
  title_->setObjectName("previewTitle");
  header->addWidget(title_);
  header->addStretch(1);
  const auto apps = NoteIntentApps::draftApps(intents_);
  if (apps.size() >= 2) {
    menu_ = new QToolButton(this);
    menu_->setObjectName("allNoteActions");
    menu_->setAccessibleName("All note actions");
    menu_->setToolTip("All note actions");
    menu_->setAutoRaise(true);
    menu_->setPopupMode(QToolButton::InstantPopup);
    // 36 device pixels at a ratio of 2 give the 18 by 18 logical square drawn below. A new
    // pixmap's content is undefined, hence the transparent fill.
    QPixmap glyph(36, 36);
    glyph.setDevicePixelRatio(2);
    glyph.fill(Qt::transparent);
    {
      // The inner scope ends the painter before the pixmap is copied into the icon.
      QPainter p(&glyph);
      SymbolGlyph::draw(p, "ellipsis.circle", QRectF(0, 0, 18, 18), 15, QFont::Normal,
                        Style::textSecondary());
    }
    menu_->setIcon(QIcon(glyph));
    // Owned by the button through its parent, as setMenu() does not take ownership.
    auto* list = new QMenu(menu_);
    for (auto app : apps)
      list->addAction(QString::fromStdString(MeetingAction::displayName(app)), this, [this, app] {
        // The menu's button is rebuilt: switch once the menu has closed.
        QMetaObject::invokeMethod(
            this, [this, app] { selectApp(app); }, Qt::QueuedConnection);
      });
    menu_->setMenu(list);
    menu_->installEventFilter(this);
    header->addWidget(menu_);
  }
  layout_->addLayout(header);
  auto* note = Style::label("Draft previews only. Nothing has been sent or scheduled.", 11,
                            Style::textSecondary());
  note->setObjectName("previewNote");
  note->setWordWrap(true);
  layout_->addWidget(note);
  if (shown == MeetingAction::App::calendar)
    layout_->addWidget(new NoteGoogleCalendarConnection(manager_, onInteraction_, this));

  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setMaximumHeight(520);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The cards get a container of their own, so draftTexts() can search it without meeting the
  // title or the note above.
  drafts_ = new QWidget;
  drafts_->setObjectName("previewDrafts");
  auto* column = new QVBoxLayout(drafts_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(16);
  for (const auto& card : NoteIntentDraftCard::draftRows(intents_, shown))
    column->addWidget(draftCard(card));
  column->addStretch(1);
  // The column must already be installed on drafts_ here. The scroll area takes ownership of it.
  scroll->setWidget(drafts_);
  layout_->addWidget(scroll);
}

// The search is recursive, so titles, confidence lines, row labels and warnings are included.
QStringList NoteIntentPreview::draftTexts() const {
  QStringList texts;
  for (auto* label : drafts_->findChildren<QLabel*>())
    texts << label->text();
  return texts;
}

// Only observes: the event still goes on to the base class. The callback is tested first because
// calling an empty std::function throws.
bool NoteIntentPreview::eventFilter(QObject* watched, QEvent* event) {
  if (watched == menu_ && event->type() == QEvent::Enter && onInteraction_)
    onInteraction_();
  return QWidget::eventFilter(watched, event);
}

} // namespace orv
