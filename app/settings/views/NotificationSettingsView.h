#pragma once

#include "app/backend/NotifPrefs.h"
#include "platform/notifications/NotificationAuthorization.h"
#include "platform/workspace/DesktopSession.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QLabel;

namespace orv {

class APIClient;
class Executor;
class SettingsStore;
class SettingsToggle;

// The notification preferences page: the master switch and four kinds of notice, kept in the
// settings store and posted to the backend at each change, with a banner while the desktop
// refuses notifications.
class NotificationSettingsView : public QWidget {
  Q_OBJECT
public:
  using Status = NotificationAuthorization::Status;
  struct Environment {
    SettingsStore& settings;
    std::function<APIClient*()> apiClient;
    NotificationAuthorization& authorization;
    Executor& main; // replies and the confirmation's 2 s run here
    // "Open Settings": false when no settings program could be started.
    std::function<bool()> openSettings;
    bool uiSnapshot = false; // started with "--ui-snapshot": no permission check
    // XDG_CURRENT_DESKTOP ("GNOME", "ubuntu:GNOME", "KDE", empty under a bare window manager).
    std::string currentDesktop = DesktopSession::current().currentDesktop;
  };

  // Whether the desktop is GNOME, whose Notifications panel the banner then names and opens.
  static bool isGnome(const std::string& currentDesktop);

  // The banner while the desktop shows no notifications, and its line when "Open Settings"
  // found no settings program.
  static constexpr const char* deniedHeading = "Your desktop is not showing notifications";
  static constexpr const char* gnomeDeniedAdvice =
      "No notification service answered. Check GNOME Settings \u2192 Notifications \u2192 "
      "Orvindle, and that your desktop runs a notification service.";
  // Any other desktop, a bare window manager included: no settings program is named.
  static constexpr const char* deniedAdvice =
      "No notification service answered. Start one for your desktop (dunst or mako, for "
      "example); until then Orvindle shows its notices in a card of its own.";
  static constexpr const char* openFailedText =
      "GNOME Settings is not installed here. Turn notifications on for Orvindle in your "
      "desktop's own settings, and make sure a notification service is running.";

  NotificationSettingsView(Environment environment, QWidget* parent = nullptr);
  ~NotificationSettingsView() override;

  // The preferences as stored now, with crmUpdates false.
  static NotifPrefs currentPrefs(const SettingsStore& settings);
  // Moves a switch: "notifMasterEnabled" or one of the four category keys.
  void setSwitch(const std::string& key, bool on);
  void refreshAuthorizationStatus();
  void requestAuthorization();

  Status authStatus() const { return authStatus_; }
  bool isSaving() const { return isSaving_; }
  bool savedConfirmation() const { return savedConfirmation_; }
  QWidget* deniedBanner() const { return banner_; }
  // Shown under the banner's texts when "Open Settings" found no settings program.
  QLabel* openFailedLine() const { return openFailed_; }

protected:
  void showEvent(QShowEvent* event) override;

private:
  void rebuild();
  void savePreferences();
  void showSavedConfirmation();
  SettingsToggle* toggle(const std::string& key, bool defaultValue, const QString& name,
                         QWidget* parent);

  Environment env_;
  Status authStatus_ = Status::notDetermined;
  bool isSaving_ = false;
  bool inFlight_ = false;
  bool saveQueued_ = false; // a change arrived while a save was in flight
  bool savedConfirmation_ = false;
  bool appeared_ = false;
  QWidget* body_ = nullptr;
  QWidget* banner_ = nullptr;
  QLabel* openFailed_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace orv
