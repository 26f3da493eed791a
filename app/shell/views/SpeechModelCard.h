#pragma once

#include "app/dictation/transcription/SpeechModelStatus.h"

#include <QFrame>

class QLabel;
class QProgressBar;

namespace orv {

class ShellButtonBody;

// The dictation page's card about the on-device speech model while it is not ready: its state,
// the download's progress, what dictation sounds like meanwhile and a retry. Hidden once the
// model is ready. Follows the store's phase on the main thread.
class SpeechModelCard : public QFrame {
  Q_OBJECT
public:
  explicit SpeechModelCard(WhisperModelStore& store, QWidget* parent = nullptr);
  ~SpeechModelCard() override;

  QString titleText() const;
  QString detailText() const;
  QProgressBar* progressBar() const { return progress_; }
  ShellButtonBody* retryButton() const { return retry_; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void show(const WhisperModelStore::Phase& phase);

  WhisperModelStore& store_;
  int observer_ = 0;
  QLabel* title_;
  QLabel* detail_;
  QProgressBar* progress_;
  ShellButtonBody* retry_;
};

} // namespace orv
