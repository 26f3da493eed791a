/*
 * Paints the whole account button by hand. The setters store what to show and ask for a repaint;
 * paintEvent then draws the card, the avatar, two lines of text and, at the right, the spinner or
 * the mark with its chevron. Both paintEvent and textFits take the room for the text from
 * textWidth, so the fit check agrees with what is drawn.
 */
#include "app/account/views/SignupGoogleButton.h"

#include "app/account/views/AuthPainting.h"
#include "app/account/views/AuthPillButtonStyle.h"
#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>

namespace orv {

namespace {
constexpr double googleSidePadding = 18, avatarSide = 44, googleItemGap = 14, chevronSide = 12;
QColor grey(double level) {
  return QColor::fromRgbF(float(level), float(level), float(level));
}
} // namespace

SignupGoogleButton::SignupGoogleButton(QWidget* parent, Clock& clock)
    : QAbstractButton(parent), spinner_(*this, clock) {
  setCursor(Qt::PointingHandCursor);
  // Neither a click nor Tab moves the keyboard focus here.
  setFocusPolicy(Qt::NoFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SignupGoogleButton::setTitle(const QString& title) {
  setText(title);
  setAccessibleName(title);
  update();
}

void SignupGoogleButton::setSubtitle(const QString& subtitle) {
  subtitle_ = subtitle;
  setAccessibleDescription(subtitle);
  update();
}

// Room for the title and subtitle between the avatar and the trailing part, less a gap of 8. At
// width 420 and not loading, right is 402, trailing is 18 + 6 + 12 = 36 and textLeft is 18 + 44 +
// 14 = 76, which leaves 402 - 36 - 8 - 76 = 282. A button too narrow for its parts gives 0, not a
// negative width.
double SignupGoogleButton::textWidth() const {
  const double right = width() - googleSidePadding;
  const double trailing = loading_ ? ProgressSpinner::size : 18 + 6 + chevronSide;
  const double textLeft = googleSidePadding + avatarSide + googleItemGap;
  return std::max(0.0, right - trailing - 8 - textLeft);
}

// The fonts must match those in paintEvent, or text reported as whole could be drawn elided. The
// answer also depends on loading, by which textWidth picks the trailing part.
bool SignupGoogleButton::textFits() const {
  const double room = textWidth();
  return QFontMetricsF(Palette::font(16, QFont::DemiBold)).horizontalAdvance(text()) <= room &&
         QFontMetricsF(Palette::font(11, QFont::Normal)).horizontalAdvance(subtitle_) <= room;
}

void SignupGoogleButton::setAvatarLetter(const QString& letter) {
  letter_ = letter;
  update();
}

void SignupGoogleButton::setLoading(bool on) {
  loading_ = on;
  spinner_.setRunning(on);
  update();
}

QSize SignupGoogleButton::sizeHint() const {
  return {420, int(cardHeight)};
}

QSize SignupGoogleButton::minimumSizeHint() const {
  return {200, int(cardHeight)};
}

void SignupGoogleButton::paintGoogleMark(QPainter& painter, const QRectF& box) const {
  QFont font = Palette::font(18, QFont::Bold);
  QPainterPath glyph;
  // The path starts on the baseline at the origin, so the glyph is moved by its real bounds to sit
  // on the box's centre; the box's size is not used.
  glyph.addText(0, 0, font, "G");
  QRectF bounds = glyph.boundingRect();
  glyph.translate(box.center() - bounds.center());
  QConicalGradient sweep(box.center(), 0);
  const QColor red = QColor::fromRgbF(0.92f, 0.26f, 0.21f);
  sweep.setColorAt(0, red);
  sweep.setColorAt(0.25, QColor::fromRgbF(0.98f, 0.74f, 0.02f));
  sweep.setColorAt(0.5, QColor::fromRgbF(0.2f, 0.66f, 0.33f));
  sweep.setColorAt(0.75, QColor::fromRgbF(0.26f, 0.52f, 0.96f));
  // The same red as at 0, so the sweep closes without a visible seam.
  sweep.setColorAt(1, red);
  painter.fillPath(glyph, QBrush(sweep));
}

void SignupGoogleButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QRectF card(rect());
  painter.fillPath(AuthPainting::rounded(card, 16), Qt::white);
  // Set after the card is filled, so a press dims the contents while the card stays solid white.
  painter.setOpacity(AuthPillButtonStyle::opacity(isDown()));
  const double midY = card.center().y();
  QRectF avatar(googleSidePadding, midY - avatarSide / 2, avatarSide, avatarSide);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgbF(0.42f, 0.54f, 0.99f));
  painter.drawEllipse(avatar);
  painter.setFont(Palette::font(19, QFont::Bold));
  painter.setPen(Qt::white);
  painter.drawText(avatar, Qt::AlignCenter, letter_);

  const double right = card.right() - googleSidePadding;
  const double textLeft = avatar.right() + googleItemGap;
  const double textWidth = this->textWidth();
  QFont titleFont = Palette::font(16, QFont::DemiBold), subFont = Palette::font(11, QFont::Normal);
  double titleHeight = QFontMetricsF(titleFont).height(),
         subHeight = QFontMetricsF(subFont).height();
  double top = midY - (titleHeight + 2 + subHeight) / 2;
  painter.setFont(titleFont);
  painter.setPen(grey(0.07));
  painter.drawText(QRectF(textLeft, top, textWidth, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(titleFont).elidedText(text(), Qt::ElideRight, textWidth));
  painter.setFont(subFont);
  painter.setPen(grey(0.36));
  painter.drawText(QRectF(textLeft, top + titleHeight + 2, textWidth, subHeight),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(subFont).elidedText(subtitle_, Qt::ElideRight, textWidth));

  if (loading_) {
    QRectF box(right - ProgressSpinner::size, midY - ProgressSpinner::size / 2,
               ProgressSpinner::size, ProgressSpinner::size);
    spinner_.paint(painter, box, Qt::black);
    return;
  }
  QRectF chevron(right - chevronSide, midY - chevronSide / 2, chevronSide, chevronSide);
  SymbolGlyph::draw(painter, "chevron.right", chevron, 12, QFont::Bold, grey(0.07));
  // At width 420 the chevron spans 390 to 402 and the mark 366 to 384, which is 8 past the end of
  // the text at 358.
  paintGoogleMark(painter, QRectF(chevron.left() - 6 - 18, midY - 9, 18, 18));
}

} // namespace orv
