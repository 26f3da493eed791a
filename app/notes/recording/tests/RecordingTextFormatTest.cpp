// The finished editor's markers and line prefixes.
#include "app/notes/recording/RecordingTextFormat.h"

#include <gtest/gtest.h>

#include <vector>

namespace orv {
namespace {

// One row per case: apply(action, before) must give after, and name labels a failing row.
struct FormatRow {
  const char* name;
  FormatAction action;
  std::string before;
  std::string after;
};

TEST(RecordingTextFormatTest, Table) {
  // Bullets toggle line by line, so a mixed text swaps its marked and plain lines. Numbering is
  // decided for the whole text: "1. first\nsecond" has one line without a number, so both lines
  // are numbered and the first becomes "1. 1. first". Numbers are taken off only when no line with
  // text lacks one. Blank lines are kept but not counted, which makes beta number 2.
  const std::vector<FormatRow> rows{
      {"bold", FormatAction::bold, "word", "**word**"},
      {"bold twice", FormatAction::bold, "**word**", "****word****"},
      {"italic", FormatAction::italic, "a\nb", "*a\nb*"},
      {"underline", FormatAction::underline, "w", "__w__"},
      {"strike", FormatAction::strikethrough, "", "~~~~"},
      {"bullets toggle each line", FormatAction::bullets, "one\n\n- two\n  \u2022 three  ",
       "\u2022 one\n\ntwo\nthree"},
      {"bullets back", FormatAction::bullets, "\u2022 one\n\ntwo\nthree",
       "one\n\n\u2022 two\n\u2022 three"},
      {"bullets trim tabs", FormatAction::bullets, "\tx\t", "\u2022 x"},
      {"numbered skips empty lines", FormatAction::numbered, "alpha\n\nbeta",
       "1. alpha\n\n2. beta"},
      {"numbered back", FormatAction::numbered, "1. alpha\n\n2. beta", "alpha\n\nbeta"},
      {"numbered line gets a second number", FormatAction::numbered, "1. first\nsecond",
       "1. 1. first\n2. second"},
      {"only empty lines count as numbered", FormatAction::numbered, " \n\t", "\n"},
      {"empty text", FormatAction::numbered, "", ""},
      {"a number needs its full stop and a space", FormatAction::numbered, "12.x", "1. 12.x"},
  };
  // EXPECT_EQ lets the remaining rows run after a mismatch.
  for (const auto& row : rows)
    EXPECT_EQ(RecordingTextFormat::apply(row.action, row.before), row.after) << row.name;
}

} // namespace
} // namespace orv
