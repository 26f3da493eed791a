#pragma once

#include "platform/screens/ScreenRect.h"

#include <QWidget>

namespace orv {

class TransparentPanel;

// The panel's transparent content view. Its interactive rectangle, in the view's own
// bottom-up coordinates (the panel's geometry), is the only part that takes the pointer;
// presses anywhere else go to the windows behind the panel.
class PanelContentContainerView : public QWidget {
  Q_OBJECT
public:
  explicit PanelContentContainerView(TransparentPanel* panel);

  void setInteractiveRect(const ScreenRect& rect);
  const ScreenRect& interactiveRect() const { return interactiveRect_; }
  // The interactive rectangle in Qt's top-down coordinates of this view.
  QRectF interactiveQtRect() const;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  TransparentPanel* panel_;
  ScreenRect interactiveRect_;
};

} // namespace orv
