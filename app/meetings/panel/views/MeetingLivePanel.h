#pragma once

#include "app/meetings/panel/MeetingPanelController.h"
#include "app/meetings/panel/views/MeetingPanelView.h"

#include <QWidget>

#include <memory>

namespace orv {

// The live meeting panel's window on the X display: a frameless tool window titled "Live
// Meeting", above other windows, on every desktop, out of the task bar and pager, with rounded
// corners of radius 20. It is shown without activation and never takes the focus by itself; a
// click acts on its control at once and then gives it the input focus, so that Escape (which
// hides it) and Ctrl+1..4 reach it. Its contents show in screen captures: X11 has no way to
// keep a window out of them.
class MeetingLivePanel : public QWidget, public MeetingPanelController::Window {
public:
  static constexpr double cornerRadius = 20;

  MeetingLivePanel(std::shared_ptr<MeetingLiveModel> model, MeetingPanelView::Services services,
                   const ScreenRect& frame);
  ~MeetingLivePanel() override;
  // The factory the controller builds its window with.
  static MeetingPanelController::WindowFactory factory(MeetingPanelView::Services services);

  ScreenRect frame() const override;
  void setFrame(const ScreenRect& frame) override;
  bool isVisible() const override { return QWidget::isVisible(); }
  double alpha() const override { return alpha_; }
  void setAlpha(double alpha) override;
  void orderFront() override;
  void orderOut() override;
  void revealSegment(const std::string& segmentID) override;

  MeetingPanelView* view() const { return view_; }
  // Takes the input focus (after a click on the panel).
  void makeKey();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  MeetingPanelView* view_;
  double alpha_ = 1;
};

} // namespace orv
