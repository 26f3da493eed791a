#pragma once

#include "app/design/views/DesignAlert.h"
#include "app/meetings/hotkeys/UnfinishedMeetingStore.h"

#include <QAbstractButton> // the alert's button pointers need the whole type
#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QWidget;

namespace orv {

// At a start after a quit that came before a meeting's note was made: the window asks whether
// to make the note now from the kept tracks. "Later" asks again at the next start.
class UnfinishedMeetingOffer final : public QObject {
  Q_OBJECT
public:
  using Recording = UnfinishedMeetingStore::Recording;
  // Makes one meeting's note; `done` runs once its outcome has been shown.
  using Finish = std::function<void(const Recording&, std::function<void()> done)>;

  UnfinishedMeetingOffer(QWidget& window, Finish finish, QObject* parent = nullptr);

  // Asks about `kept` when there is any; whether it asked.
  bool offer(std::vector<Recording> kept);
  DesignAlert* alert() const { return alert_; }

  static QString titleFor(size_t count);
  static QString messageFor(size_t count);

private:
  void finishNext();

  QPointer<QWidget> window_;
  Finish finish_;
  std::vector<Recording> queue_;
  QPointer<DesignAlert> alert_;
};

} // namespace orv
