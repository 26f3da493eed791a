/*
 * Offers one saved file to other programs through a small popup menu and reports when its folder
 * cannot be shown. showNoteSharePicker() picks a host widget, builds the menu with the current
 * launcher and opens it there. Open and e-mail go straight to that launcher, while the folder
 * entry asks the file manager over D-Bus and falls back to the folder runner. Replaceable
 * launchers and the last menu live in function-local statics shared by the whole process.
 */
#include "app/notes/detail/views/NoteSharePicker.h"

#include "app/design/views/OpenMenuAccessible.h"

#include "app/design/views/DesignAlert.h"
#include "base/Log.h"
#include "platform/workspace/DetachedProcess.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace orv {

namespace {

NoteSharePicker::Launcher& installedLauncher() {
  static NoteSharePicker::Launcher launch;
  return launch;
}

NoteSharePicker::Runner& installedRunner() {
  static NoteSharePicker::Runner run;
  return run;
}

// A path under the home folder as the user writes it: "~/Documents/Plan.pdf".
QString shownPath(const std::filesystem::path& path) {
  const QString text = QString::fromStdString(path.string());
  const QString home = QDir::homePath();
  // The added slash keeps neighbouring folders out: with home /home/me,
  // /home/me/Documents/Plan.pdf becomes ~/Documents/Plan.pdf, while /home/me2/Plan.pdf stays
  // whole.
  if (!home.isEmpty() && home != "/" && text.startsWith(home + "/"))
    return "~" + text.mid(home.size());
  return text;
}

// No file manager answered: the user is told where the file is.
void sayNoFolder(QPointer<QWidget> host, const std::filesystem::path& file) {
  Log::line("NoteDetail", "no file manager could show " + file.parent_path().string());
  // The answer can come after the host widget is destroyed; then the log line is the only report.
  if (!host)
    return;
  auto* alert = new DesignAlert("The folder could not be shown",
                                NoteSharePicker::noFolderMessage(file), host->window());
  alert->addButton("OK", DesignAlert::Role::primary, true);
  alert->setAttribute(Qt::WA_DeleteOnClose);
  alert->open();
}

// A guarded pointer, so it turns null by itself when the menu is deleted on close.
QPointer<NoteSharePicker>& shown() {
  static QPointer<NoteSharePicker> menu;
  return menu;
}

} // namespace

// The menu deletes itself when it closes, so it must be created with new and not held by a plain
// pointer afterwards.
NoteSharePicker::NoteSharePicker(std::filesystem::path file, Launcher launch, QWidget* parent)
    : QMenu(parent), file_(std::move(file)), launch_(std::move(launch)) {
  setAttribute(Qt::WA_DeleteOnClose);
  addAction(savedLine(file_))->setEnabled(false);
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

// Returned by value and copied into each menu, so a later setLauncher() leaves menus already built
// as they are.
NoteSharePicker::Launcher NoteSharePicker::launcher() {
  if (installedLauncher())
    return installedLauncher();
  return [](const std::vector<std::string>& argv) { return spawnDetached(argv); };
}

void NoteSharePicker::setFolderRunner(Runner run) {
  installedRunner() = std::move(run);
}

// Read when "Show in Folder" is pressed, unlike the launcher, so a replacement also reaches a menu
// that is already open.
NoteSharePicker::Runner NoteSharePicker::folderRunner() {
  if (installedRunner())
    return installedRunner();
  return [](const std::vector<std::string>& argv, std::function<void(bool)> done) {
    // Without a parent: a file manager that xdg-open waits for outlives a quit of Orvindle.
    auto* process = new QProcess;
    // The first element is the program itself, so the arguments start at index 1. The list must
    // hold at least that one element.
    QStringList arguments;
    for (size_t i = 1; i < argv.size(); ++i)
      arguments << QString::fromStdString(argv[i]);
    QObject::connect(process, &QProcess::finished, process,
                     [process, done](int code, QProcess::ExitStatus status) {
                       done(status == QProcess::NormalExit && code == 0);
                       process->deleteLater();
                     });
    // A program that cannot start never emits finished, so it is reported here. A crash does emit
    // finished, and passing it on here as well would call done twice.
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, done](QProcess::ProcessError error) {
                       if (error != QProcess::FailedToStart)
                         return;
                       done(false);
                       process->deleteLater();
                     });
    process->setStandardOutputFile(QProcess::nullDevice());
    // Started last, with both handlers connected, so that even an immediate failure reaches done.
    process->start(QString::fromStdString(argv.front()), arguments);
  };
}

QString NoteSharePicker::savedLine(const std::filesystem::path& file) {
  return "Saved as " + shownPath(file);
}

QString NoteSharePicker::noFolderMessage(const std::filesystem::path& file) {
  return "No file manager answered on this desktop. The PDF is saved as " + shownPath(file) +
         ", in the folder " + shownPath(file.parent_path()) + ".";
}

NoteSharePicker* NoteSharePicker::lastShown() {
  return shown().data();
}

void NoteSharePicker::showInFolder() {
  // Everything is captured by copy, without this: the menu closes and deletes itself once an entry
  // is triggered, long before a reply or an exit code may arrive.
  auto fallback = [run = folderRunner(), command = folderCommand(file_),
                   host = QPointer<QWidget>(parentWidget()), file = file_] {
    run(command, [host, file](bool shown) {
      if (!shown)
        sayNoFolder(host, file);
    });
  };
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected())
    return fallback();
  QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1",
                                                     "/org/freedesktop/FileManager1",
                                                     "org.freedesktop.FileManager1", "ShowItems");
  // ShowItems expects a list of file addresses, not plain paths, hence the encoded URL.
  call << QStringList{QUrl::fromLocalFile(QString::fromStdString(file_.string()))
                          .toString(QUrl::FullyEncoded)}
       << QString();
  // The reply is awaited without blocking the interface, for at most 5000 ms. A timeout arrives as
  // an error, just like a missing file manager, and so leads to the fallback.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                   [fallback](QDBusPendingCallWatcher* done) {
                     if (done->isError())
                       fallback();
                     done->deleteLater();
                   });
}

// The host chosen here serves three purposes: it places the menu, becomes its parent, and receives
// the accessibility announcements. A hidden anchor counts as none.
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
  // popup() returns at once, so the lines below run while the menu is open.
  menu->popup(at);
  // The anchor lists the open menu as its child: listeners learn of it as it opens and goes.
  OpenMenuAccessible::announceMenuChange(host);
  // aboutToHide comes while the menu is still visible. Waiting one turn lets the announcement find
  // it gone, and the host as context drops the call if the host is destroyed first.
  QObject::connect(menu, &QMenu::aboutToHide, host, [host] {
    QTimer::singleShot(0, host, [host] { OpenMenuAccessible::announceMenuChange(host); });
  });
}

} // namespace orv
