#pragma once

#include <QWidget>

namespace orv {

// Hosts the sign-up card's content view, with no background of its own; the click that
// activates the panel also acts.
class SignupCardHostingView : public QWidget {
  Q_OBJECT
public:
  explicit SignupCardHostingView(QWidget* root, QWidget* parent = nullptr);
  QWidget* root() const { return root_; }

private:
  QWidget* root_;
};

} // namespace orv
