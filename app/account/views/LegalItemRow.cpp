/*
 * Turns one legal item into one child widget, chosen by the item's kind, and keeps a copy of the
 * item for later reading.
 */
#include "app/account/views/LegalItemRow.h"

#include "app/account/views/LegalBullet.h"
#include "app/account/views/LegalText.h"

#include <QVBoxLayout>

namespace orv {

LegalItemRow::LegalItemRow(const LegalItem& item, bool dark, QWidget* parent)
    : QWidget(parent), item_(item) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  QString text = QString::fromStdString(item.text);
  // Each case below sets this. A new kind needs its own case too, or the pointer stays null and
  // the row has no widget to lay out.
  QWidget* shown = nullptr;
  switch (item.kind) {
  case LegalItem::Kind::text:
    shown = new LegalText(text, LegalTextStyle::body, dark, this);
    break;
  case LegalItem::Kind::strong:
    shown = new LegalText(text, LegalTextStyle::strong, dark, this);
    break;
  case LegalItem::Kind::note:
    shown = new LegalText(text, LegalTextStyle::note, dark, this);
    break;
  case LegalItem::Kind::accent:
    shown = new LegalText(text, LegalTextStyle::accent, dark, this);
    break;
  case LegalItem::Kind::bullet:
    shown = new LegalBullet(text, dark, this);
    break;
  }
  layout->addWidget(shown);
}

} // namespace orv
