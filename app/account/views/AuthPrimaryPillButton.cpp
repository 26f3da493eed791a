#include "app/account/views/AuthPrimaryPillButton.h"

#include "app/account/views/AuthPainting.h"
#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/design/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace orv {
namespace {
constexpr double primaryRadius = 12;
constexpr double primaryItemGap = 8;
constexpr double arrowSide = 12;
QFont primaryTitleFont() {
  return Palette::font(14, QFont::DemiBold);
}
QFont reasonFont() {
  return Palette::font(Theme::captionFont.size, QFont::Normal);
}
} // namespace

AuthPrimaryPillButton::AuthPrimaryPillButton(QString title, bool showsArrow, bool isLoading,
                                             bool isDisabled, std::optional<QString> disabledReason,
                                             std::function<void()> action, QWidget* parent,
                                             Clock& clock)
    : QAbstractButton(parent), action_(std::move(action)), showsArrow_(showsArrow),
      isLoading_(isLoading), isDisabled_(isDisabled), disabledReason_(std::move(disabledReason)),
      spinner_(*this, clock) {
  setText(title);
  setFocusPolicy(Qt::NoFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (action_)
      action_();
  });
  refresh();
}

void AuthPrimaryPillButton::setShowsArrow(bool on) {
  showsArrow_ = on;
  refresh();
}
void AuthPrimaryPillButton::setIsLoading(bool on) {
  isLoading_ = on;
  refresh();
}
void AuthPrimaryPillButton::setIsDisabled(bool on) {
  isDisabled_ = on;
  refresh();
}
void AuthPrimaryPillButton::setDisabledReason(std::optional<QString> reason) {
  disabledReason_ = std::move(reason);
  refresh();
}

void AuthPrimaryPillButton::refresh() {
  setEnabled(!isDisabled_ && !isLoading_);
  spinner_.setRunning(isLoading_);
  setAccessibleName(isLoading_ ? text() + " (loading)" : text());
  setAccessibleDescription(reasonAccessibleLabel());
  updateGeometry();
  update();
}

bool AuthPrimaryPillButton::showsReason() const {
  return isDisabled_ && !isLoading_ && disabledReason_ && !disabledReason_->isEmpty();
}

QString AuthPrimaryPillButton::reasonAccessibleLabel() const {
  if (!showsReason())
    return {};
  return text() + " is not available yet. " + *disabledReason_;
}

double AuthPrimaryPillButton::pillWidth() const {
  double content = ProgressSpinner::size;
  if (!isLoading_) {
    content = AuthPainting::textWidth(primaryTitleFont(), text());
    if (showsArrow_)
      content += primaryItemGap + arrowSide;
  }
  return std::ceil(content + 2 * sidePadding);
}

QRectF AuthPrimaryPillButton::pillRect() const {
  double w = pillWidth();
  return QRectF(width() - w, 0, w, pillHeight);
}

double AuthPrimaryPillButton::reasonHeight(double width) const {
  if (!showsReason())
    return 0;
  QFontMetricsF metrics(reasonFont());
  QRectF bound = metrics.boundingRect(QRectF(0, 0, std::max(1.0, width), 1e6),
                                      Qt::AlignRight | Qt::TextWordWrap, *disabledReason_);
  return reasonGap + std::ceil(bound.height());
}

QSize AuthPrimaryPillButton::sizeHint() const {
  double w = pillWidth();
  if (showsReason())
    w = std::max(w, AuthPainting::textWidth(reasonFont(), *disabledReason_));
  w = std::ceil(w);
  return {int(w), int(pillHeight + reasonHeight(w))};
}

int AuthPrimaryPillButton::heightForWidth(int width) const {
  return int(pillHeight + reasonHeight(width));
}

bool AuthPrimaryPillButton::hitButton(const QPoint& pos) const {
  return pillRect().contains(pos);
}

void AuthPrimaryPillButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QRectF pill = pillRect();
  bool greyed = isDisabled_ && !isLoading_;
  painter.fillPath(AuthPainting::rounded(pill, primaryRadius), greyed
                                                            ? AuthPainting::dark(Theme::fieldFill)
                                                            : AuthPainting::dark(Theme::accent));
  if (greyed)
    AuthPainting::innerOutline(painter, pill, primaryRadius, AuthPainting::dark(Theme::hairline), 0.5);
  if (isLoading_) {
    QRectF box(pill.center() - QPointF(ProgressSpinner::size / 2, ProgressSpinner::size / 2),
               QSizeF(ProgressSpinner::size, ProgressSpinner::size));
    spinner_.paint(painter, box, Qt::black);
  } else {
    QColor ink = isDisabled_ ? AuthPainting::dark(Theme::secondaryText) : QColor(Qt::black);
    QRectF inner = pill.adjusted(sidePadding, 0, -sidePadding, 0);
    double titleWidth = AuthPainting::textWidth(primaryTitleFont(), text());
    painter.setFont(primaryTitleFont());
    painter.setPen(ink);
    painter.drawText(QRectF(inner.left(), inner.top(), titleWidth + 1, inner.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
    if (showsArrow_) {
      QRectF arrow(inner.right() - arrowSide, pill.center().y() - arrowSide / 2, arrowSide,
                   arrowSide);
      SymbolGlyph::draw(painter, "arrow.right", arrow, arrowSide, QFont::Bold, ink);
    }
  }
  if (showsReason()) {
    painter.setFont(reasonFont());
    painter.setPen(AuthPainting::dark(Theme::secondaryText));
    painter.drawText(QRectF(0, pillHeight + reasonGap, width(), height()),
                     Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap, *disabledReason_);
  }
}

} // namespace orv
