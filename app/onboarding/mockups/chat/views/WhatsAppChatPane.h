#pragma once

#include "app/dictation/take/AnimatedValue.h"
#include "app/onboarding/mockups/AppScreenState.h"
#include "app/onboarding/mockups/chat/WhatsAppReadMark.h"
#include "base/Clock.h"

#include <QRectF>
#include <QString>

#include <functional>

class QPainter;

namespace orv {

// The open chat: the contact's header, the demo thread over the wallpaper, and the composer
// into which dictated text flows. Once the state is `sent` the text joins the thread as a new
// bubble "2:32 PM", which turns `read` 1.3 s later. The live part (the read mark's task and the
// animated values) belongs to the widget on screen and survives every new state it is given.
class WhatsAppChatPane {
public:
  static constexpr double headerHeight = 64;
  static constexpr double composerHeight = 72;

  // What moves in the pane at one moment.
  struct Look {
    bool read = false;
    double ticks = 0; // the sent bubble's tick colour: 0 not read, 1 read
    double slot = 0;  // the sent bubble's place in the column: 0 none, 1 all of it
    double send = 0;  // the round button: 0 microphone, 1 send glyph
    QString sentText; // the sent bubble's text (kept while it fades out)
    // The picture of `state` with nothing moving, not yet read.
    static Look still(const AppScreenState& state);
  };

  WhatsAppChatPane(Clock& clock, Executor& main, std::function<void()> onChange);

  // The pane comes on screen with `state`: values jump to it and the read mark's task starts.
  void appear(const AppScreenState& state);
  // The pane leaves the screen: the task is cancelled.
  void disappear();
  // A new state from the owner; a change of `sent` restarts the task.
  void setState(const AppScreenState& state);
  bool read() const { return readMark_.read(); }
  Look look() const;
  bool isMoving() const;

  static void paint(QPainter& painter, const QRectF& rect, const AppScreenState& state,
                    const Look& look);

private:
  Clock& clock_;
  std::function<void()> onChange_;
  WhatsAppReadMark readMark_;
  AppScreenState state_;
  bool onScreen_ = false;
  QString sentText_;
  AnimatedValue ticks_, slot_, send_;
};

} // namespace orv
