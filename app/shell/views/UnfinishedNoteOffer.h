#pragma once

#include "app/design/views/DesignAlert.h"
#include "base/Clock.h"

#include <QAbstractButton> // the alert's button pointers need the whole type
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace orv {

// At a signed-in start after the application was lost (a crash, a kill, a power cut, a quit
// before a note was saved): the window offers each meeting and full-screen recording whose
// note was not saved, one alert at a time, oldest first, with its start time and length. One
// that holds too little audio, or none that reads, says so and is offered for removal. "Later"
// and "Keep" ask again at the next start.
class UnfinishedNoteOffer final : public QObject {
  Q_OBJECT
public:
  struct Item {
    bool isRecording = false; // else a meeting
    std::optional<WallTime> startedAt;
    double seconds = 0; // the audio kept
    bool readable = true;
    bool tooShort = false;
    // Makes its note; `done` runs once its outcome has been shown.
    std::function<void(std::function<void()> done)> make;
    std::function<void()> remove; // the user chose to remove it
  };

  explicit UnfinishedNoteOffer(QWidget& window, QObject* parent = nullptr);

  // Offers `items` when there are any and nothing is being offered; whether it offered.
  bool offer(std::vector<Item> items);
  DesignAlert* alert() const { return alert_; }

  static QString titleFor(const Item& item);
  static QString messageFor(const Item& item);
  // "45 s", "12 min", "1 h 5 min".
  static QString lengthText(double seconds);

private:
  void showNext();

  QPointer<QWidget> window_;
  std::vector<Item> queue_;
  bool busy_ = false;
  QPointer<DesignAlert> alert_;
};

} // namespace orv
