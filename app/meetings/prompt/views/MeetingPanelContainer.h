#pragma once

#include "app/dictation/take/views/PanelContentContainerView.h"

namespace orv {

// The prompt window's content view: only its interactive rectangle (bottom-up, set by the
// prompt panel) takes the pointer; clicks anywhere else reach the windows below.
class MeetingPanelContainer : public PanelContentContainerView {
public:
  using PanelContentContainerView::PanelContentContainerView;
};

} // namespace orv
