/*
 * Builds a left-aligned bold heading that takes the full width. Its colour is resolved for light
 * or dark once, at construction, and written into the style sheet, alpha included.
 */
#include "app/settings/views/SettingsSectionLabel.h"

#include "app/dictation/take/views/Palette.h"

namespace orv {

SettingsSectionLabel::SettingsSectionLabel(const std::string& text, QWidget* parent)
    : QLabel(QString::fromStdString(text), parent) {
  setFont(Palette::font(20, QFont::Bold));
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  setAccessibleDescription("heading");
  setStyleSheet(
      QString("color: %1")
          .arg(Palette::textPrimary.resolved(Palette::isDark(*this)).name(QColor::HexArgb)));
}

} // namespace orv
