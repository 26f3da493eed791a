/*
 * Lays out a bullet sign and a LegalText side by side, colouring the sign once from the `dark`
 * flag.
 */
#include "app/account/views/LegalBullet.h"

#include "app/account/views/AuthPainting.h"
#include "app/account/views/LegalText.h"
#include "app/design/Theme.h"

#include <QHBoxLayout>

namespace orv {

LegalBullet::LegalBullet(const QString& text, bool dark, QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  auto* sign = new QLabel(tr("\u2022"), this);
  sign->setObjectName("bulletSign");
  sign->setFont(AuthPainting::font(Theme::captionFont));
  QPalette p = sign->palette();
  p.setColor(QPalette::WindowText, AuthPainting::resolved(Theme::accent, dark));
  sign->setPalette(p);
  row->addWidget(sign, 0, Qt::AlignTop);
  // The stretch of 1 gives the text the width left beside the sign, and the text wraps within it.
  row->addWidget(new LegalText(text, LegalTextStyle::body, dark, this), 1);
}

} // namespace orv
