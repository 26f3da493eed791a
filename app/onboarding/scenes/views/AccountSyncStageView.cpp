/*
 * Paints the account step's loop, in which a note card travels from a Mac's list to a phone.
 * paintStage turns the clock into progress and a seam fade, and paintFrame draws the Mac, the
 * phone, the card above both and then the caption. Positions, opacities and scales come from
 * AccountSyncStage as functions of progress, so no drawing step depends on an earlier frame. The
 * helpers multiply their opacity into the painter's current one inside save and restore, which
 * lets the fades of a row, its device and the whole scene combine.
 */
#include "app/onboarding/scenes/views/AccountSyncStageView.h"

#include "app/account/views/OrvindleWaveBars.h"
#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/onboarding/flow/views/OnboardingColors.h"
#include "app/onboarding/flow/views/StageCaptionView.h"
#include "base/Log.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace orv {
namespace {

QColor syncAccent(double alpha) {
  QColor c = OnboardingColors::accent();
  c.setAlphaF(float(alpha));
  return c;
}

// Scales around a fixed point: with origin x = 10 and scale 0.5, x = 30 lands on 20 and 10 stays
// put. The change remains on the painter, so callers wrap it in save and restore.
void syncScaleAbout(QPainter& p, QPointF origin, double scale) {
  p.translate(origin);
  p.scale(scale, scale);
  p.translate(-origin);
}

// rowH is a minimum. Where the fonts need more for two lines and the gap of 2, the row grows so
// that the texts don't overlap. List and card both use this height and therefore match.
double syncRowHeight(const AccountSyncStage& stage) {
  const double content = QFontMetricsF(Palette::font(11, QFont::Normal)).height() + 2 +
                         QFontMetricsF(Palette::font(10, QFont::Normal)).height();
  return std::max(stage.rowH, content);
}

// A note as a row of the list (or the travelling card): title over line, on a tinted rounded
// rectangle, outlined in the accent when highlighted.
void paintSyncNoteRow(QPainter& p, const QRectF& box, const AccountSyncStage::Note& note,
                      bool highlighted) {
  QPainterPath shape;
  shape.addRoundedRect(box, 8, 8);
  p.fillPath(shape, highlighted ? syncAccent(0.12) : OnboardingColors::white(0.05));
  if (highlighted) {
    // A pen of width 1 straddles its path, so insetting by half keeps the outline within the box;
    // the radius shrinks by the same half to stay parallel to the fill.
    p.setPen(QPen(syncAccent(0.5), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 7.5);
  }
  const QFont titleFont = Palette::font(11, QFont::Normal);
  const QFont lineFont = Palette::font(10, QFont::Normal);
  const double titleH = QFontMetricsF(titleFont).height();
  const double lineH = QFontMetricsF(lineFont).height();
  // Title, gap and line are centred as one block, so extra row height is shared equally above and
  // below.
  const double top = box.center().y() - (titleH + 2 + lineH) / 2;
  const QRectF text(box.left() + 9, top, box.width() - 18, titleH);
  p.setFont(titleFont);
  p.setPen(Qt::white);
  p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
             QFontMetricsF(titleFont).elidedText(QString::fromStdString(note.title), Qt::ElideRight,
                                                 text.width()));
  p.setFont(lineFont);
  p.setPen(OnboardingColors::white(0.5));
  const QRectF line(text.left(), top + titleH + 2, text.width(), lineH);
  p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
             QFontMetricsF(lineFont).elidedText(QString::fromStdString(note.line), Qt::ElideRight,
                                                line.width()));
}

// One appearance value drives both opacity and size: at a = 0.5 the Mac is half visible and drawn
// at 0.97 of its size around its centre.
void paintSyncMac(QPainter& p, const QRectF& mac, const AccountSyncStage& s, double pr) {
  const double a = s.macAppear(pr);
  p.save();
  p.setOpacity(p.opacity() * a);
  syncScaleAbout(p, mac.center(), 0.94 + 0.06 * a);
  QPainterPath shape;
  shape.addRoundedRect(mac, 12, 12);
  p.fillPath(shape, OnboardingColors::white(0.04));
  p.setPen(Qt::NoPen);
  p.setBrush(OnboardingColors::white(0.18));
  for (int i = 0; i < 3; ++i)
    p.drawEllipse(QRectF(mac.left() + 10 + i * 12, mac.top() + 12 - 3.5, 7, 7));
  OrvindleWaveBars::paint(p, QPointF(mac.center().x(), mac.top() + 12), 11,
                          OnboardingColors::accent());
  p.fillRect(QRectF(mac.left(), mac.top() + 24, mac.width(), 1), OnboardingColors::white(0.06));
  const double rowH = syncRowHeight(s);
  QRectF row(mac.left() + 10, mac.top() + 35, mac.width() - 20, rowH);
  // front() needs at least one note. This row is highlighted like the travelling card, which shows
  // the same note.
  if (!s.notes.empty()) {
    p.save();
    p.setOpacity(p.opacity() * s.firstRowOpacity(pr));
    paintSyncNoteRow(p, row, s.notes.front(), true);
    p.restore();
  }
  for (size_t i = 1; i < s.notes.size(); ++i) {
    // The row's place adds up from note to note, whereas the drop below is applied to a copy.
    // Moving `row` itself by the drop would push all later rows down as well.
    row.translate(0, rowH + 6);
    const AccountSyncStage::RowMotion m = s.rowMotion(i, pr);
    p.save();
    p.setOpacity(p.opacity() * m.opacity);
    paintSyncNoteRow(p, row.translated(0, m.drop), s.notes[i], false);
    p.restore();
  }
  p.setPen(QPen(OnboardingColors::white(0.12), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(mac.adjusted(0.5, 0.5, -0.5, -0.5), 11.5, 11.5);
  p.restore();
}

void paintSyncPhone(QPainter& p, const QRectF& phone, const AccountSyncStage& s, double pr) {
  const double b = s.phoneAppear(pr);
  p.save();
  p.setOpacity(p.opacity() * b);
  syncScaleAbout(p, phone.center(), 0.94 + 0.06 * b);
  QPainterPath shape;
  shape.addRoundedRect(phone, 20, 20);
  p.fillPath(shape, OnboardingColors::white(0.04));
  p.setPen(QPen(OnboardingColors::white(0.16), 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(phone.adjusted(0.75, 0.75, -0.75, -0.75), 19.25, 19.25);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawRoundedRect(QRectF(phone.center().x() - 17, phone.top() + 7, 34, 10), 5, 5);

  // The badge under the island.
  const QFont font = Palette::font(10, QFont::Normal);
  const QString synced = "Synced";
  const double textW = QFontMetricsF(font).horizontalAdvance(synced);
  const double badgeH = std::max(10.0, QFontMetricsF(font).height()) + 6;
  // Padding 7, glyph 10, gap 4, the text, padding 7. The glyph and text positions below repeat
  // these numbers and have to change with them.
  const double badgeW = 7 + 10 + 4 + textW + 7;
  const QRectF badge(phone.center().x() - badgeW / 2, phone.top() + 7 + 10 + 6, badgeW, badgeH);
  p.save();
  // The opacity is limited to 0–1 before it is multiplied in; the scale is used as it comes, so a
  // value above 1 enlarges the badge.
  p.setOpacity(p.opacity() * std::clamp(s.badgeOpacity(pr), 0.0, 1.0));
  syncScaleAbout(p, badge.center(), s.badgeScale(pr));
  QPainterPath capsule;
  capsule.addRoundedRect(badge, badgeH / 2, badgeH / 2);
  p.fillPath(capsule, syncAccent(0.12));
  SymbolGlyph::draw(p, "checkmark.circle.fill",
                    QRectF(badge.left() + 7, badge.center().y() - 5, 10, 10), 10, QFont::Normal,
                    OnboardingColors::accent());
  p.setFont(font);
  p.setPen(OnboardingColors::accent());
  p.drawText(QRectF(badge.left() + 7 + 10 + 4, badge.top(), textW + 1, badgeH),
             Qt::AlignLeft | Qt::AlignVCenter, synced);
  p.restore();

  // Three placeholder bars along the bottom, 12 below each.
  p.setPen(Qt::NoPen);
  p.setBrush(OnboardingColors::white(0.05));
  double bottom = phone.bottom() - 12;
  for (int i = 0; i < 3; ++i) {
    p.drawRoundedRect(QRectF(phone.left() + 8, bottom - 18, phone.width() - 16, 18), 6, 6);
    // A bar of 18 and a gap of 18 make a step of 36, which puts the bars' lower edges 12, 48 and
    // 84 above the phone's bottom.
    bottom -= 18 + 12 + 6;
  }
  p.restore();
}

// Needs at least one note, because it reads the first; paintFrame checks that before calling.
void paintSyncCard(QPainter& p, const QPointF& origin, const AccountSyncStage& s, double pr) {
  const AccountSyncStage::Card c = s.card(pr);
  if (c.opacity <= 0)
    return;
  p.save();
  p.setOpacity(p.opacity() * c.opacity);
  const QPointF corner = origin + QPointF(c.x, c.y);
  // Scaling around the top-left corner keeps the card's corner at (c.x, c.y) whatever its size.
  syncScaleAbout(p, corner, c.scale);
  // The width equals that of a list row, so at scale 1 the card has exactly the size of the row it
  // stands for.
  const QRectF box(corner, QSizeF(s.macW - 20, syncRowHeight(s)));
  if (c.shadowOpacity > 0.001) {
    p.setPen(Qt::NoPen);
    // A soft shadow from four stacked shapes that reach 5, 3.75, 2.5 and 1.25 beyond the card,
    // each with a quarter of the opacity. They all overlap in the middle and thin out towards the
    // edge.
    for (int i = 4; i >= 1; --i) {
      const double spread = 10.0 * i / 4 * 0.5;
      p.setBrush(QColor::fromRgbF(0, 0, 0, float(c.shadowOpacity / 4)));
      p.drawRoundedRect(box.translated(0, 4).adjusted(-spread, -spread, spread, spread), 8 + spread,
                        8 + spread);
    }
  }
  paintSyncNoteRow(p, box, s.notes.front(), true);
  p.restore();
}

} // namespace

// The base class is initialised first and reads `stage` before it is moved from. driver_ reads
// stage_, so stage_ must stay declared ahead of it in the class.
AccountSyncStageView::AccountSyncStageView(Clock& clock, AccountSyncStage stage, QWidget* parent)
    : StageView(QSizeF(stage.stageW, stage.outerHeight()), clock, parent), stage_(std::move(stage)),
      driver_(stage_.duration, stage_.dwell, clock.now(), AccountSyncStage::seamFade) {
  setAccessibleName(AccountSyncStage::accessibilityLabel);
  if (stage_.notes.empty())
    Log::line("Onboarding", "account sync stage has no notes; drawing it without the card");
}

void AccountSyncStageView::paintFrame(QPainter& p, const QRectF& frame, const AccountSyncStage& s,
                                      double pr, double fade) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setOpacity(p.opacity() * fade);
  const QPointF origin = frame.topLeft();
  paintSyncMac(p, QRectF(origin + QPointF(0, (s.stageH - s.macH) / 2), QSizeF(s.macW, s.macH)), s,
               pr);
  paintSyncPhone(p,
                 QRectF(origin + QPointF(s.stageW - s.phoneW, (s.stageH - s.phoneH) / 2),
                        QSizeF(s.phoneW, s.phoneH)),
                 s, pr);
  if (!s.notes.empty())
    paintSyncCard(p, origin, s, pr);
  p.restore();
  // The caption comes after the restore and gets the fade as an argument, since the painter's
  // opacity no longer contains it. The height is kept from going negative in a frame shorter than
  // the stage.
  const QRectF caption(frame.left(), frame.top() + s.stageH + AccountSyncStage::captionGap,
                       frame.width(), std::max(0.0, frame.height() - s.stageH - 16));
  StageCaptionView::paint(p, caption, {s.beats, s.beatBounds, pr}, fade);
}

void AccountSyncStageView::paintStage(QPainter& p, const QRectF& frame) {
  // Still mode doesn't ask the driver, so its picture is the same whatever the clock says.
  const StageFrame f = StageDriver::isStill() ? StageFrame{1, 1, 0} : driver_.frame(clock().now());
  paintFrame(p, frame, stage_, f.p, f.fade);
}

bool AccountSyncStageView::isMoving() const {
  return !StageDriver::isStill();
}

} // namespace orv
