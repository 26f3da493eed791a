#include "app/settings/views/SettingsCard.h"

#include "app/dictation/take/views/Palette.h"

#include <QGraphicsEffect>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace orv {
namespace {

// Draws the card's content at an opacity. It asks for the content in its own coordinates: a
// picture kept in the screen's would be drawn where the card was before its page scrolled.
class CardContentDimming final : public QGraphicsEffect {
public:
  explicit CardContentDimming(QObject* parent) : QGraphicsEffect(parent) {}
  double opacity = 1;

protected:
  void draw(QPainter* painter) override {
    if (opacity >= 1) {
      drawSource(painter);
      return;
    }
    QPoint offset;
    const QPixmap content = sourcePixmap(Qt::LogicalCoordinates, &offset);
    painter->save();
    painter->setOpacity(painter->opacity() * opacity);
    painter->drawPixmap(offset, content);
    painter->restore();
  }
};

} // namespace

SettingsCard::SettingsCard(QWidget* parent) : QFrame(parent) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  content_ = new QWidget(this);
  outer->addWidget(content_);
  dimming_ = new CardContentDimming(content_);
  content_->setGraphicsEffect(dimming_);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QVBoxLayout* SettingsCard::column(int inset, int spacing) {
  if (!column_) {
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(inset, inset, inset, inset);
    column_->setSpacing(spacing);
    column_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  }
  return column_;
}

void SettingsCard::setContentOpacity(double opacity) {
  auto* dimming = static_cast<CardContentDimming*>(dimming_);
  if (dimming->opacity == opacity)
    return;
  dimming->opacity = opacity;
  dimming->update();
}

double SettingsCard::contentOpacity() const {
  return static_cast<const CardContentDimming*>(dimming_)->opacity;
}

void SettingsCard::paintShape(QPainter& painter, const QRectF& rect, double radius,
                              const QColor& fill, const QColor& border, double borderWidth) {
  painter.setRenderHint(QPainter::Antialiasing);
  const double inset = borderWidth / 2;
  QPainterPath shape;
  shape.addRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius, radius);
  painter.fillPath(shape, fill);
  painter.setPen(QPen(border, borderWidth));
  painter.drawPath(shape);
}

void SettingsCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const bool dark = Palette::isDark(*this);
  paintShape(painter, QRectF(rect()), 16, Palette::surface.resolved(dark),
             Palette::hairline.resolved(dark), 0.5);
}

} // namespace orv
