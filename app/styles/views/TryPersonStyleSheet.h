#pragma once

#include "app/dictation/text/StylerDraft.h"
#include "app/styles/PersonStyle.h"
#include "base/Clock.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace orv {

class Executor;
class OnDeviceStyleModel;

// "Try the <name> style": the user's message rewritten in a person style by the on-device model,
// with the time it took or why it fell back. Keeps everything in its own state; "Done" calls
// `onClose` and the tab closes it.
class TryPersonStyleSheet : public QDialog {
  Q_OBJECT
public:
  // The person-style rewrite: input, style, first name, start time and model; `done` may run on
  // any thread, once.
  using Writer = std::function<void(const std::string& input, const PersonStyle& person,
                                    const std::optional<std::string>& firstName, TimePoint start,
                                    std::shared_ptr<OnDeviceStyleModel> model,
                                    std::function<void(OnDeviceStyler::Draft)> done)>;
  struct Environment {
    Writer write;
    std::function<std::shared_ptr<OnDeviceStyleModel>()> model;
    std::function<std::optional<std::string>()> firstName;
    Executor& main;
    const Clock& clock;
  };

  TryPersonStyleSheet(PersonStyle person, Environment environment, std::function<void()> onClose,
                      QWidget* parent = nullptr);
  ~TryPersonStyleSheet() override;

  // The line under a rewrite; nothing when it has none.
  static std::optional<std::string> noteFor(const OnDeviceStyler::Draft& draft);

  void setInput(const std::string& text);
  void write(); // "Write it"
  bool working() const { return working_; }
  const std::optional<std::string>& output() const { return output_; }
  const std::optional<std::string>& note() const { return note_; }
  QPushButton* writeButton() const { return write_; }
  QPushButton* doneButton() const { return done_; }
  QWidget* progressRow() const { return progress_; }
  void reject() override; // Escape and "Done"

private:
  void finish(const OnDeviceStyler::Draft& draft);
  void refresh();

  PersonStyle person_;
  Environment env_;
  std::function<void()> onClose_;
  std::string input_;
  std::optional<std::string> output_;
  std::optional<std::string> note_;
  bool working_ = false;
  // Cleared when the sheet goes, so that a late rewrite finds no sheet to write into.
  std::shared_ptr<TryPersonStyleSheet*> self_;
  QPlainTextEdit* editor_;
  QWidget* progress_;
  QWidget* outputBox_;
  QLabel* outputLabel_;
  QLabel* noteLabel_;
  QPushButton* done_;
  QPushButton* write_;
};

} // namespace orv
