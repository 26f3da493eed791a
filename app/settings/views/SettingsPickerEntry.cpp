#include "app/settings/views/SettingsPickerEntry.h"

#include "app/dictation/take/views/Palette.h"
#include "app/settings/views/SettingsGlyph.h"

#include <QHBoxLayout>
#include <QLabel>

namespace orv {
namespace {

QLabel* entryLabel(const QString& text, const PaletteColor& colour, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(Palette::font(14, QFont::Normal));
  label->setStyleSheet(
      QString("color: %1").arg(colour.resolved(Palette::isDark(*parent)).name(QColor::HexArgb)));
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

} // namespace

SettingsPickerEntry::SettingsPickerEntry(const Look& look, QWidget* parent)
    : QAbstractButton(parent), look_(look) {
  setCursor(Qt::PointingHandCursor);
  setAccessibleName(QString::fromStdString(look.text));
  setCheckable(false);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 8, 8, 8);
  row->setSpacing(8);
  row->addWidget(entryLabel(QString::fromStdString(look.text), Palette::textPrimary, this));
  if (look.secondary)
    row->addWidget(entryLabel("(" + QString::fromStdString(*look.secondary) + ")",
                              Palette::textSecondary, this));
  if (look.bluetooth) {
    auto* symbol = new SettingsGlyph("wave.3.right", 10, Palette::textSecondary, this);
    symbol->setObjectName("bluetooth");
    symbol->setAccessibleName("Bluetooth");
    row->addWidget(symbol, 0, Qt::AlignVCenter);
  }
  row->addStretch(1);
  if (look.checked) {
    auto* check = new SettingsGlyph("checkmark", 14, Palette::accent, this);
    check->setObjectName("checkmark");
    row->addWidget(check, 0, Qt::AlignVCenter);
  }
}

QSize SettingsPickerEntry::sizeHint() const {
  return layout()->sizeHint();
}

} // namespace orv
