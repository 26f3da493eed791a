#pragma once

#include "app/dictation/corrections/CorrectionLearnedModel.h"
#include "app/dictation/learned/views/LearnedPanel.h"
#include "base/Executor.h"

#include <functional>
#include <memory>
#include <optional>

namespace orv {

// The learned-word notice: its model, and, while a notice is presented, its panel, its
// scheduled dismissal and its Undo. Nothing presents a notice yet, so the panel stays absent.
// Main thread only.
class CorrectionLearnedNoticeController {
public:
  static CorrectionLearnedNoticeController& shared(); // made on first use, never freed

  CorrectionLearnedModel model;
  std::unique_ptr<LearnedPanel> panel;
  std::optional<Cancellable> dismissWork;
  std::function<void()> undo;

  // Whether a notice is on screen (the nudges wait for it to go).
  bool isShowing() const;
};

} // namespace orv
