#pragma once

#include "app/backend/IntentsExtractResponse.h"
#include "app/dictation/destination/MeetingAction.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;
class QToolButton;

namespace orv {

class IntegrationManager;

// The read-only preview of one app's drafts of a note, with a menu to show another app's and,
// for calendar events, the Google Calendar card. Nothing is sent or scheduled from here.
class NoteIntentPreview : public QWidget {
public:
  NoteIntentPreview(IntentsExtractResponse intents, MeetingAction::App app,
                    std::function<void()> onInteraction, IntegrationManager* manager,
                    QWidget* parent = nullptr);

  // The menu's choice when made, else the app it was opened for.
  MeetingAction::App shownApp() const { return selectedApp_.value_or(app_); }
  // What choosing an app in the "All note actions" menu does.
  void selectApp(MeetingAction::App app);
  QToolButton* menuButton() const { return menu_; }
  QString title() const;
  // The texts of the draft cards, in order.
  QStringList draftTexts() const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void rebuild();

  IntentsExtractResponse intents_;
  MeetingAction::App app_;
  std::function<void()> onInteraction_;
  IntegrationManager* manager_;
  std::optional<MeetingAction::App> selectedApp_;
  QVBoxLayout* layout_;
  QToolButton* menu_ = nullptr;
  QLabel* title_ = nullptr;
  QWidget* drafts_ = nullptr;
};

} // namespace orv
