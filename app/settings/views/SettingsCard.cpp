/*
 * Paints a rounded card and holds a content widget with a veil above it. Callers fill the content
 * through the layout from column and fade it through setContentOpacity, which changes only the
 * veil. The veil is in no layout, so its geometry is set by hand at each resize and each change of
 * opacity.
 */
#include "app/settings/views/SettingsCard.h"

#include "app/dictation/take/views/Palette.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace orv {
namespace {

// Laid over a card's content, the card's own colour at the strength that leaves the content
// showing at the card's opacity: the same picture as drawing the content see-through on the
// card, without an effect that keeps a picture of the content (a scrolled page showed it twice).
class CardVeil final : public QWidget {
public:
  explicit CardVeil(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
  }
  double strength = 0;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor veil = Palette::surface.resolved(Palette::isDark(*this));
    veil.setAlphaF(float(strength));
    QPainterPath inside;
    // Starting 0.5 inside with a radius of 16 - 0.5 = 15.5, the veil leaves the card's half-point
    // border at full strength.
    inside.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 15.5, 15.5);
    painter.fillPath(inside, veil);
  }
};

} // namespace

SettingsCard::SettingsCard(QWidget* parent) : QFrame(parent) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  content_ = new QWidget(this);
  outer->addWidget(content_);
  veil_ = new CardVeil(this);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// Only the first call sets the inset and spacing; later calls return the same layout and ignore
// their arguments.
QVBoxLayout* SettingsCard::column(int inset, int spacing) {
  if (!column_) {
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(inset, inset, inset, inset);
    column_->setSpacing(spacing);
    column_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  }
  return column_;
}

// An opacity of 0.4 gives a veil of strength 0.6, and 1 or more hides it. The clamp applies to the
// veil alone: contentOpacity returns the value as it was passed.
void SettingsCard::setContentOpacity(double opacity) {
  opacity_ = opacity;
  auto* veil = static_cast<CardVeil*>(veil_);
  veil->strength = 1 - std::clamp(opacity, 0.0, 1.0);
  veil->setGeometry(rect());
  veil->setVisible(veil->strength > 0);
  veil->raise();
  veil->update();
}

double SettingsCard::contentOpacity() const {
  return opacity_;
}

void SettingsCard::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  veil_->setGeometry(rect());
}

// The outline is centred on its path, so the path is drawn in by half the border width, 0.25 for a
// border of 0.5, to keep the stroke inside `rect`. drawPath also fills with the painter's current
// brush, so the painter should come without one; its pen is left changed.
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
