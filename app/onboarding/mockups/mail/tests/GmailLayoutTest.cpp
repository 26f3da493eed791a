// The mail screen's plain layout: how it scales into the offered area, how typed text breaks
// into paragraphs of words, and how the word flow wraps (item widths given, no fonts).
#include <gtest/gtest.h>

#include "app/onboarding/mockups/mail/GmailFlow.h"
#include "app/onboarding/mockups/mail/GmailParagraphs.h"
#include "app/onboarding/mockups/mail/GmailRow.h"
#include "app/onboarding/mockups/mail/GmailScreenScale.h"

#include <algorithm>

namespace orv {
namespace {

using Words = std::vector<std::vector<std::string>>;
using FlowRect = GmailFlow::Rect;

TEST(GmailLayout, CanvasTakesTheAreasShapeAtOneScale) {
  struct ScaleCase {
    double w, h, scale, canvasW, canvasH, cardW, cardH;
  };
  // An area of 600 × 600 offers ratios of 0.5 and 0.83; the smaller wins, so the canvas is 1200 ×
  // 1200 and the card 1072 × 1136. The 0 × 0 area lands on the 0.01 floor: its canvas is 0 × 0 and
  // its card sizes go negative, for which GmailCard::paint() draws nothing.
  const ScaleCase cases[] = {
      {1200, 720, 1, 1200, 720, 1072, 656},  {600, 600, 0.5, 1200, 1200, 1072, 1136},
      {2400, 720, 1, 2400, 720, 2272, 656},  {600, 360, 0.5, 1200, 720, 1072, 656},
      {2400, 1440, 2, 1200, 720, 1072, 656}, {0, 0, 0.01, 0, 0, -128, -64},
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h);
    const GmailScreenScale fit = GmailScreenScale::fitting(c.w, c.h);
    EXPECT_DOUBLE_EQ(fit.scale, c.scale);
    EXPECT_DOUBLE_EQ(fit.canvasWidth, c.canvasW);
    EXPECT_DOUBLE_EQ(fit.canvasHeight, c.canvasH);
    EXPECT_DOUBLE_EQ(fit.cardWidth(), c.cardW);
    EXPECT_DOUBLE_EQ(fit.cardHeight(), c.cardH);
  }
}

TEST(GmailLayout, ParagraphsDropEmptyWordsAndLines) {
  // The middle line of "\n \n" isn't empty, so it survives the cut at line breaks; it is dropped
  // later because it holds no word.
  const std::vector<std::pair<std::string, Words>> cases = {
      {"", {}},
      {"   ", {}},
      {"\n \n", {}},
      {"a  b", {{"a", "b"}}},
      {"a\nb", {{"a"}, {"b"}}},
      {"a\n\n\nb", {{"a"}, {"b"}}},
      {"a\n", {{"a"}}},
      {"  lead and trail  ", {{"lead", "and", "trail"}}},
      {"tab\tinside word", {{"tab\tinside", "word"}}},
  };
  for (const auto& [typed, expected] : cases)
    EXPECT_EQ(paragraphs(typed), expected) << '"' << typed << '"';
}

TEST(GmailLayout, FlowWrapsWordsAndKeepsTheCaretOnItsLine) {
  // The same gap and line height as in GmailBody::layout(), so these cases describe the real body
  // only as long as the two agree.
  const GmailFlow flow{3.9, 20};
  const GmailFlow::Size caret{0, 20};
  struct FlowCase {
    const char* name;
    std::vector<GmailFlow::Size> items;
    double width;
    std::vector<FlowRect> frames;
    int lines;
  };
  // A 16-high word centred in a 20-high line sits 2 down, hence the y values 2, 22 and 42. In the
  // exact-edge case 50 + 3.9 + 46.1 = 100 fills the width without wrapping. In the edge caret case
  // 50 + 3.9 + 50 = 103.9 uses up the width, so the caret must take no gap before it: with one it
  // would start at 107.8, past the edge.
  const std::vector<FlowCase> cases = {
      {"words 3.9 apart, centred in the line",
       {{10, 16}, {20, 16}},
       100,
       {{0, 2, 10, 16}, {13.9, 2, 20, 16}},
       1},
      {"a word ending exactly at the edge stays",
       {{50, 16}, {46.1, 16}},
       100,
       {{0, 2, 50, 16}, {53.9, 2, 46.1, 16}},
       1},
      {"the next one wraps to x 0",
       {{50, 16}, {46.1, 16}, {5, 16}},
       100,
       {{0, 2, 50, 16}, {53.9, 2, 46.1, 16}, {0, 22, 5, 16}},
       2},
      {"a first word wider than the line stays on line 1",
       {{150, 16}, {5, 16}},
       100,
       {{0, 2, 150, 16}, {0, 22, 5, 16}},
       2},
      {"a later over-wide word sits alone",
       {{10, 16}, {150, 16}, {5, 16}},
       100,
       {{0, 2, 10, 16}, {0, 22, 150, 16}, {0, 42, 5, 16}},
       3},
      {"the caret after a word at the edge stays on that line",
       {{50, 16}, {50, 16}, caret},
       103.9,
       {{0, 2, 50, 16}, {53.9, 2, 50, 16}, {103.9, 0, 0, 20}},
       1},
      {"a caret alone sits at the top-left", {caret}, 100, {{0, 0, 0, 20}}, 1},
      {"a caret first leaves the first word unspaced",
       {caret, {10, 16}},
       100,
       {{0, 0, 0, 20}, {0, 2, 10, 16}},
       1},
      {"no items make one line", {}, 100, {}, 1},
  };
  for (const FlowCase& c : cases) {
    SCOPED_TRACE(c.name);
    const GmailFlow::Frames out = flow.flowFrames(c.items, c.width);
    // Stops the test on a wrong count, since the loop below indexes both lists by the expected
    // size.
    ASSERT_EQ(out.frames.size(), c.frames.size());
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      // Positions are sums with 3.9, which binary floating point can't hold exactly, so they get a
      // tolerance. Widths and heights must come back just as given and are compared exactly.
      EXPECT_NEAR(out.frames[i].x, c.frames[i].x, 1e-9) << i;
      EXPECT_NEAR(out.frames[i].y, c.frames[i].y, 1e-9) << i;
      EXPECT_EQ(out.frames[i].width, c.frames[i].width) << i;
      EXPECT_EQ(out.frames[i].height, c.frames[i].height) << i;
    }
    EXPECT_EQ(out.lineCount, c.lines);
    // The height follows from the line count alone; the case without items still expects 20.
    EXPECT_EQ(flow.sizeThatFits(c.items, c.width).height, 20 * c.lines);
  }
}

TEST(GmailLayout, FlowSizeDefaultsTo484AndPlacesFromTheBoundsCorner) {
  const GmailFlow flow{3.9, 20};
  const std::vector<GmailFlow::Size> words(40, GmailFlow::Size{40, 16});
  // 484 wide holds 11 words of 40 (11 × 40 + 10 × 3.9 = 479): 40 words make 4 lines.
  EXPECT_EQ(flow.sizeThatFits(words, std::nullopt), (GmailFlow::Size{484, 80}));
  // Without an offered width the flow takes 484, the same as GmailCompose::textWidth.
  EXPECT_EQ(flow.sizeThatFits({}, std::nullopt), (GmailFlow::Size{484, 20}));
  // The bounds start where GmailCompose puts the body text, 16 across and 134 down. The first word
  // lands at 134 + 2 = 136; index 11 is the first word of the second line, back at x 16 and at 134
  // + 20 + 2 = 156.
  const std::vector<FlowRect> placed = flow.placeSubviews(words, {16, 134, 484, 80});
  EXPECT_EQ(placed[0], (FlowRect{16, 136, 40, 16}));
  EXPECT_EQ(placed[11].x, 16);
  EXPECT_EQ(placed[11].y, 156);
}

TEST(GmailLayout, DemoInboxHasItsTwelveRows) {
  const std::vector<GmailRow>& rows = demoInboxRows();
  // Must end the test on a wrong size, because the loop and the last check index the rows
  // directly.
  ASSERT_EQ(rows.size(), 12u);
  std::vector<int> unread, starred, counted, chipped, attached;
  // The lists collect positions counted from 1, while the index counts from 0.
  for (int i = 0; i < 12; ++i) {
    const GmailRow& r = rows[i];
    if (r.unread)
      unread.push_back(i + 1);
    if (r.starred)
      starred.push_back(i + 1);
    if (r.count)
      counted.push_back(i + 1);
    if (!r.chips.empty())
      chipped.push_back(i + 1);
    if (!r.files.empty())
      attached.push_back(i + 1);
  }
  EXPECT_EQ(unread, (std::vector<int>{1, 2, 4, 7, 10}));
  EXPECT_EQ(starred, (std::vector<int>{1, 6}));
  EXPECT_EQ(counted, (std::vector<int>{5}));
  EXPECT_EQ(chipped, (std::vector<int>{1, 3, 6, 9, 12}));
  EXPECT_EQ(attached, (std::vector<int>{4, 6}));
  // The eleventh message comes from the same sender as the first.
  EXPECT_EQ(rows[10].from, rows[0].from);
}

} // namespace
} // namespace orv
