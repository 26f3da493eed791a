#include "app/onboarding/mockups/views/AppScreenView.h"

#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/onboarding/flow/views/FrameTicker.h"
#include "app/onboarding/mockups/meet/views/MeetScreen.h"
#include "app/onboarding/mockups/chat/views/WhatsAppScreen.h"
#include "app/onboarding/mockups/mail/views/GmailScreen.h"
#include "app/onboarding/mockups/views/AppWindowChrome.h"
#include "app/onboarding/mockups/views/ChromeColors.h"
#include "platform/screens/ReduceMotion.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>

namespace orv {
namespace {

struct ScreenLook {
  QColor text, field, fieldBorder, caret, sentBubble, muted;
};

ScreenLook screenLook(AppScreenKind kind) {
  switch (kind) {
  case AppScreenKind::gmail:
    return {ChromeColors::rgb(0x1F1F1F), ChromeColors::white(),       ChromeColors::rgb(0xDADCE0),
            ChromeColors::rgb(0x0B57D0), ChromeColors::rgb(0xD3E3FD), ChromeColors::rgb(0x5F6368)};
  case AppScreenKind::whatsapp:
    return {ChromeColors::rgb(0x111B21), ChromeColors::white(),       ChromeColors::rgb(0xE9EDEF),
            ChromeColors::rgb(0x00A884), ChromeColors::rgb(0xD9FDD3), ChromeColors::rgb(0x667781)};
  case AppScreenKind::meet:
    return {ChromeColors::rgb(0xE8EAED), ChromeColors::rgb(0x2D2E31), ChromeColors::rgb(0x3C4043),
            ChromeColors::rgb(0x8AB4F8), ChromeColors::rgb(0x3C4043), ChromeColors::rgb(0x9AA0A6)};
  case AppScreenKind::claude:
    return {ChromeColors::rgb(0xF5F4EF), ChromeColors::rgb(0x262624), ChromeColors::rgb(0x3A3935),
            ChromeColors::rgb(0xD97757), ChromeColors::rgb(0x30302E), ChromeColors::rgb(0x9C9A92)};
  }
  return {};
}

// Lays `text` out in `box`, wrapping at words, and draws it; where the text ends (the top of
// a caret after it, and the line height).
std::pair<QPointF, double> drawWrapped(QPainter& painter, const QRectF& box, const QString& text,
                                       const QFont& font, const QColor& colour) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  double y = 0;
  QPointF end(0, 0);
  double lineHeight = QFontMetricsF(font).height();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(box.width());
    line.setPosition({0, y});
    end = {line.naturalTextWidth(), y};
    lineHeight = line.height();
    y += line.height();
  }
  layout.endLayout();
  painter.setPen(colour);
  layout.draw(&painter, box.topLeft());
  return {box.topLeft() + end, lineHeight};
}

void paintPlainCanvas(QPainter& painter, AppScreenKind kind, const AppScreenState& state) {
  const ScreenLook look = screenLook(kind);
  const QString typed = QString::fromStdString(state.typed);
  const QFont body = Palette::font(30, QFont::Normal);
  if (state.sent && !typed.isEmpty()) {
    const QRectF bubbleText(480, 96, 560, 360);
    QRectF drawn = QFontMetricsF(body).boundingRect(bubbleText, Qt::TextWordWrap, typed);
    const QRectF bubble =
        drawn.adjusted(-28, -20, 28, 20).translated(bubbleText.right() - drawn.right(), 0);
    QPainterPath shape;
    shape.addRoundedRect(bubble, 22, 22);
    painter.fillPath(shape, look.sentBubble);
    drawWrapped(painter, bubble.adjusted(28, 20, -28, -20), typed, body, look.text);
    const QRectF mark(bubble.right() - 150, bubble.bottom() + 14, 28, 28);
    SymbolGlyph::draw(painter, "checkmark", mark, 22, QFont::DemiBold, look.caret);
    painter.setFont(Palette::font(22, QFont::Medium));
    painter.setPen(look.muted);
    painter.drawText(QRectF(mark.right() + 8, mark.top(), 120, 28),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Sent"));
  }
  const QRectF field(120, 470, 960, 180);
  QPainterPath fieldShape;
  fieldShape.addRoundedRect(field, 24, 24);
  painter.fillPath(fieldShape, look.field);
  painter.setPen(QPen(look.fieldBorder, 2));
  painter.drawPath(fieldShape);
  const QRectF textBox = field.adjusted(36, 30, -120, -30);
  const auto [end, lineHeight] =
      drawWrapped(painter, textBox, state.sent ? QString() : typed, body, look.text);
  if (state.caretVisible)
    painter.fillRect(
        QRectF(end.x() + 2, end.y() + 2, 3, std::min(lineHeight, textBox.height()) - 4),
        look.caret);
  if (state.isDictating) {
    const QRectF cue(field.right() - 88, field.bottom() - 88, 60, 60);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ChromeColors::rgb(0xEA4335));
    painter.drawEllipse(cue);
    SymbolGlyph::draw(painter, "mic.fill", cue, 30, QFont::Normal, ChromeColors::white());
  }
}

} // namespace

AppScreenView::AppScreenView(AppScreenKind kind, AppScreenState state, QWidget* parent,
                             Clock& clock, Executor& main)
    : QWidget(parent), kind_(kind), state_(std::move(state)), clock_(clock) {
  if (kind_ == AppScreenKind::meet)
    meet_ = std::make_unique<MeetScreen>(state_, clock);
  if (kind_ == AppScreenKind::whatsapp) {
    whatsApp_ = new WhatsAppScreen(state_, clock, main, this);
    whatsApp_->setGeometry(rect());
  }
  mailMotion_.follow(state_, clock_.now(), true);
  FrameTicker::shared().add(this, [this] {
    return (meet_ && meet_->isMoving()) || mailMotion_.isMoving(clock_.now());
  });
}

AppScreenView::~AppScreenView() {
  FrameTicker::shared().remove(this);
}

void AppScreenView::setState(AppScreenState state) {
  if (state == state_)
    return;
  state_ = std::move(state);
  if (meet_) {
    meet_->setState(state_);
    FrameTicker::shared().wake();
  }
  if (whatsApp_)
    whatsApp_->setState(state_);
  mailMotion_.follow(state_, clock_.now(), ReduceMotion::isOn());
  if (mailMotion_.isMoving(clock_.now()))
    FrameTicker::shared().wake();
  update();
}

double AppScreenView::scale(QSizeF size) {
  return std::max(
      0.01, std::min(size.width() / designCanvas.width(), size.height() / designCanvas.height()));
}

void AppScreenView::paint(QPainter& painter, const QRectF& rect, AppScreenKind kind,
                          const AppScreenState& state) {
  // Each kind's own screen takes its branch here once it is drawn; until then a plain canvas.
  switch (kind) {
  case AppScreenKind::gmail:
    GmailScreen{state}.paint(painter, rect);
    break;
  case AppScreenKind::meet:
    MeetScreen::paintStill(painter, rect, state);
    break;
  case AppScreenKind::whatsapp:
    WhatsAppScreen::paint(painter, rect, state);
    break;
  case AppScreenKind::claude:
    paintPlainScreen(painter, rect, kind, state);
    break;
  }
}

void AppScreenView::paintPlainScreen(QPainter& painter, const QRectF& rect, AppScreenKind kind,
                                     const AppScreenState& state) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.fillRect(rect, AppWindowChrome::contentBackground(kind));
  const double s = scale(rect.size());
  painter.translate(rect.topLeft());
  painter.scale(s, s);
  paintPlainCanvas(painter, kind, state);
  painter.restore();
}

void AppScreenView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (meet_)
    FrameTicker::shared().wake();
}

void AppScreenView::paintMail(QPainter& painter, const QRectF& rect, const AppScreenState& state,
                              const GmailMotion& motion, TimePoint now) {
  GmailScreen{state, motion.look(now)}.paint(painter, rect);
}

void AppScreenView::paintEvent(QPaintEvent*) {
  if (whatsApp_)
    return; // the live screen draws itself
  QPainter painter(this);
  if (meet_)
    meet_->paint(painter, rect());
  else if (kind_ == AppScreenKind::gmail)
    paintMail(painter, rect(), state_, mailMotion_, clock_.now());
  else
    paint(painter, rect(), kind_, state_);
}

void AppScreenView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (whatsApp_)
    whatsApp_->setGeometry(rect());
}

} // namespace orv
