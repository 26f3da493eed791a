#pragma once

#include <QComboBox>

namespace orv {

// A drop-down list in the application's own look: the choice on a softly filled rounded field
// with a chevron, and a list of the same colours. Keyboard and mouse work as in any combo box;
// Escape in the open list closes only the list, before any shortcut of the page sees it.
class DesignComboBox : public QComboBox {
  Q_OBJECT
public:
  explicit DesignComboBox(QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  void showPopup() override;

protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace orv
