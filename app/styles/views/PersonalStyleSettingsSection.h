#pragma once

#include <QWidget>

#include <functional>
#include <string>

class QLabel;
class QMessageBox;
class QPushButton;

namespace orv {

class PersonalStyleStore;
class SettingsStore;
class SettingsToggle;
class StyleEditObserver;

// The settings section of the user's own writing style: the learning switch, how many examples
// are saved with a button that forgets them all (after a confirmation), and a button that opens
// the teach card for a sample of the user's voice. The count is read again each time the
// section is shown. Main thread only.
class PersonalStyleSettingsSection : public QWidget {
  Q_OBJECT
public:
  // Absent pieces are the application's own.
  struct Environment {
    SettingsStore* settings = nullptr;
    PersonalStyleStore* store = nullptr;
    StyleEditObserver* observer = nullptr;
    std::function<void()> teach; // opens the teach card
  };

  explicit PersonalStyleSettingsSection(QWidget* parent = nullptr);
  PersonalStyleSettingsSection(Environment environment, QWidget* parent);

  // "1 example saved", else the count and " examples saved".
  static std::string examplesText(int count);
  // A letter-spaced capital heading of the page's sections.
  static QLabel* heading(const QString& text, QWidget* parent);

  bool isLearningEnabled() const { return isEnabled_; }
  int count() const { return count_; }
  SettingsToggle* learningSwitch() const { return switch_; }
  QLabel* examplesLine() const { return examplesLine_; }
  QPushButton* forgetButton() const { return forget_; }
  QPushButton* teachButton() const { return teach_; }
  // The forget confirmation while it is shown.
  QMessageBox* confirmation() const { return confirmation_; }

protected:
  void showEvent(QShowEvent* event) override;

private:
  void learningChanged(bool on);
  void askToForget();
  void refresh();

  Environment env_;
  bool isEnabled_ = true;
  int count_ = 0;
  SettingsToggle* switch_ = nullptr;
  QLabel* examplesLine_ = nullptr;
  QPushButton* forget_ = nullptr;
  QPushButton* teach_ = nullptr;
  QMessageBox* confirmation_ = nullptr;
};

} // namespace orv
