/*
 * Asks the desktop's file manager over D-Bus to show an item, and opens the item's address through
 * Workspace when that cannot be done. The call is asynchronous, so a refusal or timeout is handled
 * after reveal() has returned.
 */
#include "app/agents/views/FileViewerReveal.h"

#include "platform/workspace/Workspace.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QUrl>

namespace orv {

void FileViewerReveal::reveal(const std::filesystem::path& item) {
  // A file address never reads as an option, whatever the folder's name.
  const QString address =
      QUrl::fromLocalFile(QString::fromStdString(item.string())).toString(QUrl::FullyEncoded);
  const std::string folder = address.toStdString();
  // The address is captured by value because the reply handler can run long after this function's
  // locals are gone.
  auto fallback = [folder] { Workspace::shared().openURL(folder); };
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected())
    return fallback();
  QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1",
                                                     "/org/freedesktop/FileManager1",
                                                     "org.freedesktop.FileManager1", "ShowItems");
  call << QStringList{address} << QString();
  // No reply within 5000 ms counts as an error, which leads to the fallback too.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                   [fallback](QDBusPendingCallWatcher* done) {
                     if (done->isError())
                       fallback();
                     // The watcher has no parent, so it must free itself; deleteLater() is used
                     // because its own signal is still being delivered.
                     done->deleteLater();
                   });
}

} // namespace orv
