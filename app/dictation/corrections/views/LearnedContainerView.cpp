/*
 * Binds the container to its panel and starts it with an empty interactive rectangle.
 */
#include "app/dictation/corrections/views/LearnedContainerView.h"

#include "app/dictation/corrections/views/LearnedPanel.h"

namespace orv {

LearnedContainerView::LearnedContainerView(LearnedPanel* panel) : PanelContentContainerView(panel) {
  setInteractiveRect({});
}

} // namespace orv
