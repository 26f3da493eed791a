/*
 * Sends notification requests to the desktop's server over D-Bus and turns the server's signals
 * back into delegate calls. A request passes through the delegate, if there is one, to learn how
 * to present it, and then goes out as an asynchronous Notify call. The id in the reply becomes the
 * key under which the request is kept, so later click and close signals can be matched to it.
 */
#include "platform/notifications/DesktopNotificationCenter.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QStringList>
#include <QVariantMap>

namespace orv {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

// Servers may read the body as markup.
QString escaped(const std::string& text) {
  // Turns "Q & A" into "Q &amp; A", so the text shows as written.
  return QString::fromStdString(text).toHtmlEscaped();
}

} // namespace

DesktopNotificationCenter::DesktopNotificationCenter(QString appName)
    : appName_(std::move(appName)) {
  auto bus = QDBusConnection::sessionBus();
  if (bus.isConnected())
    subscribed_ = bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                              SLOT(actionInvoked(uint, QString))) &&
                  bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"),
                              this, SLOT(notificationClosed(uint, uint)));
}

DesktopNotificationCenter::~DesktopNotificationCenter() = default;

void DesktopNotificationCenter::add(const UserNotificationRequest& request,
                                    std::function<void(const std::string& error)> done) {
  // Without a delegate the banner is shown and the sound suppressed.
  if (!delegate_)
    return send(request, presentBanner, std::move(done));
  // The application is taken to be in front: the delegate decides how it is shown.
  delegate_->willPresentNotification(
      request, [this, request, done = std::move(done)](unsigned presentation) mutable {
        // Moves the callback out of the closure, so the completion can carry it only once.
        send(request, presentation, std::move(done));
      });
}

void DesktopNotificationCenter::send(const UserNotificationRequest& request, unsigned presentation,
                                     std::function<void(const std::string& error)> done) {
  // A presentation of presentList (8) has no banner bit: nothing is sent, and the caller still
  // gets success.
  if (!(presentation & presentBanner)) {
    if (done)
      done({}); // kept out of sight, as asked
    return;
  }
  auto bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    if (done)
      done("no session bus");
    return;
  }
  QVariantMap hints;
  // The server expects a byte here; a plain int would travel as another D-Bus type.
  hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(1)));
  if (presentation & presentSound)
    hints.insert(QStringLiteral("sound-name"), QString::fromLatin1(soundName));
  else
    hints.insert(QStringLiteral("suppress-sound"), true);
  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
  // Order and exact types form the call's signature. The 0 replaces no earlier notification, the
  // actions are key and label pairs, and -1 leaves the expiry to the server.
  call << appName_ << uint(0) << QString() << QString::fromStdString(request.title)
       << escaped(request.body)
       << QStringList{QString::fromLatin1(UserNotificationResponse::defaultActionIdentifier),
                      QStringLiteral("Open")}
       << hints << int(-1);
  // The centre is both parent and receiver, so once it is destroyed the reply handler no longer
  // runs.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, request, done = std::move(done)](QDBusPendingCallWatcher* w) {
            QDBusPendingReply<uint> reply = *w;
            w->deleteLater();
            if (reply.isError()) {
              if (done)
                done("the notification was not shown: " + reply.error().message().toStdString());
              return;
            }
            // Stored before the callback, which therefore already sees the request counted as
            // shown.
            shown_[reply.value()] = request;
            if (done)
              done({});
          });
}

void DesktopNotificationCenter::actionInvoked(uint id, const QString& actionKey) {
  auto it = shown_.find(id);
  if (it == shown_.end() || !delegate_)
    return; // another application's notification, or nobody listening
  // Copies the request, so the response stays valid if the entry is erased meanwhile.
  UserNotificationResponse response{it->second, actionKey.toStdString()};
  delegate_->didReceiveNotificationResponse(response, [] {});
}

void DesktopNotificationCenter::notificationClosed(uint id, uint) {
  shown_.erase(id);
}

} // namespace orv
