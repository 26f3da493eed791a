#include "app/settings/views/SettingsPickerPopover.h"

#include "app/dictation/take/views/Palette.h"
#include "app/settings/views/SettingsPickerButton.h"
#include "app/settings/views/SettingsPickerEntry.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace orv {
namespace {

// The popover's side margins, the list's scroll bar and the frame, around an entry.
constexpr int widthAroundEntries = 2 * 16 + 14 + 2;

QString popoverTextStyle(const QWidget& widget, const PaletteColor& colour) {
  return QString("color: %1").arg(colour.resolved(Palette::isDark(widget)).name(QColor::HexArgb));
}

// The popover as assistive technologies see it: a dialog named by its title whose parent is the
// button it belongs to. A pop-up window is no child of the application in the tree, so without
// this its field and entries could not be reached.
class PickerPopoverAccessible final : public QAccessibleWidget {
public:
  explicit PickerPopoverAccessible(SettingsPickerPopover* popover)
      : QAccessibleWidget(popover, QAccessible::Dialog) {}
  QAccessibleInterface* parent() const override {
    auto* popover = static_cast<SettingsPickerPopover*>(widget());
    if (QWidget* anchor = popover->anchor())
      return QAccessible::queryAccessibleInterface(anchor);
    return QAccessibleWidget::parent();
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name)
      return QString::fromStdString(static_cast<SettingsPickerPopover*>(widget())->title());
    return QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* pickerPopoverAccessible(const QString& className, QObject* object) {
  if (className == QLatin1String("orv::SettingsPickerPopover") && object && object->isWidgetType())
    return new PickerPopoverAccessible(static_cast<SettingsPickerPopover*>(object));
  return nullptr;
}

} // namespace

SettingsPickerPopover::SettingsPickerPopover(Texts texts, int width, int height,
                                             std::function<void()> onClosed, QWidget* parent)
    : QFrame(parent, Qt::Popup), texts_(std::move(texts)), onClosed_(std::move(onClosed)),
      baseWidth_(width) {
  static const bool installed = [] {
    QAccessible::installFactory(pickerPopoverAccessible);
    return true;
  }();
  (void)installed;
  setFixedSize(width, height);
  setAutoFillBackground(true);
  const bool dark = Palette::isDark(*this);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Palette::surface.resolved(dark));
  // A thin edge of its own: on a light page the white popover would otherwise have none.
  palette.setColor(QPalette::WindowText, dark ? QColor(255, 255, 255, 38) : QColor(51, 61, 38, 64));
  setPalette(palette);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(12);
  auto* title = new QLabel(QString::fromStdString(texts_.title), this);
  title->setFont(Palette::font(14, QFont::DemiBold));
  title->setStyleSheet(popoverTextStyle(*this, Palette::textPrimary));
  column->addWidget(title);
  if (!texts_.searchPlaceholder.empty()) {
    search_ = new QLineEdit(this);
    search_->setPlaceholderText(QString::fromStdString(texts_.searchPlaceholder));
    search_->setAccessibleName(search_->placeholderText());
    search_->installEventFilter(this);
    column->addWidget(search_);
  }
  auto* scroller = scroller_ = new QScrollArea(this);
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setWidgetResizable(true);
  scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroller->setFocusPolicy(Qt::NoFocus);
  list_ = new QWidget;
  listColumn_ = new QVBoxLayout(list_);
  listColumn_->setContentsMargins(0, 0, 0, 0);
  listColumn_->setSpacing(4);
  listColumn_->setAlignment(Qt::AlignTop);
  scroller->setWidget(list_);
  column->addWidget(scroller, 1);
  if (!texts_.footnote.empty()) {
    auto* footnote = new QLabel(QString::fromStdString(texts_.footnote), this);
    footnote->setFont(Palette::font(10, QFont::Normal));
    footnote->setWordWrap(true);
    footnote->setStyleSheet(popoverTextStyle(*this, Palette::textSecondary));
    column->addWidget(footnote);
  }
}

void SettingsPickerPopover::attach(SettingsPickerButton* button) {
  anchor_ = button;
  button->setPopover(this);
}

void SettingsPickerPopover::setEntries(const std::vector<SettingsPickerEntry*>& entries,
                                       bool showEmpty) {
  // A list replaced under the keyboard (a microphone came or went) keeps the keyboard's place.
  const int focused = indexOf(QApplication::focusWidget());
  while (QLayoutItem* item = listColumn_->takeAt(0)) {
    if (item->widget())
      item->widget()->deleteLater();
    delete item;
  }
  // As wide as the longest entry needs, within the window it opens from, never narrower than
  // asked: a long device name is not cut while there is room for it.
  int wanted = baseWidth_;
  for (auto* entry : entries) {
    entry->setParent(list_);
    entry->installEventFilter(this);
    listColumn_->addWidget(entry);
    entry->show(); // at once, not on a later turn: the next key may move the focus to it
    wanted = std::max(wanted, entry->sizeHint().width() + widthAroundEntries);
  }
  const int room = parentWidget() ? parentWidget()->window()->width() - 48 : wanted;
  setFixedWidth(std::max(baseWidth_, std::min(wanted, room)));
  if (focused >= 0 && !entries.empty())
    focusEntry(std::min(focused, int(entries.size()) - 1));
  if (showEmpty) {
    auto* empty = new QLabel(QString::fromStdString(texts_.emptyText), list_);
    empty->setObjectName("emptyText");
    empty->setFont(Palette::font(14, QFont::Normal));
    empty->setContentsMargins(16, 16, 16, 16);
    empty->setAlignment(Qt::AlignCenter);
    empty->setStyleSheet(popoverTextStyle(*this, Palette::textSecondary));
    listColumn_->addWidget(empty);
  }
}

std::vector<SettingsPickerEntry*> SettingsPickerPopover::entries() const {
  std::vector<SettingsPickerEntry*> out;
  for (int i = 0; i < listColumn_->count(); ++i)
    if (auto* entry = qobject_cast<SettingsPickerEntry*>(listColumn_->itemAt(i)->widget()))
      out.push_back(entry);
  return out;
}

bool SettingsPickerPopover::showsEmptyText() const {
  for (int i = 0; i < listColumn_->count(); ++i)
    if (auto* w = listColumn_->itemAt(i)->widget(); w && w->objectName() == "emptyText")
      return true;
  return false;
}

void SettingsPickerPopover::showBelow(QWidget* anchor) {
  move(placement(anchor));
  show();
  if (search_) {
    search_->setFocus();
    return;
  }
  // Without a search field the keyboard starts on the current choice.
  const auto shown = entries();
  auto current = std::find_if(shown.begin(), shown.end(),
                              [](SettingsPickerEntry* e) { return e->look().checked; });
  if (!shown.empty())
    focusEntry(current == shown.end() ? 0 : int(current - shown.begin()));
}

int SettingsPickerPopover::indexOf(const QObject* entry) const {
  const auto shown = entries();
  auto at = std::find(shown.begin(), shown.end(), entry);
  return at == shown.end() || !entry ? -1 : int(at - shown.begin());
}

void SettingsPickerPopover::focusEntry(int index) {
  const auto shown = entries();
  if (index < 0 || index >= int(shown.size()))
    return;
  shown[index]->setFocus(Qt::OtherFocusReason);
  scroller_->ensureWidgetVisible(shown[index], 0, 4);
}

bool SettingsPickerPopover::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier &&
      handleKey(watched, static_cast<QKeyEvent*>(event)->key()))
    return true;
  return QFrame::eventFilter(watched, event);
}

// The keys of the list; false hands the key on (typing, Escape, Tab).
bool SettingsPickerPopover::handleKey(QObject* watched, int key) {
  const auto shown = entries();
  const int count = int(shown.size());
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (watched == search_) {
    if (key == Qt::Key_Down) {
      focusEntry(0);
      return true;
    }
    if (enter) {
      if (count > 0)
        shown.front()->click();
      return true;
    }
    return false;
  }
  const int index = indexOf(watched);
  if (index < 0)
    return false;
  switch (key) {
  case Qt::Key_Down:
    focusEntry(std::min(index + 1, count - 1));
    return true;
  case Qt::Key_Up:
    if (index == 0 && search_)
      search_->setFocus(Qt::OtherFocusReason);
    else
      focusEntry(std::max(index - 1, 0));
    return true;
  case Qt::Key_Home:
    focusEntry(0);
    return true;
  case Qt::Key_End:
    focusEntry(count - 1);
    return true;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    shown[index]->click();
    return true;
  default:
    return false;
  }
}

QPoint SettingsPickerPopover::placement(QWidget* anchor) const {
  QPoint below = anchor->mapToGlobal(QPoint(0, anchor->height() + 4));
  // A button near the window's right edge has the popover's right edge under its own, so the
  // popover stays over the window.
  const QWidget* window = anchor->window();
  const int windowRight = window->mapToGlobal(QPoint(window->width(), 0)).x();
  if (below.x() + width() > windowRight)
    below.setX(anchor->mapToGlobal(QPoint(anchor->width(), 0)).x() - width());
  QScreen* screen = anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
  if (!screen)
    return below;
  // Below the button when it fits on the screen, else above it, else as low as fits; never past
  // an edge.
  const QRect room = screen->availableGeometry().adjusted(8, 8, -8, -8);
  QPoint at = below;
  if (at.y() + height() > room.bottom()) {
    const int above = anchor->mapToGlobal(QPoint(0, 0)).y() - 4 - height();
    at.setY(above >= room.top() ? above : room.bottom() - height());
  }
  at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width())));
  at.setY(std::max(at.y(), room.top()));
  return at;
}

bool SettingsPickerPopover::event(QEvent* event) {
  // Claimed before any shortcut sees it (the settings page's Escape leaves the page), so the
  // key reaches the popover, which closes.
  if (event->type() == QEvent::ShortcutOverride &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
    event->accept();
    return true;
  }
  return QFrame::event(event);
}

void SettingsPickerPopover::hideEvent(QHideEvent* event) {
  QFrame::hideEvent(event);
  if (onClosed_)
    onClosed_();
}

} // namespace orv
