#pragma once

#include <QWidget>

namespace orv {

// Hosts the panel's content view with a transparent background, filling its container and
// resizing with it; the content never resizes the window.
class CapsuleMaskedHostingView : public QWidget {
  Q_OBJECT
public:
  CapsuleMaskedHostingView(QWidget* content, QWidget* parent);
  QWidget* content() const { return content_; }

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  QWidget* content_;
};

} // namespace orv
