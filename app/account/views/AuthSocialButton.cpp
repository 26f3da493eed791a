/*
 * Paints a rounded 44-high button that shows either a mark with a title or a spinner, and runs a
 * stored callback on a click. Loading and disabled are separate flags; the constructor and both
 * setters go through refresh(), which brings the enabled state, the spinner and the picture into
 * line with them. The size hint, the fit test and the painting use the same icon width, gap and
 * title font, so they agree on how wide the content is.
 */
#include "app/account/views/AuthSocialButton.h"

#include "app/account/views/AuthPainting.h"
#include "app/account/views/AuthPillButtonStyle.h"
#include "app/account/views/MicrosoftSquaresLogo.h"
#include "app/design/Theme.h"
#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"

#include <QPainter>

namespace orv {
namespace {
constexpr double socialItemGap = 10;
QFont socialTitleFont() {
  return Palette::font(13, QFont::Medium);
}
QFont googleFont() {
  return Palette::font(16, QFont::Bold);
}
} // namespace

AuthSocialButton::AuthSocialButton(QString title, Icon icon, bool isLoading, bool isDisabled,
                                   std::function<void()> action, QWidget* parent, Clock& clock)
    : QAbstractButton(parent), action_(std::move(action)), icon_(icon), isLoading_(isLoading),
      isDisabled_(isDisabled), spinner_(*this, clock) {
  setText(title);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (action_)
      action_();
  });
  refresh();
}

void AuthSocialButton::setIsLoading(bool on) {
  isLoading_ = on;
  refresh();
}

void AuthSocialButton::setIsDisabled(bool on) {
  isDisabled_ = on;
  refresh();
}

// Both flags are combined here, so the end of a load does not enable a button that is still
// disabled. A disabled QAbstractButton takes no clicks, which keeps the action from being started
// again while it loads.
void AuthSocialButton::refresh() {
  setEnabled(!isDisabled_ && !isLoading_);
  spinner_.setRunning(isLoading_);
  update();
}

double AuthSocialButton::drawnOpacity() const {
  return isDisabled_ ? 0.45 : 1.0;
}

// Asks for 40 beyond the content, while textFits() settles for 24. An icon of 16 and a title of
// 120 make 16 + 10 + 120 = 146, so the hint is 186 and the content fits from a width of 170 up.
QSize AuthSocialButton::sizeHint() const {
  return {
      int(iconWidth() + socialItemGap + AuthPainting::textWidth(socialTitleFont(), text()) + 40),
      44};
}

bool AuthSocialButton::textFits() const {
  return iconWidth() + socialItemGap + AuthPainting::textWidth(socialTitleFont(), text()) + 24 <=
         width();
}

double AuthSocialButton::iconWidth() const {
  switch (icon_) {
  case Icon::google:
    return AuthPainting::textWidth(googleFont(), "G");
  case Icon::microsoft:
    return MicrosoftSquaresLogo::frame;
  case Icon::email:
    return 16;
  }
  return 0;
}

void AuthSocialButton::paintIcon(QPainter& painter, const QRectF& box) const {
  switch (icon_) {
  case Icon::google:
    painter.setFont(googleFont());
    painter.setPen(QColor::fromRgbF(0.4f, 0.65f, 1.0f));
    painter.drawText(box, Qt::AlignCenter, "G");
    break;
  case Icon::microsoft:
    MicrosoftSquaresLogo::paint(painter, box.center() - QPointF(MicrosoftSquaresLogo::frame / 2,
                                                                MicrosoftSquaresLogo::frame / 2));
    break;
  case Icon::email:
    SymbolGlyph::draw(painter, "envelope.fill", box, 14, QFont::Medium, AuthPainting::white(0.85));
    break;
  }
}

void AuthSocialButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setOpacity(drawnOpacity() * AuthPillButtonStyle::opacity(isDown()));
  // Half a pixel in, so that a stroke 1 wide centred on this edge stays inside the widget.
  QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.fillPath(AuthPainting::rounded(box, 12), AuthPainting::dark(Theme::fieldFill));
  AuthPainting::outline(painter, box, 12, AuthPainting::white(0.12), 1);
  QPointF c = QRectF(rect()).center();
  if (isLoading_) {
    double s = ProgressSpinner::size;
    spinner_.paint(painter, QRectF(c - QPointF(s / 2, s / 2), QSizeF(s, s)), Qt::white);
    return;
  }
  // Mark and title are centred as one group: at a width of 300, a total of 146 starts at 150 - 73
  // = 77, and the title at 77 + 16 + 10 = 103.
  double titleWidth = AuthPainting::textWidth(socialTitleFont(), text());
  double total = iconWidth() + socialItemGap + titleWidth;
  double x = c.x() - total / 2;
  paintIcon(painter, QRectF(x, c.y() - 10, iconWidth(), 20));
  painter.setFont(socialTitleFont());
  painter.setPen(Qt::white);
  painter.drawText(QRectF(x + iconWidth() + socialItemGap, 0, titleWidth + 1, height()),
                   Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace orv
