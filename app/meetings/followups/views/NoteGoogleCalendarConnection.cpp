/*
 * Builds a small card from the connection state of one plugin: a notice when there is no plugin, a
 * tick when it is connected, otherwise a button to connect. refresh discards the whole content and
 * builds it again, at construction, on the manager's change signal, and before and after an
 * attempt. connectCalendar marks the attempt as running and hands the manager a callback, which
 * takes over the manager's last error and ends the attempt. That callback may come after the card
 * is gone, so it checks a shared flag first.
 */
#include "app/meetings/followups/views/NoteGoogleCalendarConnection.h"

#include "app/integrations/IntegrationManager.h"
#include "app/meetings/panel/views/MeetingPanelStyle.h"
#include "app/meetings/panel/views/MeetingSymbolView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {
namespace {

using Style = MeetingPanelStyle;

QLabel* cardText(const QString& text, const QColor& color, const char* name) {
  auto* label = Style::label(text, 11, color);
  label->setWordWrap(true);
  label->setObjectName(name);
  return label;
}

// Takes every item out of the layout; the widgets go once the current event is handled, since
// the button that asked for the change may be one of them.
void clearLater(QLayout* layout) {
  // takeAt hands over the item, hence the delete. For a widget this frees only the layout's item;
  // a nested layout is its own item and is emptied by the recursion before it goes.
  while (auto* item = layout->takeAt(0)) {
    if (auto* w = item->widget()) {
      // Hidden at once, since the old widgets remain children until they are deleted;
      // connectButton and shownTexts skip them by this.
      w->hide();
      w->deleteLater();
    }
    if (auto* inner = item->layout())
      clearLater(inner);
    delete item;
  }
}

} // namespace

NoteGoogleCalendarConnection::NoteGoogleCalendarConnection(IntegrationManager* manager,
                                                           std::function<void()> onInteraction,
                                                           QWidget* parent)
    : QWidget(parent), manager_(manager), onInteraction_(std::move(onInteraction)),
      layout_(new QVBoxLayout(this)) {
  setObjectName("googleCalendarCard");
  // Lets a QWidget subclass paint its style sheet background. The selector names the object, so
  // child widgets do not take on the fill, and HexArgb keeps the alpha that a plain colour name
  // would drop.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QString("QWidget#googleCalendarCard { background: %1; border-radius: 6px; }")
                    .arg(Style::textPrimary(0.06).name(QColor::HexArgb)));
  layout_->setContentsMargins(12, 12, 12, 12);
  layout_->setSpacing(8);
  if (manager_)
    managerConnection_ = manager_->changed.connect([this] { refresh(); });
  refresh();
}

// A connect callback that arrives later finds the flag false and returns before it touches the
// card.
NoteGoogleCalendarConnection::~NoteGoogleCalendarConnection() {
  *alive_ = false;
  if (manager_)
    manager_->changed.disconnect(managerConnection_);
}

void NoteGoogleCalendarConnection::refresh() {
  clearLater(layout_);
  const auto plugin = manager_ ? manager_->plugin(pluginID) : nullptr;
  if (!plugin) {
    layout_->addWidget(
        cardText("Google Calendar is unavailable. Open Settings to manage integrations.",
                 Style::textSecondary(), "unavailable"));
    // Leaves before the error block, so a stored error is not shown in this state.
    return;
  }
  const auto state = plugin->connectionState();
  if (state == IntegrationConnectionState::connected) {
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(new MeetingSymbolView("checkmark.circle.fill", 11, Style::accent(), 14));
    row->addWidget(cardText("Google Calendar connected", Style::textPrimary(), "connected"), 1);
    layout_->addLayout(row);
    layout_->addWidget(
        cardText("These are drafts. Connecting does not add events to your calendar.",
                 Style::textSecondary(), "connectedNote"));
  } else {
    auto* button = new QPushButton(isConnecting_ ? "Connecting Google Calendar\u2026"
                                                 : "Connect Google Calendar");
    button->setObjectName("connectGoogleCalendar");
    button->setFont(Style::font(11));
    // The button is off during this card's own attempt and also while the plugin itself reports
    // that it is connecting; the changed text belongs to the own attempt alone.
    button->setEnabled(!isConnecting_ && state != IntegrationConnectionState::connecting);
    QObject::connect(button, &QPushButton::clicked, this, [this] { connectCalendar(); });
    layout_->addWidget(button, 0, Qt::AlignLeft);
    layout_->addWidget(
        cardText("Sign in with Google to connect your calendar. No event is added automatically.",
                 Style::textSecondary(), "connectNote"));
  }
  if (connectionError_) {
    auto* error =
        cardText(QString::fromStdString(*connectionError_), Style::red(), "connectionError");
    error->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout_->addWidget(error);
  }
}

void NoteGoogleCalendarConnection::connectCalendar() {
  const auto plugin = manager_ ? manager_->plugin(pluginID) : nullptr;
  // A second call during an attempt stops here, before onInteraction_ and before the errors are
  // cleared.
  if (!plugin || isConnecting_)
    return;
  if (onInteraction_)
    onInteraction_();
  isConnecting_ = true;
  connectionError_.reset();
  // Cleared before the attempt, so that the callback does not pick up an error left from earlier.
  manager_->setLastError(std::nullopt);
  refresh();
  // The shared flag is captured by value and so outlives the card, whereas this may not.
  manager_->connect(plugin, [this, alive = alive_] {
    if (!*alive)
      return;
    connectionError_ = manager_->lastError();
    // Must come before refresh, which would otherwise draw the disabled button again.
    isConnecting_ = false;
    refresh();
  });
}

QAbstractButton* NoteGoogleCalendarConnection::connectButton() const {
  for (auto* button : findChildren<QAbstractButton*>("connectGoogleCalendar"))
    if (!button->isHidden())
      return button;
  return nullptr;
}

QStringList NoteGoogleCalendarConnection::shownTexts() const {
  QStringList texts;
  for (auto* label : findChildren<QLabel*>())
    if (!label->isHidden())
      texts << label->text();
  // The button is not a QLabel and stands above the texts in the card, so its text is put in
  // front.
  if (auto* button = connectButton())
    texts.prepend(button->text());
  return texts;
}

} // namespace orv
