/*
 * Paints the whole sidebar with fixed sample content, from top to bottom. A running `y` goes
 * through the title bar, navigation, and sections with their rows; each step leaves it where the
 * next begins. The account bar is pinned to the bottom and painted after the lists, so it covers
 * rows that reach that far. Nothing is kept between calls.
 */
#include "app/onboarding/mockups/claude/views/ClaudeSidebar.h"

#include "app/onboarding/mockups/claude/views/ClaudeColors.h"
#include "app/onboarding/mockups/claude/views/ClaudeNavItem.h"
#include "app/onboarding/mockups/claude/views/ClaudeRecentRow.h"
#include "app/onboarding/mockups/claude/views/ClaudeSymbol.h"
#include "app/onboarding/mockups/claude/views/ClaudeText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <array>

namespace orv {
namespace {

constexpr double sidebarInset = 8;

void sidebarTitleBar(QPainter& p, double left, double right, double top) {
  QFont font = ClaudeText::font(22, QFont::Medium, true);
  font.setLetterSpacing(QFont::AbsoluteSpacing, -0.3);
  p.setFont(font);
  p.setPen(ClaudeColors::title());
  // The title's rectangle ends at `right` - 72, 8 short of the view switch.
  p.drawText(QRectF(left + 8, top, right - left - 80, 30), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Claude"));
  // The view switch: the chat segment selected, the code segment with its badge.
  const QRectF track(right - 64, top, 64, 30);
  p.setPen(Qt::NoPen);
  p.setBrush(ClaudeColors::track());
  p.drawRoundedRect(track, 8, 8);
  // Two segments of 30 with a rim of 2 at each end make up the track's 64; 26 with the same rim
  // makes its height of 30.
  const QRectF chat(track.left() + 2, track.top() + 2, 30, 26);
  p.setBrush(ClaudeColors::segment());
  p.drawRoundedRect(chat, 6, 6);
  ClaudeSymbol::draw(p, "bubble.left", chat, 13, QFont::Normal, ClaudeColors::title());
  const QRectF code(chat.right(), chat.top(), 30, 26);
  ClaudeSymbol::draw(p, "chevron.left.forwardslash.chevron.right", code, 11, QFont::Normal,
                     ClaudeColors::muted());
  p.setBrush(ClaudeColors::badge());
  p.drawEllipse(QRectF(code.right() - 4 - 6, code.top() + 4, 6, 6));
}

double sidebarSection(QPainter& p, double left, double right, double y, const QString& title,
                      std::string_view symbol) {
  const QFont font = ClaudeText::font(13, QFont::Normal);
  const double h = QFontMetricsF(font).height();
  y += 18;
  p.setFont(font);
  p.setPen(ClaudeColors::secondary());
  p.drawText(QRectF(left + 10, y, right - left - 20, h), Qt::AlignLeft | Qt::AlignVCenter, title);
  if (!symbol.empty())
    ClaudeSymbol::draw(p, symbol, QRectF(right - 10 - 14, y + h / 2 - 7, 14, 14), 12, QFont::Normal,
                       ClaudeColors::secondary());
  return y + h + 4;
}

void sidebarAccountBar(QPainter& p, const QRectF& bar) {
  // The opaque areas of this fill hide list rows already drawn beneath the bar, so it has to come
  // before the bar's contents.
  p.fillRect(bar, ClaudeColors::sidebar());
  p.fillRect(QRectF(bar.left(), bar.top(), bar.width(), 1), ClaudeColors::divider());
  const double mid = bar.center().y();
  // Each of the three icons is 18 wide with a gap of 8 before it, 78 in all. The chip takes what
  // is left: in a bar 272 wide it spans 8 to 182, the icons start at 190, 216 and 242, and the
  // last ends at 260, 12 from the edge.
  const double iconsW = 3 * 18 + 3 * 8;
  const QRectF chip(bar.left() + 8, mid - 19, bar.width() - 8 - 12 - iconsW, 38);
  p.setPen(QPen(ClaudeColors::chipBorder(), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(chip.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  const QRectF avatar(chip.left() + 6, mid - 12, 24, 24);
  p.setPen(Qt::NoPen);
  p.setBrush(ClaudeColors::avatar());
  p.drawEllipse(avatar);
  p.setFont(ClaudeText::font(12, QFont::DemiBold));
  p.setPen(ClaudeColors::avatarInitial());
  p.drawText(avatar, Qt::AlignCenter, QStringLiteral("A"));
  const QFont nameFont = ClaudeText::font(14.5, QFont::Normal);
  const QString name = QStringLiteral("Aroha ");
  const double nameLeft = avatar.right() + 8;
  const double nameW = QFontMetricsF(nameFont).horizontalAdvance(name);
  p.setFont(nameFont);
  p.setPen(ClaudeColors::title());
  p.drawText(QRectF(nameLeft, chip.top(), nameW + 1, chip.height()),
             Qt::AlignLeft | Qt::AlignVCenter, name);
  p.setFont(ClaudeText::font(13, QFont::Normal));
  p.setPen(ClaudeColors::secondary());
  // Starts where the name's measured advance ends, its trailing space giving the gap, and stops 26
  // before the chip's right edge to leave room for the chevron.
  p.drawText(
      QRectF(nameLeft + nameW, chip.top(), chip.right() - 26 - nameLeft - nameW, chip.height()),
      Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("\u00B7 Pro"));
  ClaudeSymbol::draw(p, "chevron.down", QRectF(chip.right() - 8 - 12, mid - 6, 12, 12), 10,
                     QFont::Medium, ClaudeColors::secondary());
  double x = chip.right() + 8;
  for (const std::string_view icon : {"arrow.down.to.line", "magnifyingglass", "sidebar.left"}) {
    ClaudeSymbol::draw(p, icon, QRectF(x, mid - 9, 18, 18), 14, QFont::Normal,
                       ClaudeColors::icon());
    x += 18 + 8;
  }
}

} // namespace

void ClaudeSidebar::paint(QPainter& p, const QRectF& rect) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setClipRect(rect, Qt::IntersectClip);
  p.fillRect(rect, ClaudeColors::sidebar());
  const double left = rect.left() + sidebarInset, right = rect.right() - sidebarInset;
  double y = rect.top() + 12;
  sidebarTitleBar(p, left, right, y);
  y += 30 + 14;
  const std::array<ClaudeNavItem, 5> navigation{{
      {"plus", QStringLiteral("New"), true, false},
      {"folder", QStringLiteral("Projects"), false, false},
      {"square.on.circle", QStringLiteral("Artifacts"), false, false},
      {"clock", QStringLiteral("Scheduled"), false, false},
      {"briefcase", QStringLiteral("Customize"), false, false},
  }};
  for (const ClaudeNavItem& item : navigation) {
    item.paint(p, QRectF(left, y, right - left, ClaudeNavItem::height));
    // Entries are 32 tall with a gap of 1, so five of them advance `y` by 165.
    y += ClaudeNavItem::height + 1;
  }
  // The - 1 takes back the gap added after the last entry, so the heading is spaced from the entry
  // itself.
  y = sidebarSection(p, left, right, y - 1, QStringLiteral("Projects"), "plus");
  ClaudeNavItem{"pin", QStringLiteral("Pin projects to keep them here"), false, true}.paint(
      p, QRectF(left, y, right - left, ClaudeNavItem::height));
  y = sidebarSection(p, left, right, y + ClaudeNavItem::height, QStringLiteral("Pinned"), {});
  // Captures `y` by reference, so each call leaves it under the last row drawn, ready for the next
  // section. Unlike the navigation entries, these rows have no gap between them.
  const auto rows = [&](std::initializer_list<const char*> titles) {
    for (const char* title : titles) {
      ClaudeRecentRow{QString::fromUtf8(title)}.paint(
          p, QRectF(left, y, right - left, ClaudeRecentRow::height));
      y += ClaudeRecentRow::height;
    }
  };
  rows({"Quote template for bathroom jobs", "Crew roster and site rotations"});
  y = sidebarSection(p, left, right, y, QStringLiteral("Chats and tasks"), "slider.vertical.3");
  rows({"Pricing a deck extension", "Consent checklist for Site 2", "Tile lead times comparison",
        "Retaining wall options for a sloping section", "Client follow-up email ideas",
        "Weekly cash flow for the business", "Scaffold hire versus buying",
        "Ensuite waterproofing spec"});
  sidebarAccountBar(
      p, QRectF(rect.left(), rect.bottom() - accountBarHeight, rect.width(), accountBarHeight));
  // Drawn after the account bar, whose full-width fill would otherwise cover the lower end of this
  // edge line.
  p.fillRect(QRectF(rect.right() - 1, rect.top(), 1, rect.height()), ClaudeColors::divider());
  p.restore();
}

} // namespace orv
