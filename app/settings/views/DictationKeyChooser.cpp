/*
 * Offers the dictation key in two ways, a list and a button that captures the next key pressed,
 * and both end in `choose_` with a keysym name. While `capturing_` is set, the button holds the
 * keyboard grab and this widget, as its event filter, sees each event first. A captured key does
 * not move the list's selection here; only `show` does that.
 */
#include "app/settings/views/DictationKeyChooser.h"
#include "platform/hotkeys/HotkeyNames.h"

#include "app/design/views/DesignComboBox.h"
#include "app/dictation/take/views/Palette.h"
#include "app/settings/DictationKey.h"
#include "app/settings/views/SoftButton.h"
#include "platform/hotkeys/X11KeyboardKeys.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace orv {

namespace {
constexpr const char* captureTitle = "Press to choose";
constexpr const char* capturingTitle = "Press a key\u2026";
} // namespace

DictationKeyChooser::DictationKeyChooser(std::function<void(const std::string&)> choose,
                                         QWidget* parent)
    : QWidget(parent), choose_(std::move(choose)) {
  setObjectName("dictationKeyChooser");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  list_ = new DesignComboBox(this);
  list_->setObjectName("dictationKeyList");
  list_->setAccessibleName("Dictation key");
  list_->setFont(Palette::font(12, QFont::Normal));
  // The item's data is the keysym and its text the readable name, so the data is what goes out.
  // Nothing is reported while `show` refills the list or for an index of -1.
  connect(list_, &QComboBox::activated, this, [this](int index) {
    if (!showing_ && index >= 0)
      choose_(list_->itemData(index).toString().toStdString());
  });
  row->addWidget(list_);
  capture_ = new SoftButton(
      captureTitle, [this] { startCapture(); }, this);
  capture_->setObjectName("dictationKeyCapture");
  capture_->setAccessibleName("Choose the dictation key by pressing it");
  capture_->installEventFilter(this);
  row->addWidget(capture_);
  column->addLayout(row);
  hint_ = new QLabel(this);
  hint_->setObjectName("dictationKeyHint");
  hint_->setFont(Palette::font(11, QFont::Normal));
  hint_->setWordWrap(true);
  hint_->setVisible(false);
  column->addWidget(hint_, 0, Qt::AlignRight);
}

void DictationKeyChooser::show(const std::vector<DictationKey>& keys, const std::string& current) {
  showing_ = true;
  list_->clear();
  for (const DictationKey& key : keys)
    list_->addItem(QString::fromStdString(key.name), QString::fromStdString(key.keySym));
  // `findData` gives -1 for a key that is not in the list, which leaves the list with nothing
  // selected.
  list_->setCurrentIndex(list_->findData(QString::fromStdString(current)));
  showing_ = false;
  list_->updateGeometry(); // its width is the longest key name
}

void DictationKeyChooser::startCapture() {
  capturing_ = true;
  hint_->setVisible(false);
  capture_->setText(capturingTitle);
  // The button needs the focus because losing it is one of the ways a capture ends.
  capture_->setFocus(Qt::OtherFocusReason);
  // Every key comes here while capturing, Alt and Super too.
  capture_->grabKeyboard();
}

// Does nothing unless a capture is running, so the keyboard is released once for each grab.
void DictationKeyChooser::endCapture() {
  if (!capturing_)
    return;
  capturing_ = false;
  capture_->releaseKeyboard();
  capture_->setText(captureTitle);
}

bool DictationKeyChooser::eventFilter(QObject* watched, QEvent* event) {
  if (watched != capture_ || !capturing_)
    return QWidget::eventFilter(watched, event);
  // Returning false lets the button still handle its own loss of focus.
  if (event->type() == QEvent::FocusOut) {
    endCapture();
    return false;
  }
  // A release chooses nothing; swallowing it keeps a key held since before the capture from acting
  // on the button.
  if (event->type() == QEvent::KeyRelease)
    return true;
  if (event->type() != QEvent::KeyPress)
    return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // Any key press ends the capture, whatever comes of it, and the keyboard is free again before
  // `choose_` runs.
  endCapture();
  if (key->key() == Qt::Key_Escape)
    return true;
  // On X the native virtual key is the keysym.
  const std::string keySym = X11KeyboardKeys::name(key->nativeVirtualKey());
  if (keySym.empty() || !DictationKey::isChoosable(keySym)) {
    // A key without a keysym name is shown by the text it types, and one without text either as
    // "That key".
    const QString name =
        keySym.empty() ? key->text() : QString::fromStdString(HotkeyNames::displayName(keySym));
    hint_->setText(QString("%1 cannot start dictation: choose a key that types nothing, such as "
                           "Right Ctrl, Right Alt or Menu.")
                       .arg(name.isEmpty() ? QString("That key") : name));
    hint_->setStyleSheet(
        QString("color: %1").arg(Palette::dimGrey.resolved(Palette::isDark(*this)).name()));
    hint_->setVisible(true);
    return true;
  }
  choose_(keySym);
  return true;
}

} // namespace orv
