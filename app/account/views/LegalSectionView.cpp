/*
 * Stacks a wrapped title and one row per item, and paints the rounded card behind them. The labels
 * get their colours in the constructor, while the card's colours are resolved at each paint, which
 * is why `dark_` is kept.
 */
#include "app/account/views/LegalSectionView.h"

#include "app/account/views/AuthPainting.h"
#include "app/account/views/LegalItemRow.h"
#include "app/design/Theme.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace orv {

namespace {
constexpr double cardRadius = 10;
}

LegalSectionView::LegalSectionView(const LegalContentSection& section, bool dark, QWidget* parent)
    : QWidget(parent), dark_(dark) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(8);
  auto* title = new QLabel(QString::fromStdString(section.title), this);
  title->setObjectName("sectionTitle");
  title->setTextFormat(Qt::PlainText);
  title->setWordWrap(true);
  title->setFont(AuthPainting::font(Theme::headlineFont));
  QPalette p = title->palette();
  p.setColor(QPalette::WindowText, AuthPainting::resolved(Theme::primaryText, dark));
  title->setPalette(p);
  column->addWidget(title);
  // Rows follow the order of the section's items; a section without items shows its title alone.
  for (const auto& item : section.items)
    column->addWidget(new LegalItemRow(item, dark, this));
  // Vertically the size hint is the lower bound, so a long document scrolls instead of squeezing
  // its cards.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

void LegalSectionView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Inset by half of the 0.5 outline, to keep the stroke inside the widget.
  QRectF card = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
  painter.fillPath(AuthPainting::rounded(card, cardRadius),
                   AuthPainting::resolved(Theme::cardFill, dark_));
  AuthPainting::outline(painter, card, cardRadius, AuthPainting::resolved(Theme::hairline, dark_),
                        0.5);
}

} // namespace orv
