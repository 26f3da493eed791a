#pragma once

#include <QWidget>

namespace orv {

// A round white badge with the three black bars or the product's initial; fixed colours.
class OrvindleBadgeLogo : public QWidget {
  Q_OBJECT
public:
  enum class Style { waveformBars, monogram };

  OrvindleBadgeLogo(double size, Style style, QWidget* parent = nullptr);

  double size() const { return size_; }
  void setSize(double size);
  Style style() const { return style_; }
  void setStyle(Style style);

  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  double size_;
  Style style_;
};

} // namespace orv
