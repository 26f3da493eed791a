/*
 * Lays out one entry of a picker's list and paints its focus highlight. The labels report the
 * width of their whole text as their size hint, the layout adds them up, and the entry passes the
 * sum on, so the popover can widen to fit; where it can't, each label shortens itself when
 * resized. The look is read once, in the constructor, so a changed choice needs a new entry.
 */
#include "app/settings/views/SettingsPickerEntry.h"

#include "app/dictation/take/views/Palette.h"
#include "app/settings/views/SettingsGlyph.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>

namespace orv {
namespace {

// A line of the entry that gives way to the check mark: too long for the popover, it ends in an
// ellipsis and the whole text is the tool tip.
class PickerEntryText final : public QLabel {
public:
  PickerEntryText(QString text, QWidget* parent) : QLabel(parent), full_(std::move(text)) {
    setText(full_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  }
  // Measured from full_, not from the text shown: otherwise a label once cut would ask for only
  // its cut width and not grow back.
  QSize sizeHint() const override {
    return {fontMetrics().horizontalAdvance(full_) + 1, QLabel::sizeHint().height()};
  }
  // A small minimum lets the layout squeeze the label below its hint, down to about one letter and
  // an ellipsis.
  QSize minimumSizeHint() const override {
    return {fontMetrics().horizontalAdvance(QStringLiteral("M\u2026")), sizeHint().height()};
  }

protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    const QString shown = fontMetrics().elidedText(full_, Qt::ElideRight, width());
    // Only a real change is set, since setText asks for a new layout, which may resize the label
    // again.
    if (shown != text())
      setText(shown);
    setToolTip(shown == full_ ? QString() : full_);
  }

private:
  QString full_;
};

QLabel* entryLabel(const QString& text, const PaletteColor& colour, QWidget* parent) {
  auto* label = new PickerEntryText(text, parent);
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
  setFocusPolicy(Qt::StrongFocus);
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
  // The stretch takes the spare width and so holds the check mark at the far edge.
  row->addStretch(1);
  if (look.checked) {
    auto* check = new SettingsGlyph("checkmark", 14, Palette::accent, this);
    check->setObjectName("checkmark");
    row->addWidget(check, 0, Qt::AlignVCenter);
  }
}

void SettingsPickerEntry::paintEvent(QPaintEvent*) {
  if (!hasFocus())
    return;
  QColor fill = Palette::accent.resolved(Palette::isDark(*this));
  fill.setAlphaF(0.18f);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawRoundedRect(QRectF(rect()), 6, 6);
}

QSize SettingsPickerEntry::sizeHint() const {
  return layout()->sizeHint();
}

} // namespace orv
