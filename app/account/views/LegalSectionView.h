#pragma once

#include "app/account/LegalContentSection.h"

#include <QWidget>

namespace orv {

// A section of a legal document as a card: its title over its items, on a rounded card with a
// hairline edge, as wide as offered.
class LegalSectionView : public QWidget {
  Q_OBJECT
public:
  LegalSectionView(const LegalContentSection& section, bool dark, QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  bool dark_;
};

} // namespace orv
