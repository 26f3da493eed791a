#pragma once

#include <QWidget>

namespace orv {

// A page card: its content padded 14 on every side on the onboarding card style; selecting it
// changes only the border.
class OnboardingCard : public QWidget {
  Q_OBJECT
public:
  explicit OnboardingCard(bool isSelected = false, QWidget* parent = nullptr);
  bool isSelected() const { return isSelected_; }
  void setSelected(bool on);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  bool isSelected_;
};

} // namespace orv
