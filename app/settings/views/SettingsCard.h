#pragma once

#include <QFrame>

class QPainter;
class QVBoxLayout;

namespace orv {

// A settings card: full width, the window background with 16-point rounded corners and a
// half-point hairline border. Callers fill `content()` with their own padding; its opacity dims the
// content, never the card itself.
class SettingsCard : public QFrame {
  Q_OBJECT
public:
  explicit SettingsCard(QWidget* parent = nullptr);
  QWidget* content() const { return content_; }
  // The content's column, inset `inset` points on every side.
  QVBoxLayout* column(int inset, int spacing);
  void setContentOpacity(double opacity);
  double contentOpacity() const;
  // A rounded shape filled and outlined inside its edge (the card's, a chip's).
  static void paintShape(QPainter& painter, const QRectF& rect, double radius, const QColor& fill,
                         const QColor& border, double borderWidth);

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  QWidget* content_;
  QVBoxLayout* column_ = nullptr;
  QWidget* veil_;
  double opacity_ = 1;
};

} // namespace orv
