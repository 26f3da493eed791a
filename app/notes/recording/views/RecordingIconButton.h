#pragma once

#include <QAbstractButton>

#include <string>

namespace orv {

// A symbol on a 28-point square (the toolbar) or a chip-coloured circle (close and menu
// buttons), without button chrome.
class RecordingIconButton : public QAbstractButton {
public:
  enum class Shape { square, circle };

  RecordingIconButton(std::string symbol, double points, QFont::Weight weight, Shape shape,
                      QWidget* parent = nullptr);

  const std::string& symbol() const { return symbol_; }
  QSize sizeHint() const override { return {28, 28}; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  std::string symbol_;
  double points_;
  QFont::Weight weight_;
  Shape shape_;
};

} // namespace orv
