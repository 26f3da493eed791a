#include "app/settings/views/SettingsCard.h"

#include "app/dictation/take/views/Palette.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace orv {

SettingsCard::SettingsCard(QWidget* parent) : QFrame(parent) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  content_ = new QWidget(this);
  outer->addWidget(content_);
  dimming_ = new QGraphicsOpacityEffect(content_);
  dimming_->setOpacity(1);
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
  dimming_->setOpacity(opacity);
}

double SettingsCard::contentOpacity() const {
  return dimming_->opacity();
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
