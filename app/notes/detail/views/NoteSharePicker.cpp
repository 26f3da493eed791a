#include "app/notes/detail/views/NoteSharePicker.h"

#include "platform/workspace/DetachedProcess.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QPointer>
#include <QUrl>
#include <QWidget>

namespace orv {

namespace {

NoteSharePicker::Launcher& installedLauncher() {
  static NoteSharePicker::Launcher launch;
  return launch;
}

QPointer<NoteSharePicker>& shown() {
  static QPointer<NoteSharePicker> menu;
  return menu;
}

} // namespace

NoteSharePicker::NoteSharePicker(std::filesystem::path file, Launcher launch, QWidget* parent)
    : QMenu(parent), file_(std::move(file)), launch_(std::move(launch)) {
  setAttribute(Qt::WA_DeleteOnClose);
  addAction("Open", this, [this] { launch_(openCommand(file_)); });
  addAction("Send by E-mail", this, [this] { launch_(emailCommand(file_)); });
  addAction("Show in Folder", this, [this] { showInFolder(); });
}

std::vector<std::string> NoteSharePicker::openCommand(const std::filesystem::path& file) {
  return {"xdg-open", file.string()};
}

std::vector<std::string> NoteSharePicker::emailCommand(const std::filesystem::path& file) {
  return {"xdg-email", "--attach", file.string()};
}

std::vector<std::string> NoteSharePicker::folderCommand(const std::filesystem::path& file) {
  // A file address never reads as an option, whatever the folder is called.
  const QString folder = QString::fromStdString(file.parent_path().string());
  return {"xdg-open", QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded).toStdString()};
}

void NoteSharePicker::setLauncher(Launcher launch) {
  installedLauncher() = std::move(launch);
}

NoteSharePicker::Launcher NoteSharePicker::launcher() {
  if (installedLauncher())
    return installedLauncher();
  return [](const std::vector<std::string>& argv) { return spawnDetached(argv); };
}

NoteSharePicker* NoteSharePicker::lastShown() {
  return shown().data();
}

void NoteSharePicker::showInFolder() {
  auto fallback = [launch = launch_, command = folderCommand(file_)] { launch(command); };
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected())
    return fallback();
  QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1",
                                                     "/org/freedesktop/FileManager1",
                                                     "org.freedesktop.FileManager1", "ShowItems");
  call << QStringList{QUrl::fromLocalFile(QString::fromStdString(file_.string()))
                          .toString(QUrl::FullyEncoded)}
       << QString();
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                   [fallback](QDBusPendingCallWatcher* done) {
                     if (done->isError())
                       fallback();
                     done->deleteLater();
                   });
}

void showNoteSharePicker(const std::filesystem::path& file, QWidget* anchor) {
  QPoint at;
  QWidget* host = nullptr;
  if (anchor && anchor->window() && anchor->isVisible()) {
    host = anchor;
    at = anchor->mapToGlobal(QPoint(0, anchor->height()));
  } else if (QWidget* window = QApplication::activeWindow()) {
    host = window;
    at = window->mapToGlobal(window->rect().center() - QPoint(1, 1));
  } else {
    return;
  }
  auto* menu = new NoteSharePicker(file, NoteSharePicker::launcher(), host);
  menu->setAccessibleName("Share");
  // An entry pressed by its accessible action is only triggered: the menu closes as after a click.
  QObject::connect(menu, &QMenu::triggered, menu, &QMenu::close);
  shown() = menu;
  menu->popup(at);
}

} // namespace orv
