#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace orv {

// Keeps what a widget resolved from the light or dark tokens in step with a live theme switch:
// `apply` runs at once and again after each change of the application's appearance, on the next
// turn of the event loop (by then every widget's palette is the new one). It lives as long as
// the widget. A widget whose palette or style sheet fixes a colour hears nothing of a new
// application palette, so the appearance tells the followers itself. Main thread only.
class AppearanceFollower final : public QObject {
  Q_OBJECT
public:
  static void attach(QWidget* widget, std::function<void()> apply);
  // Called by the appearance once it has set the application's new palette.
  static void appearanceChanged();
  ~AppearanceFollower() override;

private:
  AppearanceFollower(QWidget* widget, std::function<void()> apply);
  void queue();
  void applyIfChanged();

  QPointer<QWidget> widget_;
  std::function<void()> apply_;
  QColor appliedFor_; // the application's window colour when `apply` last ran
  bool queued_ = false;
};

} // namespace orv
