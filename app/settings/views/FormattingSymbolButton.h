#pragma once

#include "app/dictation/take/views/PaletteColor.h"

#include <QAbstractButton>

#include <optional>
#include <string>

namespace orv {

// A plain button that draws one symbol, optionally centred on a filled circle (the delete
// control of a rule, the remove button of a place).
class FormattingSymbolButton : public QAbstractButton {
  Q_OBJECT
public:
  FormattingSymbolButton(std::string symbol, double points, QFont::Weight weight,
                         PaletteColor colour, std::optional<PaletteColor> circle, int side,
                         QWidget* parent = nullptr);
  const std::string& symbol() const { return symbol_; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  std::string symbol_;
  double points_;
  QFont::Weight weight_;
  PaletteColor colour_;
  std::optional<PaletteColor> circle_;
};

} // namespace orv
