#include "app/settings/views/SoftButton.h"

#include "app/dictation/take/views/Palette.h"

namespace orv {

SoftButton::SoftButton(const std::string& title, std::function<void()> action, QWidget* parent)
    : QPushButton(QString::fromStdString(title), parent) {
  setFont(Palette::font(11, QFont::Medium));
  setCursor(Qt::PointingHandCursor);
  setFlat(true);
  const bool dark = Palette::isDark(*this);
  setStyleSheet(QString("QPushButton { background: %1; color: %2; border: none;"
                        " border-radius: 6px; padding: 7px 14px; }")
                    .arg(Palette::panelFill.resolved(dark).name(QColor::HexArgb),
                         Palette::textPrimary.resolved(dark).name(QColor::HexArgb)));
  connect(this, &QPushButton::clicked, this, [action = std::move(action)] {
    if (action)
      action();
  });
}

} // namespace orv
