#include "app/design/views/DesignComboBox.h"

#include "app/design/AppColor.h"
#include "app/design/views/QtTokens.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

#include <algorithm>

namespace orv {
namespace {

constexpr int comboSidePadding = 12;
constexpr int comboChevronWidth = 10;
constexpr int comboGap = 12;
constexpr int comboHeight = 28;

} // namespace

DesignComboBox::DesignComboBox(QWidget* parent) : QComboBox(parent) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  // The styled delegate lets the list's style sheet give each entry its room and shape.
  setItemDelegate(new QStyledItemDelegate(this));
}

QSize DesignComboBox::sizeHint() const {
  int widest = 0;
  for (int i = 0; i < count(); ++i)
    widest = std::max(widest, fontMetrics().horizontalAdvance(itemText(i)));
  return {comboSidePadding * 2 + widest + comboGap + comboChevronWidth,
          std::max(comboHeight, fontMetrics().height() + 12)};
}

QSize DesignComboBox::minimumSizeHint() const {
  return sizeHint();
}

void DesignComboBox::showPopup() {
  // The list takes the colours of the appearance it opens in, with room around each entry.
  if (QAbstractItemView* list = view()) {
    auto css = [](const DynamicColor& c) { return toQColor(c).name(QColor::HexArgb); };
    list->setStyleSheet(
        QString("QListView { background: %1; color: %2; border: 1px solid %3; padding: 4px;"
                " outline: none; }"
                " QListView::item { padding: 6px 10px; border-radius: 6px; }"
                " QListView::item:selected { background: %4; color: %5; }")
            .arg(css(AppColor::surface), css(AppColor::textPrimary), css(AppColor::borderStrong),
                 css(AppColor::accent), toQColor(AppColor::textPrimary.light).name()));
    list->setFont(font());
    list->installEventFilter(this);
  }
  QComboBox::showPopup();
}

bool DesignComboBox::eventFilter(QObject* watched, QEvent* event) {
  // The list's window is a pop-up, so a page's Escape shortcut would see the key first and
  // leave the page; claimed here, the key reaches the list, which closes.
  if (watched == view() && event->type() == QEvent::ShortcutOverride &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
    event->accept();
    return true;
  }
  return QComboBox::eventFilter(watched, event);
}

void DesignComboBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF field = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(hasFocus() ? QPen(toQColor(AppColor::textPrimary), 1.5) : Qt::NoPen);
  painter.setBrush(toQColor(AppColor::surfaceTertiary));
  painter.drawRoundedRect(field, 6, 6);
  const QColor ink = toQColor(isEnabled() ? AppColor::textPrimary : AppColor::textTertiary);
  const QRectF text =
      field.adjusted(comboSidePadding, 0, -(comboSidePadding + comboGap + comboChevronWidth), 0);
  painter.setPen(ink);
  painter.setFont(font());
  painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(currentText(), Qt::ElideRight, int(text.width())));
  // The chevron, pointing down.
  const double cx = field.right() - comboSidePadding - comboChevronWidth / 2.0;
  const double cy = field.center().y();
  QPainterPath chevron;
  chevron.moveTo(cx - 4, cy - 2);
  chevron.lineTo(cx, cy + 2);
  chevron.lineTo(cx + 4, cy - 2);
  painter.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(chevron);
}

} // namespace orv
