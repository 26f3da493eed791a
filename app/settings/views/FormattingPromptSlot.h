#pragma once

#include "app/settings/FormattingRules.h"
#include "base/Executor.h"

#include <QWidget>

#include <functional>
#include <string>

class QLabel;

namespace orv {

class FormattingPromptEditor;

// The place of a rule's prompt in its card: the Raw notice while the style is Raw, else the
// prompt editor. The editor is made when it comes into view, from the stored prompt, and goes
// away (with any pending commit) when Raw is chosen; the rule keeps its prompt either way.
class FormattingPromptSlot : public QWidget {
  Q_OBJECT
public:
  FormattingPromptSlot(std::string placeholder, std::function<void(const std::string&)> onCommit,
                       Executor& timer, QWidget* parent = nullptr);
  void present(FormattingRules::Style style, const std::string& prompt);
  FormattingPromptEditor* editor() const { return editor_; }
  QLabel* rawNotice() const { return rawNotice_; }
  static const char* rawNoticeText();

private:
  std::string placeholder_;
  std::function<void(const std::string&)> onCommit_;
  Executor& timer_;
  QLabel* rawNotice_;
  FormattingPromptEditor* editor_ = nullptr;
};

} // namespace orv
