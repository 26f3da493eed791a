#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace orv {

class DesignAlert;
class SettingsStore;

// Where the desktop has no tray, nothing on screen shows that Orvindle runs on once its window
// is closed: the first such close says so, once ever, with how to get the window back and how
// to quit.
class ClosedWindowNotice final : public QObject {
  Q_OBJECT
public:
  static constexpr const char* shownKey = "closedWindowNoticeShown";
  static QString title();
  static QString message();

  // `hasTray` answers whether the tray icon shows at the moment of the close.
  ClosedWindowNotice(SettingsStore& settings, std::function<bool()> hasTray,
                     QObject* parent = nullptr);
  // Its alert, a window of its own, goes with it: it is the application's.
  ~ClosedWindowNotice() override;

  // The window was closed: shows the notice when it is due; whether it did.
  bool windowClosed();
  DesignAlert* alert() const { return alert_; }

private:
  SettingsStore& settings_;
  std::function<bool()> hasTray_;
  QPointer<DesignAlert> alert_;
};

} // namespace orv
