#include "app/account/views/AuthSecondaryPillButton.h"

#include "app/account/views/AuthPainting.h"
#include "app/account/views/AuthPillButtonStyle.h"
#include "app/dictation/take/views/Palette.h"
#include "app/design/Theme.h"

#include <QPainter>
#include <cmath>

namespace orv {
namespace {
QFont secondaryTitleFont() {
  return Palette::font(14, QFont::Medium);
}
} // namespace

AuthSecondaryPillButton::AuthSecondaryPillButton(QString title, std::function<void()> action,
                                                 QWidget* parent)
    : QAbstractButton(parent), action_(std::move(action)) {
  setText(title);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (action_)
      action_();
  });
}

QSize AuthSecondaryPillButton::sizeHint() const {
  return {int(std::ceil(AuthPainting::textWidth(secondaryTitleFont(), text()) + 44)), 44};
}

void AuthSecondaryPillButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setOpacity(AuthPillButtonStyle::opacity(isDown()));
  QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.fillPath(AuthPainting::rounded(box, 12), AuthPainting::dark(Theme::fieldFill));
  AuthPainting::outline(painter, box, 12, AuthPainting::white(0.14), 1);
  painter.setFont(secondaryTitleFont());
  painter.setPen(Qt::white);
  painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace orv
