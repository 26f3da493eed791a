#pragma once

#include "base/Signal.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace orv {

class IntegrationManager;

// The calendar preview's card: whether Google Calendar is connected, and a button that signs
// in to it. Connecting adds no event; the error of a failed sign-in shows in red.
class NoteGoogleCalendarConnection : public QWidget {
public:
  static constexpr const char* pluginID = "google_calendar";

  NoteGoogleCalendarConnection(IntegrationManager* manager, std::function<void()> onInteraction,
                               QWidget* parent = nullptr);
  ~NoteGoogleCalendarConnection() override;

  bool isConnecting() const { return isConnecting_; }
  const std::optional<std::string>& connectionError() const { return connectionError_; }
  // The connect button, or none when the plugin is missing or connected.
  QAbstractButton* connectButton() const;
  // Every text the card shows, top to bottom.
  QStringList shownTexts() const;

private:
  void connectCalendar();
  void refresh();

  IntegrationManager* manager_;
  std::function<void()> onInteraction_;
  bool isConnecting_ = false;
  std::optional<std::string> connectionError_;
  QVBoxLayout* layout_;
  Signal<>::Connection managerConnection_{};
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace orv
