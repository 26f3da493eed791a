#pragma once

#include "app/account/LegalItem.h"

#include <QWidget>

namespace orv {

// One item of a legal section: a paragraph in the item's style, or a bullet point.
class LegalItemRow : public QWidget {
  Q_OBJECT
public:
  LegalItemRow(const LegalItem& item, bool dark, QWidget* parent = nullptr);
  const LegalItem& item() const { return item_; }

private:
  LegalItem item_;
};

} // namespace orv
