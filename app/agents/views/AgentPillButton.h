#pragma once

#include <QAbstractButton>

namespace orv {

// A pill of the connection page (an agent tab or a method chip): selected or not, and whether
// the pointer is over it; subclasses draw it.
class AgentPillButton : public QAbstractButton {
  Q_OBJECT
public:
  explicit AgentPillButton(QWidget* parent = nullptr);

  bool isSelected() const { return isSelected_; }
  void setSelected(bool selected);
  bool hovering() const { return hovering_; }

protected:
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;

private:
  bool isSelected_ = false;
  bool hovering_ = false;
};

} // namespace orv
