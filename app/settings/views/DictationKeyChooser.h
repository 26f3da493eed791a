#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace orv {

struct DictationKey;

// The Keyboard page's choice of the dictation key: a list of the keys the keyboard has and a
// button that takes the next key pressed. Escape, leaving the button or a key that types text
// ends the capture without a choice; such a key is named in a hint under the controls.
class DictationKeyChooser : public QWidget {
  Q_OBJECT
public:
  DictationKeyChooser(std::function<void(const std::string& keySym)> choose,
                      QWidget* parent = nullptr);

  // The keys to offer and the one in use.
  void show(const std::vector<DictationKey>& keys, const std::string& current);

  QComboBox* list() const { return list_; }
  QPushButton* captureButton() const { return capture_; }
  QLabel* hint() const { return hint_; }
  bool isCapturing() const { return capturing_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void startCapture();
  void endCapture();

  std::function<void(const std::string&)> choose_;
  QComboBox* list_;
  QPushButton* capture_;
  QLabel* hint_;
  bool capturing_ = false;
  bool showing_ = false;
};

} // namespace orv
