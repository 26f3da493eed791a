#pragma once

#include <QWidget>

namespace orv {

// A plain card where a step's scene or page will go; it draws nothing else.
class OnboardingPlaceholder : public QWidget {
  Q_OBJECT
public:
  explicit OnboardingPlaceholder(int minimumHeight, QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent* event) override;
};

} // namespace orv
