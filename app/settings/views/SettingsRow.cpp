#include "app/settings/views/SettingsRow.h"

#include "app/dictation/take/views/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orv {

SettingsRow::SettingsRow(const std::string& title, const std::optional<std::string>& description,
                         QWidget* trailing, QWidget* parent)
    : QWidget(parent), trailing_(trailing) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(22, 20, 22, 20);
  row->setSpacing(12);
  auto* texts = new QVBoxLayout();
  texts->setSpacing(3);
  title_ = new QLabel(QString::fromStdString(title), this);
  title_->setFont(Palette::font(14, QFont::Medium));
  texts->addWidget(title_);
  if (description) {
    description_ = new QLabel(QString::fromStdString(*description), this);
    description_->setFont(Palette::font(12, QFont::Normal));
    description_->setWordWrap(true);
    texts->addWidget(description_);
  }
  row->addLayout(texts, 1);
  row->addWidget(trailing_, 0, Qt::AlignVCenter);
  const bool dark = Palette::isDark(*this);
  title_->setStyleSheet(
      QString("color: %1").arg(Palette::textPrimary.resolved(dark).name(QColor::HexArgb)));
  if (description_)
    description_->setStyleSheet(
        QString("color: %1").arg(Palette::iconGrey.resolved(dark).name(QColor::HexArgb)));
}

} // namespace orv
