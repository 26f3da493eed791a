#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

namespace orv {

// The small indeterminate spinner of the settings pages: an arc that turns while shown.
class SettingsSpinner : public QWidget {
  Q_OBJECT
public:
  explicit SettingsSpinner(QColor colour, int side = 14, QWidget* parent = nullptr);
  void setColour(QColor colour);

protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  QColor colour_;
  QTimer* turn_;
  int angle_ = 0;
};

} // namespace orv
