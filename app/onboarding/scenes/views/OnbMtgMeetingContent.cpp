/*
 * Turns the scene's time and settings into one layer of the recording story, told either as a
 * video call or as a meeting in a room. drawing() builds a timeline from the fields, and the
 * painters ask that timeline what is visible, pressed or spoken. The call mode shows the call
 * window, a card with buttons and the pointer; the room mode shows a table with badges and a row
 * of keys, without a pointer. Both modes share the island. The returned closures own copies of the
 * story, so they don't depend on the content object.
 */
#include "app/onboarding/scenes/views/OnbMtgMeetingContent.h"

#include "app/dictation/take/views/Palette.h"
#include "app/onboarding/scenes/views/OnbCursor.h"
#include "app/onboarding/scenes/views/OnbDropCard.h"
#include "app/onboarding/scenes/views/OnbIslandText.h"
#include "app/onboarding/scenes/views/OnbLevelBars.h"
#include "app/onboarding/scenes/views/OnbMeetCallWindow.h"
#include "app/onboarding/scenes/views/OnbMtgColors.h"
#include "app/onboarding/scenes/views/OnbMtgSymbol.h"
#include "app/onboarding/scenes/views/OnbMtgText.h"
#include "app/onboarding/scenes/views/OnbPillButton.h"
#include "app/onboarding/scenes/views/OnbWindowChrome.h"
#include "app/design/AppColor.h"

#include <QFontMetricsF>
#include <QPainter>

#include <QRadialGradient>
#include <algorithm>

namespace orv {

namespace {

using Speaker = OnbMtgMeetingTimeline::Speaker;

// A name badge around the table, lit while its speaker talks.
void paintMtgBadge(QPainter& p, QPointF centre, const QString& name, const QColor& border,
                   bool lit) {
  const QFont font = Palette::font(10, QFont::Medium);
  const QFontMetricsF m(font);
  // Leaves 10 points at either side of the name and 4 above and below it. The radius of half the
  // height then gives the badge fully round ends.
  const QSizeF size(m.horizontalAdvance(name) + 20, m.height() + 8);
  const QRectF box(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(),
                   size.height());
  const double r = box.height() / 2;
  p.setPen(Qt::NoPen);
  p.setBrush(OnbMtgColors::white(0.08));
  p.drawRoundedRect(box, r, r);
  QColor line = border;
  // The outline alone tells whether the speaker is talking; the fill and the name look the same in
  // both states.
  line.setAlphaF(lit ? 1.0f : 0.35f);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(line, 1.5));
  // Inset by half the 1.5 pen so that the outline stays inside the filled shape; the radius
  // shrinks by the same amount to keep the curves parallel.
  p.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), r - 0.75, r - 0.75);
  p.setFont(font);
  p.setPen(OnbMtgColors::hex("#cfcfd6"));
  p.drawText(box, Qt::AlignCenter, name);
}

// The table with the speakers' badges, centred in the room window's body.
void paintMtgRoom(QPainter& p, const QRectF& body, std::optional<Speaker> speaker) {
  const QPointF c = body.center();
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF table(c.x() - 110, c.y() - 52, 220, 104);
  // The light spot lies at 40% and 35% of the table, which is 22 left of and 15.6 above its
  // centre, so the wood looks lit from the upper left.
  QRadialGradient wood(
      QPointF(table.left() + 0.4 * table.width(), table.top() + 0.35 * table.height()), 140);
  wood.setColorAt(0, OnbMtgColors::hex("#8a6a4a"));
  wood.setColorAt(1, OnbMtgColors::hex("#5c432c"));
  p.setPen(Qt::NoPen);
  p.setBrush(wood);
  p.drawEllipse(table);
  p.setBrush(OnbMtgColors::hex("#c9c9d1"));
  p.drawRoundedRect(QRectF(c.x() - 26, c.y() - 16, 52, 32), 5, 5);
  struct Seat {
    const char* name;
    QPointF offset;
    bool lime;
    Speaker who;
  };
  // Offsets run from the body's centre to the middle of a badge. The table reaches 110 sideways
  // and 52 upwards, so 150 and -84 put the badges outside its edge.
  const Seat seats[] = {{"Sam", {-150, 12}, false, Speaker::sam},
                        {"Jo", {0, -84}, false, Speaker::jo},
                        {"You", {150, 12}, true, Speaker::you}};
  // While nobody speaks `speaker` is empty; an empty optional equals no seat's speaker, so all
  // badges stay dim.
  for (const Seat& s : seats)
    paintMtgBadge(p, c + s.offset, QString::fromLatin1(s.name),
                  s.lime ? OnbMtgColors::meetingLime() : OnbMtgColors::meetingBlue(),
                  speaker == s.who);
  p.restore();
}

// A key of the room's shortcut: lime and a little smaller while pressed.
// A key is 42 wide, or wider to hold a longer name.
double mtgKeyWidth(const QString& label) {
  // The 18 is 9 points of room on both sides, so a name wider than 24 points starts to widen the
  // key: one of 30 gives 48. The font must be the one paintMtgKey() draws with, or names would no
  // longer fit.
  return std::max(42.0,
                  QFontMetricsF(Palette::font(13, QFont::DemiBold)).horizontalAdvance(label) + 18);
}

void paintMtgKey(QPainter& p, QPointF topLeft, const QString& label, bool down) {
  const QRectF key(topLeft, QSizeF(mtgKeyWidth(label), 34));
  p.save();
  // Moving to the centre, scaling and moving back shrinks a pressed key in place: 42 wide becomes
  // 38.64 and the middle doesn't shift. Without the moves the key would slide towards the
  // painter's origin.
  p.translate(key.center());
  const double s = down ? 0.92 : 1.0;
  p.scale(s, s);
  p.translate(-key.center());
  p.setPen(Qt::NoPen);
  p.setBrush(down ? OnbMtgColors::theme(AppColor::accent) : OnbMtgColors::hex("#2b2b30"));
  p.drawRoundedRect(key, 7, 7);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(OnbMtgColors::white(0.18), 1));
  // Half a point of inset keeps the 1 point outline within the key's edge.
  p.drawRoundedRect(key.adjusted(0.5, 0.5, -0.5, -0.5), 6.5, 6.5);
  p.setFont(Palette::font(13, QFont::DemiBold));
  p.setPen(down ? QColor(Qt::black) : QColor(Qt::white));
  p.drawText(key, Qt::AlignCenter, label);
  p.restore();
}

// Draws the shortcut as two keys with a plus between them, centred as one group near the frame's
// bottom. The first key's width depends on the configured name, so everything after it is placed
// from measured widths.
void paintMtgKeysRow(QPainter& p, const QRectF& frame, const OnbMtgMeetingTimeline& story,
                     const QString& fnKey) {
  const double visible = story.keysVisibility();
  if (visible <= 0)
    return;
  const QFont plusFont = Palette::font(14, QFont::Medium);
  const double plusWidth = QFontMetricsF(plusFont).horizontalAdvance(QStringLiteral("+"));
  const double fnWidth = mtgKeyWidth(fnKey);
  // The last 42 is the width of the "M" key, taken as the minimum because one letter at this size
  // fits in it. A longer label there would need mtgKeyWidth() here and in the placing below.
  const double width = fnWidth + 8 + plusWidth + 8 + 42;
  // One 34 is the row's height and the other the space under it: in a frame 337.48 high the row
  // spans 269.48 to 303.48.
  const QRectF row(frame.center().x() - width / 2, frame.bottom() - 34 - 34, width, 34);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setOpacity(p.opacity() * visible);
  // The row grows from 0.94 to full size as it fades in, so half visible means a scale of 0.97,
  // taken about the row's centre.
  const double s = 0.94 + 0.06 * visible;
  p.translate(row.center());
  p.scale(s, s);
  p.translate(-row.center());
  paintMtgKey(p, row.topLeft(), fnKey, story.fnDown());
  p.setFont(plusFont);
  p.setPen(OnbMtgColors::white(0.7));
  p.drawText(QRectF(row.left() + fnWidth + 8, row.top(), plusWidth, row.height()), Qt::AlignCenter,
             QStringLiteral("+"));
  paintMtgKey(p, QPointF(row.right() - 42, row.top()), QStringLiteral("M"), story.mDown());
  p.restore();
}

void paintMtgAskCard(QPainter& p, const QRectF& frame, const OnbMtgMeetingTimeline& story) {
  // This closure captures by reference, which holds because the card is painted before the
  // function returns; keeping the card longer would leave `story` dangling.
  const OnbDropCard card{
      OnbMtgMeetingContent::cardWidth, OnbMtgMeetingContent::cardHeight, story.cardVisibility(),
      [&](QPainter& q, const QRectF& body) {
        const QFont titleFont = Palette::font(13, QFont::DemiBold);
        const double titleHeight = QFontMetricsF(titleFont).height();
        // The symbol gets a box as tall as the title's line, so the two share a line; the title
        // starts after its 12 points and a gap of 6.
        OnbMtgSymbol::draw(q, "video.fill", QRectF(body.left(), body.top(), 12, titleHeight), 10,
                           QFont::Normal, OnbMtgColors::theme(AppColor::accent));
        OnbMtgText::draw(q, titleFont, Qt::white, QPointF(body.left() + 12 + 6, body.top()),
                         QStringLiteral("Record this meeting?"));
        double y = body.top() + titleHeight + 3;
        y += OnbMtgText::draw(q, Palette::font(10, QFont::Normal), OnbMtgColors::white(0.6),
                              QPointF(body.left(), y),
                              QStringLiteral("Site walkthrough, 14 Rata Street \u00B7 Google Meet"))
                 .height();
        y += 12;
        const OnbPillButton start{QStringLiteral("Start recording"), true, story.pressed()};
        const OnbPillButton later{QStringLiteral("Not now"), false, false};
        // The buttons are placed from the right: "Start recording" ends at the body's edge and
        // "Not now" ends 8 points before it, so a change in either label moves the left ends.
        const double startX = body.right() - start.size().width();
        start.paint(q, QPointF(startX, y));
        later.paint(q, QPointF(startX - 8 - later.size().width(), y));
      }};
  card.paint(p, QPointF(frame.center().x() - card.width / 2, frame.top()));
}

OnbMtgIsland meetingIsland(const OnbMtgMeetingTimeline& story) {
  OnbMtgIsland island;
  island.on = story.islandOn();
  island.leftWidth = 66;
  island.rightWidth = 58;
  // Both wings depend on this one flag: a camera with "Record?" while asking, then level bars with
  // the running timer. Plain copies are captured because the closures outlive the `story`
  // reference.
  const bool asking = story.asking();
  const double t = story.t;
  island.left = [asking, t](QPainter& p, const QRectF& wing) {
    if (asking) {
      OnbMtgSymbol::draw(p, "video.fill", QRectF(wing.left(), wing.top(), 14, wing.height()), 11,
                         QFont::Normal, OnbMtgColors::theme(AppColor::accent));
      return;
    }
    const QSizeF size = OnbLevelBars::size();
    OnbLevelBars{t}.paint(p, QPointF(wing.left(), wing.center().y() - size.height() / 2));
  };
  const OnbIslandText text = asking
                                 ? OnbIslandText{QStringLiteral("Record?"), false}
                                 : OnbIslandText{QString::fromStdString(story.timerText()), true};
  island.right = [text](QPainter& p, const QRectF& wing) {
    const QSizeF size = text.size();
    text.paint(p, QPointF(wing.right() - size.width(), wing.center().y() - size.height() / 2));
  };
  return island;
}

} // namespace

OnbMtgMeetingTimeline OnbMtgMeetingContent::timeline() const {
  // The values are matched by position. Nearly all are doubles, so two swapped ones would still
  // compile and merely shift the story's times; a change of order in the timeline must be repeated
  // here.
  return {t, mode, askIn, askOut, clickAt, recAt, askAt, keysIn, keysOut, roomRecAt};
}

OnbMtgDrawing OnbMtgMeetingContent::drawing() const {
  const OnbMtgMeetingTimeline story = timeline();
  const bool call = mode == OnboardingMeetingMode::call;
  switch (part) {
  case OnbMtgPart::windows: {
    const Clock* cues = clock;
    return OnbMtgDrawing::drawing([story, call, cues](QPainter& p, const QRectF& frame) {
      // Centres either window by the room's width, which equals the call window's fitWidth of 430:
      // in a 520 wide frame the left edge is at 45. Changing one width alone would put the call
      // off centre.
      const double left = frame.center().x() - roomWidth / 2;
      if (call) {
        OnbMeetCallWindow{}.paint(p, QPointF(left, frame.top() + windowDrop),
                                  cues ? *cues : Clock::system());
        return;
      }
      // Capturing by reference is enough here, since the window is painted on the next statement,
      // while the enclosing closure's copy of `story` is alive.
      const OnbWindowChrome window{
          QStringLiteral("In the room"), OnbMtgColors::hex("#17171b"), OnbMtgColors::hex("#232328"),
          [&](QPainter& q, const QRectF& body) { paintMtgRoom(q, body, story.speaker()); }};
      window.paint(p, QRectF(left, frame.top() + windowDrop, roomWidth, roomHeight));
    });
  }
  case OnbMtgPart::cards:
    // The key's name is copied into the closure under its own name; using the member directly
    // would capture `this` and tie the drawing to the content's lifetime.
    return OnbMtgDrawing::drawing([story, call, fn = fnKey](QPainter& p, const QRectF& frame) {
      if (call)
        paintMtgAskCard(p, frame, story);
      else
        paintMtgKeysRow(p, frame, story, fn);
    });
  case OnbMtgPart::island:
    return OnbMtgDrawing::notchIsland(meetingIsland(story));
  case OnbMtgPart::cursor:
    // The room story is driven by keys, so it has no pointer to show and gives an empty drawing.
    if (!call)
      return OnbMtgDrawing::nothing();
    return OnbMtgDrawing::drawing([story](QPainter& p, const QRectF& frame) {
      const ScreenPoint at = story.cursorPoint();
      OnbCursor{QPointF(at.x, at.y), story.cursorOpacity()}.paint(p, frame.topLeft());
    });
  }
  return OnbMtgDrawing::nothing();
}

} // namespace orv
