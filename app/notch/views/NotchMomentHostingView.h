#pragma once

#include <QWidget>

namespace orv {

// Hosts one root view filling it; the moment panel and the first-use card both use it.
class NotchMomentHostingView : public QWidget {
  Q_OBJECT
public:
  NotchMomentHostingView(QWidget* root, QWidget* parent);
  QWidget* root() const { return root_; }

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  QWidget* root_;
};

} // namespace orv
