#pragma once

#include <QWidget>

#include <vector>

class QAbstractButton;
class QHBoxLayout;
class QLabel;

namespace orv {

class FirstUseButton;
class FirstUseCardHeader;
class FirstUseStyleModel;

// The ask stage of the first-use card: the question with the destination's icon, the paste area
// (a click reads the clipboard), the last paste's message in orange, and the presets (or "Back"
// once a sample was taken) with "Skip".
class FirstUseAskContent : public QWidget {
  Q_OBJECT
public:
  FirstUseAskContent(FirstUseStyleModel& model, QWidget* parent = nullptr);
  // Rereads the model.
  void refresh();

  FirstUseCardHeader* header() const { return header_; }
  QAbstractButton* pasteArea() const { return pasteArea_; }
  QLabel* message() const { return message_; }
  QAbstractButton* skip() const { return skip_; }
  const std::vector<FirstUseButton*>& buttons() const { return buttons_; }

private:
  void rebuildButtons(bool hasSamples);

  FirstUseStyleModel& model_;
  FirstUseCardHeader* header_;
  QAbstractButton* pasteArea_;
  QLabel* message_;
  QHBoxLayout* row_;
  QAbstractButton* skip_;
  std::vector<FirstUseButton*> buttons_;
  int shownButtons_ = -1; // 1: "Back"; 0: the presets
};

} // namespace orv
