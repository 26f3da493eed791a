#include "app/notes/recording/views/RecordingDiscardQuestion.h"

#include "app/design/views/DesignAlert.h"
#include "app/notes/recording/FullScreenRecordingFlow.h"

#include <QPointer>

namespace orv {

DesignAlert* RecordingDiscardQuestion::closeAfterAsking(QWidget& over,
                                                        const FullScreenRecordingFlow& flow,
                                                        std::function<void()> close) {
  if (!flow.closeDiscardsRecording()) {
    close();
    return nullptr;
  }
  // One question at a time: a second click while it is open only brings it forward.
  if (auto* open = over.findChild<DesignAlert*>("discardRecording"); open && open->isVisible()) {
    open->raise();
    return nullptr;
  }
  const RecordingState::Kind kind = flow.recordingState().kind;
  const bool running =
      kind == RecordingState::Kind::recording || kind == RecordingState::Kind::processing;
  auto* box = new DesignAlert(title, running ? runningMessage : message, &over);
  box->setObjectName("discardRecording");
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->addButton("Cancel", DesignAlert::Role::cancel)->setObjectName("cancel");
  QAbstractButton* discard = box->addButton("Discard", DesignAlert::Role::destructive);
  discard->setObjectName("discard");
  QPointer<DesignAlert> guard(box);
  // Every way out (a button, Escape) ends the question; only Discard closes.
  QObject::connect(box, &QDialog::finished, box, [guard, discard, close = std::move(close)] {
    if (guard && guard->clickedButton() == discard)
      close();
  });
  box->open();
  return box;
}

} // namespace orv
