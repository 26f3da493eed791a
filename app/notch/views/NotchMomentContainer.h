#pragma once

#include "app/dictation/take/views/PanelContentContainerView.h"
#include "app/notch/NotchMoment.h"

namespace orv {

// The moment panel's content view: only the card, centred at the top, takes the pointer;
// clicks anywhere else reach the windows below.
class NotchMomentContainer : public PanelContentContainerView {
  Q_OBJECT
public:
  explicit NotchMomentContainer(TransparentPanel* panel);
  void setCardSize(NotchMoment::Size size);
  NotchMoment::Size cardSize() const { return cardSize_; }

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void applyCard();
  NotchMoment::Size cardSize_;
};

} // namespace orv
