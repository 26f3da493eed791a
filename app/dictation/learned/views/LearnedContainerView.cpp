#include "app/dictation/learned/views/LearnedContainerView.h"

#include "app/dictation/learned/views/LearnedPanel.h"

namespace orv {

LearnedContainerView::LearnedContainerView(LearnedPanel* panel) : PanelContentContainerView(panel) {
  setInteractiveRect({});
}

} // namespace orv
