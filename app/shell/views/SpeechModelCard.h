#pragma once

#include "app/dictation/transcription/SpeechModelStatus.h"

#include <QFrame>

class QBoxLayout;
class QLabel;
class QProgressBar;

namespace orv {

class ShellButtonBody;

// The dictation page's card about the on-device speech model while it is not ready: its state,
// the download's progress, what dictation sounds like meanwhile, a retry with the outcome of
// the last one, and where a model installed by hand goes. Hidden once the model is ready.
// Follows the store's phase on the main thread.
class SpeechModelCard : public QFrame {
  Q_OBJECT
public:
  explicit SpeechModelCard(WhisperModelStore& store, QWidget* parent = nullptr);
  ~SpeechModelCard() override;

  QString titleText() const;
  QString detailText() const;
  // "Trying again..." while a retry runs, then when it failed; empty before the first retry.
  QString attemptText() const;
  // The file, its checksum and the folder of a model installed by hand; empty while not
  // offered.
  QString installText() const;
  QProgressBar* progressBar() const { return progress_; }
  ShellButtonBody* retryButton() const { return retry_; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void show(const WhisperModelStore::Phase& phase);
  void retry();

  WhisperModelStore& store_;
  int observer_ = 0;
  QLabel* title_;
  QLabel* detail_;
  QLabel* attempt_;
  QLabel* install_;
  bool retrying_ = false; // a retry from this card runs
  QProgressBar* progress_;
  ShellButtonBody* retry_;
  QBoxLayout* row_;
};

} // namespace orv
