#pragma once

#include <QAbstractButton>
#include <QColor>

#include <optional>
#include <string>

class QTimer;

namespace orv {

// One choice of the customise sheet: a symbol in a rounded square, a one-line name and an
// optional badge (the role's amber one, or a template's neutral category). A selected card shows
// a spinner in place of its symbol.
class CustomiseCard : public QAbstractButton {
public:
  enum class BadgeStyle { role, category };

  CustomiseCard(std::string symbol, std::string name, std::optional<std::string> badge,
                BadgeStyle badgeStyle, QWidget* parent = nullptr);

  void setSelected(bool selected);
  bool isSelected() const { return selected_; }
  const std::string& symbol() const { return symbol_; }
  const std::string& name() const { return name_; }
  const std::optional<std::string>& badge() const { return badge_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void paintBadge(QPainter& painter, double centreX, double top, bool dark);

  std::string symbol_;
  std::string name_;
  std::optional<std::string> badge_;
  BadgeStyle badgeStyle_;
  bool selected_ = false;
  int spinnerPhase_ = 0;
  QTimer* spinner_ = nullptr;
};

} // namespace orv
