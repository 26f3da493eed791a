/*
 * Lays out and paints the expanded card, registering the hit targets of its controls as it goes.
 * `paintCard` reserves the foot measured by `followUpHeight`, hands the rest to one section, then
 * paints the follow-up area in that foot. Sections fill their rows from both ends: a running `x`
 * moves right past what is drawn, while trailing controls are placed first and limit the room for
 * text. State is read from the model at paint time, and presses reach the outside through
 * callbacks copied into the targets. Heights and offsets are fixed numbers that several functions
 * share, so they have to change together.
 */
#include "app/dictation/take/views/PanelTakeSections.h"

#include "app/dictation/destination/SourceContextStyle.h"
#include "app/dictation/take/PanelControlState.h"
#include "app/dictation/take/PanelTexts.h"
#include "app/dictation/take/views/AppIconBadge.h"
#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SourceAppIcon.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "base/DurationText.h"
#include "platform/hotkeys/HotkeyNames.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace orv {
namespace {

QString q(const std::string& s) {
  return QString::fromStdString(s);
}

QFont captionStyle() {
  return Palette::font(11, QFont::Medium);
}
QFont smallButton() {
  return Palette::font(11, QFont::Normal);
}
QFont body() {
  return Palette::font(14, QFont::Normal);
}

void roundedFill(QPainter& p, const QRectF& r, double radius, const QColor& fill) {
  QPainterPath path;
  path.addRoundedRect(r, radius, radius);
  p.fillPath(path, fill);
}

// The corner radius shrinks with the rectangle so that the outline follows the fill's curve. With
// radius 10 and width 2, the pen's centre line runs 1 point inside at radius 9 and its outer edge
// lands on the fill's own edge.
void roundedStroke(QPainter& p, const QRectF& r, double radius, const QColor& colour,
                   double width) {
  // Drawn inside the edge.
  const double inset = width / 2;
  p.save();
  p.setPen(QPen(colour, width));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(r.adjusted(inset, inset, -inset, -inset), radius - inset, radius - inset);
  p.restore();
}

const char* styleSymbol(PocketType style) {
  // There is no `default` label, so a compiler can warn when a new style lacks a symbol; the
  // return after the switch covers values outside the enumeration.
  switch (style) {
  case PocketType::email:
    return "envelope.fill";
  case PocketType::text:
    return "message.fill";
  case PocketType::list:
    return "list.bullet";
  case PocketType::note:
    return "doc.text.fill";
  case PocketType::social:
    return "desktopcomputer";
  case PocketType::meeting:
    return "person.3.fill";
  case PocketType::custom:
    return "star.fill";
  }
  return "star.fill";
}

// The destination icon (14 points) of a take writing in a style; returns the x after it.
double destinationIcon(const PanelDrawing& d, double x, double centreY, double size) {
  const auto& m = d.model;
  // The icon needs both a label and a target, and it is left out while recording once a
  // destination is set. In that case `x` comes back unchanged and the text that follows closes the
  // gap.
  const bool shown =
      m.matchAppLabel && m.target && !(m.destination && m.state == FloatingPanelState::recording);
  if (!shown)
    return x;
  SourceAppIcon icon{
      m.target->bundleIdentifier, m.target->appName, size, "app", m.target->host, std::nullopt};
  const QRectF square(x, centreY - size / 2, size, size);
  icon.paint(d.p, square, d.dark);
  const QString label = q("Dictating into " + shownSourceName(*m.target));
  // With no action, this target carries just the help text and the accessibility label.
  d.addTarget(square, nullptr, label, label);
  return x + size + 6;
}

// A text button at the trailing edge; returns its rectangle.
QRectF textButton(const PanelDrawing& d, double right, double centreY, const QString& word,
                  const QString& help, std::function<void()> action) {
  // Measured in the font it is drawn with, because `text` elides anything wider than its
  // rectangle. Callers can use the returned rectangle to place what stands to its left.
  const double w = PanelDrawing::textWidth(word, smallButton());
  const QRectF r(right - w, centreY - 10, w, 20);
  d.text(r, word, smallButton(), Palette::textSecondary.resolved(d.dark));
  d.addTarget(r, std::move(action), help, word);
  return r;
}

void header(const PanelDrawing& d, const QRectF& row, const QString& fallback) {
  double x = destinationIcon(d, row.left(), row.center().y(), 14);
  const QString label = d.model.matchAppLabel ? q(*d.model.matchAppLabel) : fallback;
  d.text(QRectF(x, row.top(), row.right() - x, row.height()), label, captionStyle(),
         Palette::accent.resolved(d.dark));
}

} // namespace

// Gives 64 points for a single card and 116 for the icon strip with a card below it. Each total
// includes 6 points above and 12 below, which `paintCard` takes off again: 116 - 18 = 98 = 46 + 6
// + 46, the layout `followUpSection` draws. A change to either function has to be matched in the
// other.
double PanelTakeSections::followUpHeight(const FloatingPanelViewModel& m) {
  if (!m.hasActionContent())
    return 0;
  return m.hasPendingActions() ? 6 + 46 + 6 + 46 + 12 : 6 + 46 + 12;
}

void PanelTakeSections::paintCard(const PanelDrawing& d, const QRectF& card,
                                  double recordingSeconds, double meterSeconds,
                                  double shimmerPhase) {
  const auto& m = d.model;
  // This state takes over the whole card, so the follow-up area is not painted even if the model
  // has content for it.
  if (m.state == FloatingPanelState::noSpeech) {
    noSpeechCard(d, card);
    return;
  }
  const double foot = followUpHeight(m);
  const QRectF top(card.left(), card.top(), card.width(), card.height() - foot);
  // The style question and the draft read as containers of their controls, the drafting card
  // as one element.
  if (m.styleQuestion) {
    // The group is opened before the section paints, because a target takes its parent at the
    // moment it is added. Leaving out the matching `endGroup` would pull the follow-up targets
    // into this group as well.
    d.beginGroup(top, q("Which style? " + *m.styleQuestion), true);
    styleQuestionSection(d, top.adjusted(12, 12, -12, -12));
    d.endGroup();
  } else if (m.isDrafting) {
    d.beginGroup(top, "Writing the draft", false);
    draftingSection(d, top.adjusted(12, 12, -12, -12), shimmerPhase);
    d.endGroup();
  } else if (m.draft) {
    d.beginGroup(top, q("Draft ready: " + *m.draft), true);
    draftPreviewSection(d, top.adjusted(12, 12, -12, -12));
    d.endGroup();
  } else {
    // No group is opened here, so the status controls belong directly to the view. The side inset
    // is 16 points instead of 12, in line with the follow-up area.
    statusSection(d, top.adjusted(16, 12, -16, -12), recordingSeconds, meterSeconds);
  }
  // The 18 points removed are the 6 above and the 12 below that `followUpHeight` counted in.
  if (foot > 0)
    followUpSection(d, QRectF(card.left() + 16, top.bottom() + 6, card.width() - 32, foot - 18));
}

void PanelTakeSections::statusSection(const PanelDrawing& d, const QRectF& area,
                                      double recordingSeconds, double meterSeconds) {
  const auto& m = d.model;
  using S = FloatingPanelState;
  // Status row.
  const QRectF row(area.left(), area.top(), area.width(), 16);
  double x = row.left();
  if (m.state == S::recording) {
    // The bars are just drawing, so this target without an action is what gives the level a
    // readable value.
    d.addTarget(QRectF(x, row.center().y() - 5, 18, 10), nullptr, {},
                "Microphone input: " +
                    q(MiniWaveformLevels::accessibilityValue(d.state.displayedLevel())));
    d.bars(QRectF(x, row.center().y() - 5, 18, 10), d.sectionLevels,
           MiniWaveformMetrics::takeSection(), Palette::accent.resolved(d.dark), meterSeconds);
    x += 18 + 8;
  } else {
    const QColor dot = m.state == S::cancelled ? Palette::textTertiary.resolved(d.dark)
                                               : Palette::accent.resolved(d.dark);
    d.p.setPen(Qt::NoPen);
    d.p.setBrush(dot);
    d.p.drawEllipse(QRectF(x, row.center().y() - 3, 6, 6));
    x += 6 + 8;
  }
  const QString word =
      q(PanelTexts::statusLabel(m.state, PanelTexts::destinationName(m, d.sources.ownBundleId),
                                m.delivery, m.pastedLabel.get()));
  // The timer's column is reserved while recording; in other states the status word and the app
  // label may use the full row.
  const double timerWidth = m.state == S::recording ? 40 : 0;
  // The word takes its natural width and is elided only when it would run into the timer's column.
  // The label after it starts 8 points further on and gets what is left.
  const double wordWidth =
      std::min(PanelDrawing::textWidth(word, captionStyle()), row.right() - timerWidth - x);
  d.text(QRectF(x, row.top(), wordWidth, row.height()), word, captionStyle(),
         Palette::textSecondary.resolved(d.dark));
  x += wordWidth + 8;
  if (m.matchAppLabel && m.target) {
    x = destinationIcon(d, x, row.center().y(), 14);
    d.text(QRectF(x, row.top(), row.right() - timerWidth - x, row.height()), q(*m.matchAppLabel),
           captionStyle(), Palette::accent.resolved(d.dark));
  }
  if (m.state == S::recording) {
    QFont timer = Palette::font(11, QFont::Medium);
    timer.setStyleHint(QFont::Monospace);
    d.text(QRectF(row.right() - timerWidth, row.top(), timerWidth, row.height()),
           q(formatDuration(recordingSeconds)), timer, Palette::textSecondary.resolved(d.dark), 1,
           Qt::AlignRight | Qt::AlignVCenter);
  }
  // Body text.
  const std::string live = d.state.liveTranscript();
  // Either transcript counts as text. When both are empty, whatever `displayText` returns is drawn
  // in the secondary colour, to set it apart from dictated words.
  const bool hasText = !live.empty() || !m.finalTranscript->empty();
  // Takes off the status row (16), a gap on each side of the text (8 + 8) and the controls (28),
  // so an area 120 points high leaves 60. Wrapping uses just the left, top and width, so it is the
  // limit of three lines that keeps the text off the controls.
  const QRectF bodyRect(area.left(), row.bottom() + 8, area.width(),
                        area.height() - 16 - 8 - 8 - 28);
  d.text(bodyRect, q(PanelTexts::displayText(m, live)), body(),
         hasText ? Palette::textPrimary.resolved(d.dark) : Palette::textSecondary.resolved(d.dark),
         3, Qt::AlignLeft | Qt::AlignTop);
  // Controls at the trailing edge.
  const double cy = area.bottom() - 14;
  const auto& cb = d.callbacks;
  // Cancelled and failed takes have their own buttons and return early, so the stop, confirm and
  // cancel controls are neither painted nor pressable in those states.
  if (m.state == S::cancelled) {
    const QRectF undo = d.accentPill(area.right(), cy, "arrow.uturn.backward", "Undo", 6);
    d.addTarget(undo, cb.onUndoCancel, "Undo the cancel and keep this dictation", "Undo cancel");
    return;
  }
  if (m.state == S::error) {
    const QRectF retry = d.accentPill(area.right(), cy, "arrow.clockwise", "Retry", 6);
    d.addTarget(retry, cb.onRetry, "Transcribe this recording again", "Retry transcription");
    // The 24 points are 12 of padding on each side of the word. Discard is placed from Retry's
    // left edge, so Retry has to be laid out first.
    const double w = PanelDrawing::textWidth("Discard", captionStyle()) + 24;
    const QRectF discard(retry.left() - 8 - w, cy - 14, w, 28);
    roundedFill(d.p, discard, 14, Palette::cardSurface.resolved(d.dark));
    d.text(discard, "Discard", captionStyle(), Palette::textSecondary.resolved(d.dark), 1,
           Qt::AlignCenter);
    d.addTarget(discard, cb.onDiscardFailed, "Throw this recording away",
                "Discard failed dictation");
    return;
  }
  const auto controls = PanelControlState::of(m.state);
  const HotkeyNames keys = HotkeyNames::current();
  // The controls are laid out from the right, each step of 36 being a 28-point circle plus a gap
  // of 8. With the area ending at 300, cancel starts at 272, confirm at 236 and stop at 200.
  const QRectF cancel(area.right() - 28, cy - 14, 28, 28);
  const QRectF confirm = cancel.translated(-36, 0);
  const QRectF stop = confirm.translated(-36, 0);
  d.roundControl(
      stop, "stop.fill", 10, QFont::DemiBold, Palette::danger.resolved(d.dark),
      [&] {
        QColor c = Palette::danger.resolved(d.dark);
        c.setAlphaF(0.12f);
        return c;
      }(),
      1);
  // The pointer is captured so that the handler reads the state at the time of the press; a copied
  // state would still say what it said at paint time. The model therefore has to outlive the
  // targets, which are kept after painting.
  const FloatingPanelViewModel* model = &m;
  auto onStop = cb.onStop;
  d.addTarget(
      stop,
      [model, onStop] {
        // Re-checked on press: a press racing the end of recording does nothing.
        if (model->state == FloatingPanelState::recording && onStop)
          onStop();
      },
      QString::fromStdString("Stop and review (" + keys.optionFn() + ")"),
      "Stop and review dictation", controls.stopTakesPresses);
  // The same flag sets the dimming here and the enabled state of the target below, so the look and
  // the behaviour agree.
  d.roundControl(confirm, "checkmark", 11, QFont::Bold, Qt::black, Palette::accent.resolved(d.dark),
                 PanelControlState::opacity(controls.confirmEnabled));
  d.addTarget(confirm, cb.onConfirm,
              QString::fromStdString("Confirm and paste (" + keys.fn() + ")"),
              "Confirm and paste dictation", controls.confirmEnabled);
  d.roundControl(cancel, "xmark", 10, QFont::Bold, Palette::textSecondary.resolved(d.dark),
                 Palette::cardSurface.resolved(d.dark),
                 PanelControlState::opacity(controls.cancelEnabled));
  d.addTarget(cancel, cb.onCancel, "Cancel this dictation (undoable for a few seconds)",
              "Cancel dictation", controls.cancelEnabled);
}

// The title row is divided by priority: the icon and the "Leave it" button take their places, the
// title keeps its full width, and the question is cut to fit what remains. The tiles share the
// height below that row equally among the choices.
void PanelTakeSections::styleQuestionSection(const PanelDrawing& d, const QRectF& area) {
  const auto& m = d.model;
  const QRectF row(area.left(), area.top(), area.width(), 20);
  double x = row.left();
  if (m.styleQuestionSource) {
    const auto& s = *m.styleQuestionSource;
    SourceAppIcon{s.bundleIdentifier, s.appName, 14, "app", s.host, std::nullopt}.paint(
        d.p, QRectF(x, row.center().y() - 7, 14, 14), d.dark);
    x += 14 + 6;
  }
  const QRectF leave = textButton(d, row.right(), row.center().y(), "Leave it",
                                  "Keep the plain text already pasted", d.callbacks.onDiscardDraft);
  const QString title = m.suggestedPocket ? "Write it as?" : "Which style?";
  const double titleWidth = PanelDrawing::textWidth(title, captionStyle());
  // With the button starting at 240, a title 70 wide and `x` at 32, the question may use 240 - 4 -
  // 70 - 6 - 32 = 128 points. The lower bound of zero keeps a narrow card from producing a
  // negative width.
  const double questionRoom = std::max(0.0, leave.left() - 4 - titleWidth - 6 - x);
  d.text(QRectF(x, row.top(), questionRoom, row.height()), q(*m.styleQuestion), captionStyle(),
         Palette::textSecondary.resolved(d.dark));
  // A short question uses its own width instead of all the room, so the title follows it directly.
  // Without any room, `x` stays put and no gap is added.
  x +=
      questionRoom > 0
          ? std::min(questionRoom, PanelDrawing::textWidth(q(*m.styleQuestion), captionStyle())) + 6
          : 0;
  d.text(QRectF(x, row.top(), titleWidth, row.height()), title, captionStyle(),
         Palette::textPrimary.resolved(d.dark));

  // Tiles.
  const auto& choices = m.styleChoices.get();
  // Has to come before the width is computed: `choices.size() - 1` is unsigned and would wrap
  // around for an empty list, and the division would be by zero.
  if (choices.empty())
    return;
  const QRectF tiles(area.left(), row.bottom() + 6, area.width(), area.bottom() - row.bottom() - 6);
  // Three tiles in 200 points lose 8 to the two gaps and get 64 each.
  const double w = (tiles.width() - 4 * double(choices.size() - 1)) / double(choices.size());
  // The provider may be unset, which counts as nothing connected. It is asked once, so all tiles
  // in this paint work from the same set.
  const auto connected = d.sources.connectedIntegrationIDs ? d.sources.connectedIntegrationIDs()
                                                           : std::set<std::string>{};
  for (size_t i = 0; i < choices.size(); ++i) {
    const PocketType style = choices[i];
    const QRectF tile(tiles.left() + double(i) * (w + 4), tiles.top(), w, tiles.height());
    roundedFill(d.p, tile, 10, Palette::cardSurface.resolved(d.dark));
    const bool suggested = PanelTexts::isSuggestedTile(style, m);
    // Highlighting is tested first, so a tile that is both highlighted and suggested gets the
    // 2-point outline, not the 1.5-point one.
    if (PanelTexts::isHighlightedTile(style, m))
      roundedStroke(d.p, tile, 10, Palette::accent.resolved(d.dark), 2);
    else if (suggested)
      roundedStroke(d.p, tile, 10, Palette::accent.resolved(d.dark), 1.5);
    else
      roundedStroke(d.p, tile, 10, Palette::hairline.resolved(d.dark), 0.5);
    // Symbol, gap and caption are 24 + 4 + 16 = 44 points high, so starting 22 above the centre
    // puts the whole block in the middle of the tile.
    const QRectF symbol(tile.center().x() - 12, tile.center().y() - 22, 24, 24);
    const auto apps = followUpApps(style, connected);
    if (apps.empty()) {
      SymbolGlyph::draw(d.p, styleSymbol(style), symbol, 17, QFont::Medium,
                        suggested ? Palette::accent.resolved(d.dark)
                                  : Palette::textSecondary.resolved(d.dark));
    } else {
      // The destination apps' badges, overlapping by 6 points.
      const double row = 24 + 18 * double(apps.size() - 1);
      // Positions are badge centres. Two badges make a row of 42, so the centres fall at -21 + 12
      // = -9 and +9 from the middle of the tile. Later badges are painted over earlier ones.
      for (size_t k = 0; k < apps.size(); ++k)
        AppIconBadge{apps[k], 24}.paint(
            d.p, QPointF(tile.center().x() - row / 2 + 12 + 18 * double(k), symbol.center().y()));
    }
    d.text(QRectF(tile.left() + 4, symbol.bottom() + 4, tile.width() - 8, 16),
           q(displayName(style)), captionStyle(), Palette::textPrimary.resolved(d.dark), 1,
           Qt::AlignCenter);
    auto choose = d.callbacks.onChooseStyle;
    // Callback and style are captured by value because the handler runs after this loop has ended.
    // A tile without a callback still gets its help text and label.
    d.addTarget(
        tile,
        [choose, style] {
          if (choose)
            choose(style);
        },
        q(PanelTexts::styleTileHelp(style, connected)), q(PanelTexts::styleTileLabel(style, m)));
  }
}

void PanelTakeSections::draftingSection(const PanelDrawing& d, const QRectF& area,
                                        double shimmerPhase) {
  header(d, QRectF(area.left(), area.top(), area.width(), 20), "Writing it up");
  double y = area.top() + 20 + 6;
  // Three bars of differing width stand in for lines of text. Each is 9 high with a gap of 6, so
  // they start 26, 41 and 56 points below the area's top.
  for (double fraction : {1.0, 0.92, 0.55}) {
    const QRectF bar(area.left(), y, area.width() * fraction, 9);
    roundedFill(d.p, bar, 4.5, Palette::cardSurface.resolved(d.dark));
    // At phase -1 the sweep would end exactly at the area's left edge and colour nothing, so that
    // value and anything below it leave the bars plain.
    if (shimmerPhase > -1) {
      // The sweep is as wide as the area and moves with the phase: at width 200 and phase -0.5 it
      // runs from -100 to 100, with the glint on the left edge. It is based on the area, not the
      // bar, so the glint crosses all three bars at the same x.
      QLinearGradient sweep(area.left() + shimmerPhase * area.width(), 0,
                            area.left() + (shimmerPhase + 1) * area.width(), 0);
      QColor glint = Palette::accent.resolved(d.dark);
      glint.setAlphaF(0.28f);
      // Both ends are transparent, and a linear gradient extends its end colours by default, so
      // the parts of a bar outside the sweep keep their plain fill.
      sweep.setColorAt(0, Qt::transparent);
      sweep.setColorAt(0.5, glint);
      sweep.setColorAt(1, Qt::transparent);
      QPainterPath path;
      path.addRoundedRect(bar, 4.5, 4.5);
      d.p.fillPath(path, sweep);
    }
    y += 9 + 6;
  }
  // Uses the same callback as "Leave it" and the preview's own "Keep raw": all three drop the
  // draft.
  textButton(d, area.right(), area.bottom() - 10, "Keep raw",
             "Stop and keep the plain text already pasted", d.callbacks.onDiscardDraft);
}

void PanelTakeSections::draftPreviewSection(const PanelDrawing& d, const QRectF& area) {
  header(d, QRectF(area.left(), area.top(), area.width(), 20), "Draft");
  // The header and its gap take 26 points above the text; a gap of 6 and the 28-point button row
  // take the rest below it.
  d.text(QRectF(area.left(), area.top() + 26, area.width(), area.height() - 26 - 6 - 28),
         q(*d.model.draft), body(), Palette::textPrimary.resolved(d.dark), 3,
         Qt::AlignLeft | Qt::AlignTop);
  const double cy = area.bottom() - 14;
  // The pill's width depends on its word, so it is drawn first and its returned rectangle places
  // "Keep raw" 8 points to its left.
  const QRectF use =
      d.accentPill(area.right(), cy, "arrow.trianglehead.2.clockwise", "Use this", 4);
  d.addTarget(use, d.callbacks.onApplyDraft, "Replace the pasted text with this draft",
              "Use this draft");
  textButton(d, use.left() - 8, cy, "Keep raw", "Leave the plain text that was already pasted",
             d.callbacks.onDiscardDraft);
}

// Shows one of three things: the outcome of an action, a note that the check is still running, or
// the icon strip with the current action's card. The outcome is tested first and so hides actions
// still in the list. The first two are one 46-point card, the last needs 98 points.
void PanelTakeSections::followUpSection(const PanelDrawing& d, const QRectF& area) {
  const auto& m = d.model;
  const QColor track = Palette::cardSurface.resolved(d.dark);
  const QFont small = Palette::font(10, QFont::Normal);
  if (m.actionOutcome) {
    const QRectF card(area.left(), area.top(), area.width(), 46);
    roundedFill(d.p, card, 10, track);
    const QColor mark = m.actionSucceeded ? Palette::accent.resolved(d.dark) : QColor(255, 149, 0);
    SymbolGlyph::draw(d.p,
                      m.actionSucceeded ? "checkmark.circle.fill" : "exclamationmark.triangle.fill",
                      QRectF(card.left() + 12, card.top(), 14, 46), 14, QFont::Normal, mark);
    d.addTarget(card, nullptr, {}, q(*m.actionOutcome));
    // The text starts after the padding, the mark and a gap (12 + 14 + 8 = 34); the 46 taken off
    // its width adds 12 points of padding on the right.
    d.text(QRectF(card.left() + 34, card.top() + 4, card.width() - 46, 38), q(*m.actionOutcome),
           captionStyle(), Palette::textPrimary.resolved(d.dark), 2,
           Qt::AlignLeft | Qt::AlignVCenter);
    return;
  }
  if (m.pendingActions->empty()) {
    const QRectF card(area.left(), area.top(), area.width(), 46);
    roundedFill(d.p, card, 10, track);
    d.p.save();
    d.p.setPen(QPen(Palette::textSecondary.resolved(d.dark), 1.5));
    // Qt counts arc angles in sixteenths of a degree, so 270 * 16 draws three quarters of a
    // circle, counter-clockwise from the three o'clock position.
    d.p.drawArc(QRectF(card.left() + 12, card.center().y() - 6, 12, 12), 0, 270 * 16);
    d.p.restore();
    d.addTarget(card, nullptr, {}, "Checking the dictation for a follow-up");
    d.text(QRectF(card.left() + 32, card.top(), card.width() - 44, 46), "Checking for a follow-up",
           captionStyle(), Palette::textSecondary.resolved(d.dark));
    return;
  }
  // The strip of action icons, then the current action's card.
  const int selected = m.clampedFocusedIndex();
  for (size_t i = 0; i < m.pendingActions->size(); ++i) {
    const auto& action = m.pendingActions.get()[i];
    // Icons step by 34 points, and the offset of 9 centres 28 points in the 46-point strip.
    const QRectF icon(area.left() + double(i) * (28 + 6), area.top() + 9, 28, 28);
    // Restored after each icon; otherwise the 0.55 would multiply from one unselected icon to the
    // next and spill over onto the card below.
    d.p.save();
    if (int(i) == selected) {
      roundedFill(d.p, icon, 6, track);
      roundedStroke(d.p, icon, 6, Palette::accent.resolved(d.dark), 0.5);
    } else {
      d.p.setOpacity(d.p.opacity() * 0.55);
    }
    AppIconBadge{action.app, 20}.paint(d.p, icon.center());
    d.p.restore();
    // Selecting only moves the focus; the card below follows it.
    auto* model = const_cast<FloatingPanelViewModel*>(&m);
    const int index = int(i);
    d.addTarget(
        icon,
        [model, index] {
          // The index is written before the notification, so listeners that read the model see the
          // new focus.
          model->focusedActionIndex = index;
          model->changed.notify();
        },
        q(action.title), q(MeetingAction::displayName(action.app) + ": " + action.title));
  }
  // Dereferencing relies on the early return for an empty list above. The action is copied so that
  // the handlers below hold the one shown here, even if the list changes before the press.
  const auto action = *m.focusedAction();
  const QRectF card(area.left(), area.top() + 46 + 6, area.width(), 46);
  roundedFill(d.p, card, 10, track);
  const bool focused = PanelTexts::isFocusedAction(m, selected);
  if (focused)
    roundedStroke(d.p, card, 10, Palette::accent.resolved(d.dark), 1.5);
  else
    roundedStroke(d.p, card, 10, Palette::hairline.resolved(d.dark), 0.5);
  AppIconBadge{action.app, 20}.paint(d.p, QPointF(card.left() + 12 + 10, card.center().y()));
  // Buttons from the trailing edge.
  const QRectF skip(card.right() - 12 - 20, card.center().y() - 10, 20, 20);
  d.roundControl(skip, "xmark", 9, QFont::Bold, Palette::textSecondary.resolved(d.dark),
                 Palette::chipSurface.resolved(d.dark), 1);
  auto expand = d.callbacks.onExpandAction;
  auto skipAction = d.callbacks.onSkipAction;
  auto confirmAction = d.callbacks.onConfirmAction;
  // `skipAction` takes no argument, so the call to `expand` is where the painted action is passed
  // on; it has to come first. The primary button below follows the same order with
  // `confirmAction`.
  d.addTarget(
      skip,
      [=] {
        if (expand)
          expand(action);
        if (skipAction)
          skipAction();
      },
      "Leave it. Nothing is written.", "Skip this follow-up");
  const QString verb = q(PanelTexts::actionVerb(action.app));
  const QFont verbFont = Palette::font(11, QFont::DemiBold);
  // As with Discard, 12 points of padding on each side. The button's left edge then becomes the
  // starting limit for everything placed between it and the title.
  const double vw = PanelDrawing::textWidth(verb, verbFont) + 24;
  const QRectF primary(skip.left() - 8 - vw, card.center().y() - 14, vw, 28);
  roundedFill(d.p, primary, 14, Palette::accent.resolved(d.dark));
  d.text(primary, verb, verbFont, Qt::black, 1, Qt::AlignCenter);
  const QString title = q(MeetingAction::actionTitle(action.app));
  d.addTarget(
      primary,
      [=] {
        if (expand)
          expand(action);
        if (confirmAction)
          confirmAction();
      },
      title, title + ": " + q(action.title));
  // From here `right` is the trailing edge of the free space. Each optional item takes its width
  // plus a gap of 8 from it, and the title lines get whatever remains.
  double right = primary.left() - 8;
  // A provisional action shows this note instead of the "Return" chip, even when it is focused.
  if (m.actionIsProvisional) {
    const double w = PanelDrawing::textWidth("still listening", small);
    d.text(QRectF(right - w, card.top(), w, 46), "still listening", small,
           Palette::textTertiary.resolved(d.dark));
    right -= w + 8;
  } else if (focused) {
    const double w = PanelDrawing::textWidth("Return", small) + 10;
    const QRectF chip(right - w, card.center().y() - 8, w, 16);
    roundedFill(d.p, chip, 4, Palette::chipSurface.resolved(d.dark));
    d.text(chip, "Return", small, Palette::textSecondary.resolved(d.dark), 1, Qt::AlignCenter);
    right -= w + 8;
  }
  // The summary is optional; without one, `right` does not move and the title lines run further.
  if (const auto summary =
          PanelTexts::actionSummary(action, d.sources.actionSchedule, d.sources.actionRecipient)) {
    using Tone = PanelTexts::ActionSummary::Tone;
    const QColor colour = summary->tone == Tone::accent ? Palette::accent.resolved(d.dark)
                          : summary->tone == Tone::warning
                              ? QColor(255, 149, 0)
                              : Palette::textSecondary.resolved(d.dark);
    const QString line = q(summary->text);
    // Keeps at least 8 points from the title column; a recipient is cut in the middle.
    const double room = std::max(0.0, right - (card.left() + 12 + 20 + 8 + 60 + 8));
    // The room already leaves out 108 points on the left: 12 + 20 + 8 up to the title column, 60
    // for the column and 8 of gap. With the card at 0 and `right` at 230, a summary 150 wide is
    // cut to 122.
    const double w = std::min(room, PanelDrawing::textWidth(line, small));
    const Qt::TextElideMode elide = summary->cutInMiddle ? Qt::ElideMiddle : Qt::ElideRight;
    d.p.setFont(small);
    d.p.setPen(colour);
    // Drawn directly because `text` can elide just at the end, while this line may need its cut in
    // the middle.
    d.p.drawText(QRectF(right - w, card.top(), w, 46), Qt::AlignVCenter | Qt::AlignLeft,
                 QFontMetricsF(small).elidedText(line, elide, w));
    right -= w + 8;
  }
  const double left = card.left() + 12 + 20 + 8;
  // The two title lines cover 8 to 22 and 23 to 39 points of the card's 46. Both end at `right`,
  // so a long title is elided before it reaches the summary or the buttons.
  d.text(QRectF(left, card.top() + 8, right - left, 14), title, small,
         Palette::textSecondary.resolved(d.dark));
  d.text(QRectF(left, card.top() + 23, right - left, 16), q(action.title), captionStyle(),
         Palette::textPrimary.resolved(d.dark));
}

// Uses the full card, with a symbol column of 20 points and a gap of 12 before the text.
void PanelTakeSections::noSpeechCard(const PanelDrawing& d, const QRectF& card) {
  const QRectF inner = card.adjusted(16, 12, -16, -12);
  SymbolGlyph::draw(d.p, "waveform.slash", QRectF(inner.left(), inner.top(), 20, 20), 18,
                    QFont::Medium, Palette::mutedText.resolved(d.dark));
  const double x = inner.left() + 20 + 12;
  d.text(QRectF(x, inner.top(), inner.right() - x, 16), "Nothing heard", Palette::captionMedium(),
         Palette::primaryText.resolved(d.dark));
  // An unset provider is treated like an unknown device, and `noSpeechHint` receives an empty
  // optional.
  const auto device = d.sources.inputDeviceName ? d.sources.inputDeviceName() : std::nullopt;
  // The whole card is one readable element without an action, combining the heading and the hint
  // that are drawn separately.
  d.addTarget(card, nullptr, {}, q("Nothing heard. " + PanelTexts::noSpeechHint(device)));
  d.text(QRectF(x, inner.top() + 20, inner.right() - x, inner.height() - 20),
         q(PanelTexts::noSpeechHint(device)), Palette::caption(),
         Palette::mutedText.resolved(d.dark), 4, Qt::AlignLeft | Qt::AlignTop);
}

} // namespace orv
