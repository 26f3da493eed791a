#include "app/notch/views/NotchMomentContainer.h"

namespace orv {

NotchMomentContainer::NotchMomentContainer(TransparentPanel* panel)
    : PanelContentContainerView(panel) {}

void NotchMomentContainer::setCardSize(NotchMoment::Size size) {
  cardSize_ = size;
  applyCard();
}

void NotchMomentContainer::resizeEvent(QResizeEvent* event) {
  PanelContentContainerView::resizeEvent(event);
  applyCard();
}

void NotchMomentContainer::applyCard() {
  // Bottom-up: the card's top edge on the top of the view.
  setInteractiveRect({width() / 2.0 - cardSize_.width / 2, height() - cardSize_.height,
                      cardSize_.width, cardSize_.height});
}

} // namespace orv
