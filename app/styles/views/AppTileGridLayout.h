#pragma once

#include <QLayout>
#include <QRectF>

#include <functional>
#include <optional>
#include <vector>

namespace orv {

// Tiles in equal columns, none narrower than minimumTileWidth (but one column in a narrower
// space); each row as high as its tallest tile. While a tile is selected the last two children
// are the detail panel and the notch: the notch sits under the selected tile, panelGap below its
// row, and the panel spans the full width under the notch, overlapping its base by half a point.
// Frames are computed afresh for every request.
class AppTileGridLayout : public QLayout {
public:
  struct Frames {
    std::vector<QRectF> frames; // one per child, in child order
    double height = 0;
  };
  // Answers the height of child `index` when offered `width`.
  using HeightOf = std::function<double(int index, double width)>;

  explicit AppTileGridLayout(QWidget* parent = nullptr);
  ~AppTileGridLayout() override;

  std::optional<int> selectedIndex;
  double minimumTileWidth = 92;
  double spacing = 4;
  double panelGap = 4;

  Frames frames(int count, double width, const HeightOf& heightOf) const;
  // The frames of this layout's children for a width.
  Frames frames(double width) const;

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  void setGeometry(const QRect& rect) override;
  Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }

private:
  double fallbackWidth() const { return (minimumTileWidth + spacing) * 8; }
  std::vector<QLayoutItem*> items_;
};

} // namespace orv
