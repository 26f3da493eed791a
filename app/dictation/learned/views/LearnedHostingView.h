#pragma once

#include <QWidget>

namespace orv {

// Hosts the notice's content filling it, drawn on a transparent background so that only the
// content shows on the panel.
class LearnedHostingView : public QWidget {
  Q_OBJECT
public:
  LearnedHostingView(QWidget* root, QWidget* parent);
  QWidget* root() const { return root_; }

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  QWidget* root_;
};

} // namespace orv
