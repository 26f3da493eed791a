#pragma once

#include "app/dictation/take/views/PanelContentContainerView.h"

namespace orv {

class LearnedPanel;

// The notice panel's content view: only its interactive rectangle (bottom-up, in its own
// coordinates; all zero when made) takes the pointer, as the window's X input shape; clicks
// anywhere else reach the windows behind. Its children follow its size.
class LearnedContainerView : public PanelContentContainerView {
  Q_OBJECT
public:
  explicit LearnedContainerView(LearnedPanel* panel);
};

} // namespace orv
