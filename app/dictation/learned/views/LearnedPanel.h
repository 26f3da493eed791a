#pragma once

#include "app/dictation/take/views/TransparentPanel.h"

namespace orv {

// The learned-word notice's window: a transparent panel over the application the user types
// into, which never takes the keyboard focus from it and lets clicks outside its card through.
class LearnedPanel : public TransparentPanel {
  Q_OBJECT
public:
  explicit LearnedPanel(QWidget* parent = nullptr);
};

} // namespace orv
