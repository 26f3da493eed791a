/*
 * Paints a mock note window from fixed demo texts. The static methods supply the texts, and paint
 * lays them out from top to bottom with a running `y`, which each block advances by its own height
 * and gap, so a longer title or summary pushes down all that follows. The helpers above paint draw
 * the title bar, single lines and wrapped paragraphs, and return the width or height used where
 * the layout goes on from it. Colours go through one ink object, which settles the dark or light
 * value.
 */
#include "app/onboarding/scenes/views/OnbNoteWindow.h"

#include "app/dictation/destination/MeetingAction.h"
#include "app/dictation/take/views/AppIconBadge.h"
#include "app/dictation/take/views/Palette.h"
#include "app/onboarding/mockups/views/AppTrafficLights.h"
#include "app/onboarding/scenes/views/OnbMtgColors.h"
#include "app/onboarding/scenes/views/OnbMtgSymbol.h"
#include "app/onboarding/scenes/views/OnbSoftShadow.h"
#include "app/design/AppColor.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>

namespace orv {

namespace {

constexpr double noteCorner = 12;
constexpr double noteBodyPadding = 32;
constexpr double noteBodyTop = 18;
constexpr double noteIconFrame = 30;
constexpr double notePromptHeight = 36;

// Binds the appearance once, so that the drawing code names palette colours only. `dark` is also
// read directly for the app badges, which take the flag itself.
struct NoteInk {
  bool dark;
  QColor operator()(const DynamicColor& c) const { return OnbMtgColors::theme(c, dark); }
};

// One line of text with its baseline at `baseline`; returns its width.
double noteLine(QPainter& p, const QFont& font, const QColor& color, double x, double baseline,
                const QString& text) {
  p.setFont(font);
  p.setPen(color);
  p.drawText(QPointF(x, baseline), text);
  return QFontMetricsF(font).horizontalAdvance(text);
}

// Laid out from both ends: `x` moves right from the traffic lights while `right` moves left from
// the trailing edge. Nothing checks that the two stay apart, so the bar relies on a window wide
// enough for both.
void paintNoteTitleBar(QPainter& p, const QRectF& bar, const NoteInk& ink) {
  p.fillRect(bar, ink(AppColor::surface));
  const double midY = bar.center().y();
  double x = bar.left() + 16;
  AppTrafficLights::paint(p, QPointF(x, midY - AppTrafficLights::size.height() / 2));
  x += AppTrafficLights::size.width() + 14 + 4;
  // The back control: chevron and "Notes", padded 8 at the sides.
  x += 8;
  const QColor back = ink(AppColor::textSecondary);
  OnbMtgSymbol::draw(p, "chevron.left", QRectF(x, midY - 6, 12, 12), 12, QFont::DemiBold, back);
  x += 12 + 4;
  const QFont notes = Palette::font(14, QFont::Medium);
  const QFontMetricsF nm(notes);
  // Half the difference of ascent and descent below the middle centres the line. With ascent 12
  // and descent 4 the baseline is 4 below, and the text spans 8 either way.
  noteLine(p, notes, back, x, midY + (nm.ascent() - nm.descent()) / 2, QStringLiteral("Notes"));

  // From the trailing edge: the copy and bolt symbols, then the three badges.
  double right = bar.right() - 24;
  const QColor ink80 = ink(AppColor::textBody);
  // Placed from right to left, so the first symbol in the list ends up outermost, its frame 24
  // from the bar's edge. Each step is 34: the frame and a gap of 4.
  for (const char* symbol : {"doc.on.doc", "bolt"}) {
    const QRectF frame(right - noteIconFrame, midY - noteIconFrame / 2, noteIconFrame,
                       noteIconFrame);
    OnbMtgSymbol::draw(p, symbol, frame, 14, QFont::Medium, ink80);
    right -= noteIconFrame + 4;
  }
  const MeetingAction::App apps[] = {MeetingAction::App::whatsapp, MeetingAction::App::gmail,
                                     MeetingAction::App::calendar};
  // Counting down while moving left makes the badges read in the array's order from left to right.
  for (int i = 2; i >= 0; --i) {
    const QRectF frame(right - noteIconFrame, midY - noteIconFrame / 2, noteIconFrame,
                       noteIconFrame);
    AppIconBadge{apps[i], 22}.paint(p, frame.center(), ink.dark);
    right -= noteIconFrame + 4;
  }
  // The hairline lies inside the bar, on its last half point, so it takes no height from the body.
  p.fillRect(QRectF(bar.left(), bar.bottom() - 0.5, bar.width(), 0.5), ink(AppColor::border));
}

// A paragraph wrapped to `width` with `spacing` points between lines; returns its height.
double paintNoteParagraph(QPainter& p, const QString& text, const QFont& font, const QColor& color,
                          QPointF topLeft, double width, double spacing) {
  // The text is laid out by hand because the gap between lines is ours to choose and the height is
  // needed for the next block.
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  double y = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    // The width comes first: it decides where the line breaks, and with that its height and where
    // the next line begins.
    line.setLineWidth(width);
    // Spacing goes between lines only, not before the first or after the last. Three lines of 17
    // with spacing 6 give 63.
    if (y > 0)
      y += spacing;
    line.setPosition(QPointF(0, y));
    y += line.height();
  }
  layout.endLayout();
  // The layout carries no colour of its own and draws with the painter's pen.
  p.setPen(color);
  layout.draw(&p, topLeft);
  return y;
}

} // namespace

// The summary and the actions both take the name from here, so they cannot disagree.
QString OnbNoteWindow::colleague() {
  return QStringLiteral("Aroha");
}

QString OnbNoteWindow::title() {
  return QStringLiteral("Site walkthrough, 14 Rata Street");
}

QString OnbNoteWindow::summary() {
  return QStringLiteral("The slab pour has moved to Thursday. You're letting the plumber know "
                        "today, and %1 needs the revised quote by Friday.")
      .arg(colleague());
}

// The dots are entries of their own, so the loop that draws the line puts the same gap on both
// sides of them and needs no separator rule.
QStringList OnbNoteWindow::metaTexts() {
  const QString dot = QString(QChar(0x00B7));
  return {QStringLiteral("Google Meet"), dot, QStringLiteral("Today, 9:53 am"), dot,
          QStringLiteral("12 min"),      dot, QStringLiteral("1,840 words")};
}

std::vector<OnbNoteWindow::Action> OnbNoteWindow::actions() {
  return {{QStringLiteral("Tell the plumber the pour is Thursday"), QStringLiteral("You, today")},
          {QStringLiteral("Send %1 the revised quote").arg(colleague()),
           QStringLiteral("You, by Friday")},
          {QStringLiteral("Book the concrete truck"),
           QStringLiteral("%1, before Thursday").arg(colleague())}};
}

// Order matters: `copied` applies to the first prompt.
QStringList OnbNoteWindow::prompts() {
  return {QStringLiteral("Draft a text to the plumber about Thursday"),
          QStringLiteral("Turn these actions into a checklist for the week")};
}

// The outer save covers all painter changes, the inner one only the clip. Shadows come before the
// clip because they spread outside the window, and the inner border comes after it is lifted.
void OnbNoteWindow::paint(QPainter& p, const QRectF& window) const {
  const NoteInk ink{darkAppearance};
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  // Two shadows are stacked: a tight one that marks the edge and a wide, lower one that lifts the
  // window.
  OnbSoftShadow{OnbMtgColors::black(0.18), 1, QPointF(0, 0.5)}.paint(p, window, noteCorner);
  OnbSoftShadow{OnbMtgColors::black(0.32), 28, QPointF(0, 16)}.paint(p, window, noteCorner);
  QPainterPath shape;
  shape.addRoundedRect(window, noteCorner, noteCorner);
  p.save();
  // Intersecting keeps a clip the caller may have set, instead of replacing it.
  p.setClipPath(shape, Qt::IntersectClip);
  p.fillRect(window, ink(AppColor::surface));
  // A window lower than the title bar gets a bar cut to its height.
  const QRectF bar(window.left(), window.top(), window.width(),
                   std::min(titleBarHeight, window.height()));
  paintNoteTitleBar(p, bar, ink);

  const double left = window.left() + noteBodyPadding;
  // At the design width of 640 this leaves 576 for the text; the clamp covers windows narrower
  // than both paddings.
  const double width = std::max(0.0, window.width() - 2 * noteBodyPadding);
  double y = bar.bottom() + noteBodyTop;
  // Title.
  y += paintNoteParagraph(p, title(), Palette::font(22, QFont::Bold), ink(AppColor::textPrimary),
                          QPointF(left, y), width, 0);
  y += 8;
  // Meta line: camera symbol and texts, 8 apart.
  const QFont metaFont = Palette::font(11, QFont::Normal);
  const QFontMetricsF mm(metaFont);
  const QColor tertiary = ink(AppColor::textTertiary);
  double x = left;
  OnbMtgSymbol::draw(p, "video", QRectF(x, y, 13, mm.height()), 11, QFont::Medium, tertiary);
  x += 13 + 8;
  // Each text starts 8 after the measured end of the one before, all on one baseline. The line
  // does not wrap.
  for (const QString& text : metaTexts())
    x += noteLine(p, metaFont, tertiary, x, y + mm.ascent(), text) + 8;
  y += mm.height() + 14;
  p.fillRect(QRectF(left, y, width, 0.5), ink(AppColor::border));
  y += 0.5 + 14;
  // Summary, wrapped over as many lines as it needs.
  y += paintNoteParagraph(p, summary(), Palette::font(14, QFont::Normal),
                          ink(AppColor::textPrimary), QPointF(left, y), width, 6);
  // Actions.
  const QFont sectionFont = Palette::font(14, QFont::DemiBold);
  const QFontMetricsF sm(sectionFont);
  // The paragraph returns no trailing space, so the gap before the heading is added here.
  y += 14;
  noteLine(p, sectionFont, ink(AppColor::textPrimary), left, y + sm.ascent(),
           QStringLiteral("Actions"));
  y += sm.height();
  const QFont actionFont = Palette::font(14, QFont::Normal);
  const QFont ownerFont = Palette::font(11, QFont::Normal);
  const QFontMetricsF am(actionFont);
  for (const Action& action : actions()) {
    // The gap comes before each row, so the first one is also set off from the heading.
    y += 8;
    const double baseline = y + am.ascent();
    // The box's bottom sits 2 below the title's baseline.
    p.setPen(QPen(tertiary, 1.5));
    p.setBrush(Qt::NoBrush);
    // The 1.5 pen is centred on the path, so a 12.5 square inset by 0.75 fills exactly 14 × 14,
    // from 12 above the baseline to 2 below, with an outer corner of 4.
    p.drawRoundedRect(QRectF(left + 0.75, baseline + 2 - 14 + 0.75, 12.5, 12.5), 3.25, 3.25);
    double ax = left + 14 + 10;
    // The title's measured width places the owner 10 after it, on the same baseline despite the
    // smaller font.
    ax += noteLine(p, actionFont, ink(AppColor::textPrimary), ax, baseline, action.title) + 10;
    noteLine(p, ownerFont, tertiary, ax, baseline, action.owner);
    // The row is as tall as the text or the checkbox's lower edge, whichever reaches further. With
    // ascent 14 and height 17 that is the larger of 17 and 16.
    y += std::max(am.height(), baseline + 2 - y);
  }
  // Prompts.
  y += 14;
  noteLine(p, sectionFont, ink(AppColor::textPrimary), left, y + sm.ascent(),
           QStringLiteral("Prompts for Claude"));
  y += sm.height();
  const QFont promptFont = Palette::font(11, QFont::Normal);
  const QFont pillFont = Palette::font(11, QFont::Medium);
  const QFontMetricsF pm(promptFont), pillMetrics(pillFont);
  const QStringList texts = prompts();
  for (int i = 0; i < texts.size(); ++i) {
    y += 8;
    const QRectF row(left, y, width, notePromptHeight);
    p.setPen(Qt::NoPen);
    p.setBrush(ink(AppColor::surfaceTertiary));
    p.drawRoundedRect(row, 6, 6);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink(AppColor::border), 0.5));
    // Inset by half the pen's width, with the corner reduced to match, so that the border stays
    // within the filled row.
    p.drawRoundedRect(row.adjusted(0.25, 0.25, -0.25, -0.25), 5.75, 5.75);
    const bool done = copied && i == 0;
    const QString pillText = done ? QStringLiteral("Copied") : QStringLiteral("Copy");
    // The pill fits its label with 12 on each side. Its right end is fixed, so the longer
    // \"Copied\" moves the left end and leaves the prompt less room.
    const double pillWidth = pillMetrics.horizontalAdvance(pillText) + 24;
    const QRectF pill(row.right() - 12 - pillWidth, row.center().y() - 11, pillWidth, 22);
    p.setPen(Qt::NoPen);
    p.setBrush(done ? ink(AppColor::accent) : ink(AppColor::surfaceSecondary));
    p.drawRoundedRect(pill, 11, 11);
    p.setFont(pillFont);
    // Black is fixed here because this label lies on the accent fill in both appearances.
    p.setPen(done ? QColor(Qt::black) : ink(AppColor::textSecondary));
    p.drawText(pill, Qt::AlignCenter, pillText);
    // The prompt keeps to one line, cut before the pill with at least 6 points between.
    const double room = std::max(0.0, pill.left() - 6 - (row.left() + 12));
    // In a row 576 wide with a pill of 50, the pill starts at 514 and the prompt gets 496.
    const QString shown = pm.elidedText(texts[i], Qt::ElideRight, room);
    noteLine(p, promptFont, ink(AppColor::textPrimary), row.left() + 12,
             row.center().y() + (pm.ascent() - pm.descent()) / 2, shown);
    y += notePromptHeight;
  }
  // Lifts the rounded clip, which would otherwise cut into the border's antialiased edge.
  p.restore();
  // The inner border over everything.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(OnbMtgColors::black(0.22), 0.5));
  p.drawRoundedRect(window.adjusted(0.25, 0.25, -0.25, -0.25), noteCorner - 0.25,
                    noteCorner - 0.25);
  p.restore();
}

} // namespace orv
