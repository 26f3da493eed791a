#include "platform/paste/QtPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace orv {

void QtPasteboard::setString(const std::string& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard)
    return;
  auto* data = new QMimeData; // the clipboard owns it
  data->setText(QString::fromStdString(text));
  clipboard->setMimeData(data, QClipboard::Clipboard);
}

bool QtPasteboard::setPrimary(const std::string& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard || !clipboard->supportsSelection())
    return false;
  auto* data = new QMimeData;
  data->setText(QString::fromStdString(text));
  clipboard->setMimeData(data, QClipboard::Selection);
  return true;
}

std::optional<std::string> QtPasteboard::string() const {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
  if (!data || !data->hasText())
    return std::nullopt;
  return data->text().toStdString();
}

} // namespace orv
