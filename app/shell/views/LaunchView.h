#pragma once

#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;

namespace orv {

// The short launch screen: the wordmark and the icon fading and scaling in.
class LaunchView final : public QWidget {
  Q_OBJECT
  Q_PROPERTY(double iconScale READ iconScale WRITE setIconScale)
  Q_PROPERTY(double wordmarkOpacity READ wordmarkOpacity WRITE setWordmarkOpacity)
public:
  explicit LaunchView(QWidget* parent = nullptr);

  double wordmarkOpacity() const { return wordmarkOpacity_; }
  void setWordmarkOpacity(double opacity);
  double iconOpacity() const;
  double iconScale() const { return iconScale_; }
  void setIconScale(double scale);

  // The application icon, drawn once: also the windows' icon.
  static QPixmap appIcon(int side);

signals:
  // After the view has painted for the first time.
  void firstPainted();

protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  QLabel* wordmark_;
  QLabel* icon_;
  QGraphicsOpacityEffect* iconEffect_;
  double iconScale_ = 0.82;
  double wordmarkOpacity_ = 0;
  bool animated_ = false;
  bool painted_ = false;
};

} // namespace orv
