#pragma once

#include "base/Executor.h"
#include "base/ScopedCancellable.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QLabel;
class QPlainTextEdit;

namespace orv {

// Edits a rule's prompt as free text with a counter against 500 characters. The text is the
// editor's own from its creation on (never refreshed from the stored prompt); 0.4 s after the
// last change, on `timer`, the cleaned text goes to `onCommit` unless it equals the stored
// prompt. Each change cancels the pending commit, and so does the editor going away.
class FormattingPromptEditor : public QWidget {
  Q_OBJECT
public:
  FormattingPromptEditor(const std::string& prompt, const std::string& placeholder,
                         std::function<void(const std::string&)> onCommit, Executor& timer,
                         QWidget* parent = nullptr);
  // The stored prompt the text is compared with; the text itself stays as typed.
  void setPrompt(const std::string& prompt) { prompt_ = prompt; }
  std::string text() const;
  QPlainTextEdit* editor() const { return editor_; }
  QLabel* counter() const { return counter_; }
  static constexpr double commitDelaySeconds = 0.4;

private:
  void textChanged();
  std::string prompt_;
  std::function<void(const std::string&)> onCommit_;
  Executor& timer_;
  ScopedCancellable pending_;
  QPlainTextEdit* editor_;
  QLabel* counter_;
};

} // namespace orv
