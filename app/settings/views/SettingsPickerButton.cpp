#include "app/settings/views/SettingsPickerButton.h"

#include "app/dictation/take/views/Palette.h"
#include "app/settings/views/SettingsGlyph.h"
#include "app/settings/views/SettingsRow.h"
#include "app/settings/views/SettingsSymbol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace orv {

SettingsPickerButton::SettingsPickerButton(const QString& accessibleName, bool singleLine,
                                           QWidget* parent)
    : QAbstractButton(parent) {
  setAccessibleName(accessibleName);
  setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 8, 12, 8);
  row->setSpacing(12);
  text_ = new QLabel(this);
  text_->setFont(Palette::font(12, QFont::Normal));
  text_->setWordWrap(!singleLine);
  text_->setStyleSheet(
      QString("color: %1")
          .arg(Palette::textPrimary.resolved(Palette::isDark(*this)).name(QColor::HexArgb)));
  text_->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(text_, 0, Qt::AlignVCenter);
  row->addWidget(new SettingsGlyph("chevron.down", 10, Palette::textPrimary, this), 0,
                 Qt::AlignVCenter);
}

void SettingsPickerButton::setChoice(const QString& text, const QString& accessibleValue) {
  text_->setText(text);
  setAccessibleDescription(accessibleValue);
  setProperty("accessibleValue", accessibleValue);
  updateGeometry();
}

QString SettingsPickerButton::choice() const {
  return text_->text();
}

QHBoxLayout* SettingsPickerButton::pickerRow(const std::string& symbol, const std::string& title,
                                             const std::string& description,
                                             SettingsPickerButton* button, QWidget* owner) {
  auto* row = new QHBoxLayout();
  row->setSpacing(16);
  row->addWidget(new SettingsSymbol(symbol, owner), 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout();
  texts->setSpacing(3);
  auto [titleLabel, descriptionLabel] = SettingsRow::rowText(title, description, owner);
  texts->addWidget(titleLabel);
  texts->addWidget(descriptionLabel);
  row->addLayout(texts, 1);
  row->addSpacing(8);
  row->addWidget(button, 0, Qt::AlignVCenter);
  return row;
}

QSize SettingsPickerButton::sizeHint() const {
  return layout()->sizeHint();
}

void SettingsPickerButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Palette::panelFill.resolved(Palette::isDark(*this)));
  painter.drawRoundedRect(QRectF(rect()), 6, 6);
}

} // namespace orv
