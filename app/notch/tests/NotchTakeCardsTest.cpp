// What the take cards show, worked out without drawing: the take phase, the style card's
// rules, the draft's lines and code pieces, and the wings' and countdown's values over time.
#include <gtest/gtest.h>

#include "app/dictation/take/FloatingPanelViewModel.h"
#include "app/notch/NotchDraftCountdown.h"
#include "app/notch/NotchDraftText.h"
#include "app/notch/NotchStyleCardLayout.h"
#include "app/notch/NotchTakePhase.h"
#include "app/notch/NotchWingsMotion.h"

namespace orv {
namespace {

using Kind = NotchTakePhase::Kind;

// An empty question counts because being set is what matters, while a draft must have at least one
// character. Whitespace is not trimmed, so a single space qualifies.
TEST(NotchTakePhase, ResolvedInOrderFromTheModel) {
  struct Case {
    const char* name;
    std::optional<std::string> question, draft;
    bool drafting;
    NotchTakePhase phase;
  };
  const Case cases[] = {
      {"nothing", {}, {}, false, NotchTakePhase::of(Kind::none)},
      {"an empty question is a question", "", {}, false, NotchTakePhase::of(Kind::style)},
      {"the question wins over a draft", "Which?", "Hi", true, NotchTakePhase::of(Kind::style)},
      {"a one-space draft is a draft", {}, " ", false, NotchTakePhase::draft(" ")},
      {"an empty draft while drafting", {}, "", true, NotchTakePhase::of(Kind::writing)},
      {"an empty draft otherwise", {}, "", false, NotchTakePhase::of(Kind::none)},
      {"drafting", {}, {}, true, NotchTakePhase::of(Kind::writing)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FloatingPanelViewModel m;
    m.styleQuestion = c.question;
    m.draft = c.draft;
    m.isDrafting = c.drafting;
    EXPECT_EQ(NotchTakePhase(m), c.phase);
  }
  // The draft's text is part of the phase, so a new text is a change of phase even though the kind
  // stays the same.
  EXPECT_NE(NotchTakePhase::draft("a"), NotchTakePhase::draft("b"));
  EXPECT_EQ(NotchTakePhase::of(Kind::writing), NotchTakePhase::of(Kind::writing));
}

TEST(NotchStyleCardLayout, HighlightIsClampedAndHintsFitUpToTwoChoices) {
  using L = NotchStyleCardLayout;
  // An index outside the range lands on the nearest slot: -1 gives 0, and 7 of 3 gives 2. With no
  // choices the result is still 0, so a caller must not index an empty list with it.
  EXPECT_EQ(L::highlightedSlot(-1, 3), 0);
  EXPECT_EQ(L::highlightedSlot(7, 3), 2);
  EXPECT_EQ(L::highlightedSlot(1, 3), 1);
  EXPECT_EQ(L::highlightedSlot(4, 0), 0);
  // Chips are 88 wide with 8 between them, so three take 3 * 88 + 2 * 8 = 280. No chips take 0,
  // not a negative gap.
  const double widths[] = {0, 88, 184, 280};
  const bool fits[] = {true, true, true, false};
  for (int n = 0; n <= 3; ++n) {
    EXPECT_EQ(L::chipRowWidth(n), widths[n]) << n;
    EXPECT_EQ(L::hintsFit(n), fits[n]) << n;
  }
}

TEST(NotchStyleCardLayout, TextsOfTheCard) {
  using L = NotchStyleCardLayout;
  // The default stands in only for a missing question; an empty one is kept as it is.
  EXPECT_EQ(L::questionText(std::nullopt), "Which style?");
  EXPECT_EQ(L::questionText(""), "");
  // A host, when there is one, names the source in preference to the app.
  EXPECT_EQ(L::sourceName({"Firefox", "org.mozilla.firefox", "github.com"}), "github.com");
  EXPECT_EQ(L::sourceName({"Text Editor", {}, {}}), "Text Editor");
  EXPECT_EQ(L::chipTooltip("Email"), "Rewrite in email style");
  EXPECT_EQ(L::chipAccessibilityLabel("Email", PocketType::email, PocketType::email),
            "Email, suggested");
  // The suffix needs the chip's own type to equal the suggestion, so a missing suggestion marks no
  // chip.
  EXPECT_EQ(L::chipAccessibilityLabel("Text", PocketType::text, PocketType::email), "Text");
  EXPECT_EQ(L::chipAccessibilityLabel("Text", PocketType::text, std::nullopt), "Text");
}

// Builds the expected result for text without code: one segment whose code flag is false.
std::vector<NTDraftSegment> plain(std::string t) {
  return {{std::move(t), false}};
}

TEST(NotchDraftText, CodeSegments) {
  struct Case {
    const char* line;
    std::vector<NTDraftSegment> segments;
  };
  // Only a closed pair of backticks makes code, and the pair itself is dropped. An unclosed
  // backtick stays in the text and begins a plain segment of its own, which is not merged with the
  // one before it. Empty pieces give no segment, while neighbouring chips stay separate.
  const Case cases[] = {
      {"run the tests", plain("run the tests")},
      {"call `make` now", {{"call ", false}, {"make", true}, {" now", false}}},
      {"it's `x` and `y", {{"it's ", false}, {"x", true}, {" and ", false}, {"`y", false}}},
      {"a ` b", {{"a ", false}, {"` b", false}}},
      {"``", {}},
      {"```", {}},
      {"`a``b`", {{"a", true}, {"b", true}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NotchDraftText::codeSegments(c.line), c.segments) << c.line;
}

// One line per 10 bytes of text, as a stand-in for the font.
int tenPerLine(const std::vector<NTDraftSegment>& segments, double width) {
  size_t n = 0;
  for (const auto& s : segments)
    n += s.text.size();
  // Rounds up, so 22 bytes give (22 + 9) / 10 = 3 lines. Empty text still counts as one line, and
  // the width is ignored to keep the cases independent of it.
  return std::max<int>(1, int((n + 9) / 10));
}

TEST(NotchDraftText, DraftLinesKeepToTheLineBudget) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<int> limits;
    std::vector<bool> bullets;
  };
  // The budget is four lines, handed out from the top. In the second case the first row takes 3,
  // so the 15-byte row, which would need 2, is limited to 1 and the third is dropped. A bullet
  // needs a dash followed by a space, so a lone dash is ordinary text.
  const Case cases[] = {
      {"six short lines show four", "a\nb\nc\nd\ne\nf", {1, 1, 1, 1}, {0, 0, 0, 0}},
      {"a line of three wraps leaves one",
       "0123456789012345678901\nshort line here\nthird",
       {3, 1},
       {0, 0}},
      {"blank lines cost nothing", "a\n\n   \n\t\nb", {1, 1}, {0, 0}},
      {"CRLF leaves a skipped empty line", "a\r\nb", {1, 1}, {0, 0}},
      {"bullets", "- one\n-\n-  two", {1, 1, 1}, {1, 0, 1}},
      {"a backticks-only line takes a line", "``\nb", {1, 1}, {0, 0}},
      {"no non-blank lines", " \n\n", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto lines = NotchDraftText::draftLines(c.text, 4, 348, tenPerLine);
    // The sizes must match before the loop, which indexes the expected limits and bullets by the
    // row number.
    ASSERT_EQ(lines.size(), c.limits.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].lineLimit, c.limits[i]) << i;
      EXPECT_EQ(lines[i].isBullet, c.bullets[i]) << i;
    }
  }
  // Only the dash and one space are removed from a bullet. The row of backticks has no segments
  // but still exists, because its source line was not blank.
  const auto bullets = NotchDraftText::draftLines("- one\n-  two\n``", 4, 348, tenPerLine);
  EXPECT_EQ(bullets[0].segments, plain("one"));
  EXPECT_EQ(bullets[1].segments, plain(" two")); // a second space stays
  EXPECT_TRUE(bullets[2].segments.empty());
  // A bullet is measured 10 points narrower.
  double measuredAt = 0;
  // The recorded width starts at 0, so the check also fails if the measuring function is not
  // called. The 10 points must match the indent used when a bullet row is painted, or the measured
  // and painted wraps would differ.
  NotchDraftText::draftLines("- x", 4, 348, [&](const auto&, double width) {
    measuredAt = width;
    return 1;
  });
  EXPECT_EQ(measuredAt, 338);
}

TEST(NotchWingsMotion, BarsRiseOneAfterAnother) {
  // Bar i waits 0.09 * i seconds and then rises for 0.55, so bar 5 starts at 0.45 and peaks at
  // 1.0. The level drives both other values: scale goes from 0.5 to 2.2 and opacity from 0.45 to
  // 1.
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(NotchWingsMotion::dotLevel(i, std::nullopt), 0);
    EXPECT_EQ(NotchWingsMotion::dotLevel(i, 0.0), 0);
    EXPECT_EQ(NotchWingsMotion::dotLevel(i, 0.09 * i), 0);
    EXPECT_NEAR(NotchWingsMotion::dotLevel(i, 0.09 * i + 0.55), 1, 1e-9);
    EXPECT_NEAR(NotchWingsMotion::dotScale(i, 0.09 * i + 0.55), 2.2, 1e-9);
    EXPECT_NEAR(NotchWingsMotion::dotOpacity(i, 0.09 * i + 0.55), 1, 1e-9);
    EXPECT_EQ(NotchWingsMotion::dotScale(i, 0.0), 0.5);
    EXPECT_EQ(NotchWingsMotion::dotOpacity(i, 0.0), 0.45);
    // Reduce motion: still bars, half height, full opacity.
    EXPECT_EQ(NotchWingsMotion::dotScale(i, std::nullopt), 0.5);
    EXPECT_EQ(NotchWingsMotion::dotOpacity(i, std::nullopt), 1);
  }
  // Back down at the end of the cycle; a quarter of the way the ease-in-out is at half.
  EXPECT_NEAR(NotchWingsMotion::dotLevel(0, 1.1), 0, 1e-9);
  EXPECT_NEAR(NotchWingsMotion::dotLevel(0, 0.275), 0.5, 1e-6);
}

TEST(NotchWingsMotion, SweepAndShimmer) {
  // A 329-wide pill: a = 313, s = 125.2.
  const auto start = NotchWingsMotion::writingSweep(0, 329);
  EXPECT_NEAR(start.length, 125.2, 1e-9);
  EXPECT_NEAR(start.x + start.length, 8, 1e-9); // ends 8 from the left edge
  const auto half = NotchWingsMotion::writingSweep(0.7, 329);
  EXPECT_NEAR(half.x, 8 - 125.2 + (313 + 125.2) * 0.5, 1e-6);
  // Sampled just short of 1.4 because at 1.4 itself the sweep has already wrapped to its start.
  const auto end = NotchWingsMotion::writingSweep(1.4 - 1e-9, 329);
  EXPECT_NEAR(end.x, 329 - 8, 1e-3); // begins 8 from the right edge
  EXPECT_NEAR(NotchWingsMotion::writingSweep(1.4, 329).x, start.x, 1e-9);
  // A width of 10 is less than the two insets, so the length stops at 0 instead of going negative.
  EXPECT_EQ(NotchWingsMotion::writingSweep(0, 10).length, 0);
  EXPECT_EQ(NotchWingsMotion::shimmerOffset(0, 40), 0);
  EXPECT_NEAR(NotchWingsMotion::shimmerOffset(0.8, 40), 40, 1e-9);
  // The times 0.8 and 2.4 are 1.6 seconds apart and give the same offset, as a repeating shimmer
  // must.
  EXPECT_NEAR(NotchWingsMotion::shimmerOffset(2.4, 40), 40, 1e-9);
  EXPECT_NEAR(NotchWingsMotion::shimmerOffset(0.8, 0), 1, 1e-9); // W at least 1
}

TEST(NotchDraftCountdown, FillsOverTheRemainingTimeThenPresses) {
  const WallTime start = std::chrono::system_clock::from_time_t(1'767'225'600);
  // Both times are seconds after the countdown's start: when the card appeared and when the frame
  // is drawn.
  auto at = [&](double shownAfter, double now, bool reduce = false,
                std::optional<double> frozen = std::nullopt) {
    return NotchDraftCountdown::at(start, start + seconds(shownAfter), start + seconds(now), reduce,
                                   frozen);
  };
  struct Case {
    const char* name;
    double shown, now;
    bool reduce;
    double progress, width, opacity, scale;
  };
  // Filling begins 0.016 s after the card appears and, when shown at once, ends at 1.6, so the
  // halfway point is 0.016 + 1.584 / 2. A card shown at 0.8 begins at 0.8 / 1.6 = 0.5, and at 0.81
  // its first step at 0.816 has not come yet. Under reduced motion the bar keeps its full width
  // and its opacity falls as progress rises.
  const Case cases[] = {
      {"shown at once", 0, 0, false, 0, 0, 1, 1},
      {"filling", 0, 0.016 + 0.792, false, 0.5, 0.5, 1, 1},
      {"full", 0, 1.6, false, 1, 1, 1, 1},
      {"late: part filled", 0.8, 0.8, false, 0.5, 0.5, 1, 1},
      {"late: still part filled before the first step", 0.8, 0.81, false, 0.5, 0.5, 1, 1},
      {"very late: full at once", 3, 3, false, 1, 1, 1, 1},
      {"reduce motion fades instead", 0, 0.016 + 0.792, true, 0.5, 1, 0.5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto f = at(c.shown, c.now, c.reduce);
    EXPECT_NEAR(f.progress, c.progress, 1e-6);
    EXPECT_NEAR(f.widthScale, c.width, 1e-6);
    EXPECT_NEAR(f.opacity, c.opacity, 1e-6);
    EXPECT_NEAR(f.useThisScale, c.scale, 1e-6);
    EXPECT_TRUE(f.visible);
  }
  // The press: down over 0.12 s after the bar is full, back up over the next 0.12 s.
  EXPECT_NEAR(at(0, 1.6 + 0.12).useThisScale, 0.96, 1e-9);
  EXPECT_LT(at(0, 1.6 + 0.06).useThisScale, 0.99);
  EXPECT_NEAR(at(0, 1.6 + 0.24).useThisScale, 1, 1e-9);
  // This bar is full from the outset, so its press is timed from 3 + 0.016 rather than from 1.6.
  EXPECT_NEAR(at(3, 3.016 + 0.12).useThisScale, 0.96, 1e-9); // a late card presses too
  EXPECT_EQ(at(0, 1.6 + 0.12, true).useThisScale, 1);        // no press under reduce motion
  // A still fraction: visible at that fill whatever the model holds.
  const auto frozen = NotchDraftCountdown::at(std::nullopt, start, start, false, 0.5);
  EXPECT_TRUE(frozen.visible);
  EXPECT_EQ(frozen.widthScale, 0.5);
  EXPECT_EQ(frozen.opacity, 1);
  // The frozen fraction also overrides a countdown that ran out long ago.
  EXPECT_EQ(at(0, 10, false, 0.5).progress, 0.5);
  // No start time: hidden and empty.
  const auto none = NotchDraftCountdown::at(std::nullopt, start, start + seconds(5), false);
  EXPECT_FALSE(none.visible);
  EXPECT_EQ(none.opacity, 0);
  EXPECT_EQ(none.progress, 0);
}

} // namespace
} // namespace orv
