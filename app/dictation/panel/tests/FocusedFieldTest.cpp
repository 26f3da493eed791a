/*
 * Exercises replacing dictated text in a text field and formatting the trace line for an undo,
 * against a scripted accessibility layer instead of a real desktop. Each replacement test adds
 * fields, calls replaceFocusedText with the text delivered earlier and its replacement, then reads
 * the field back by id. The last argument selects the target: null means whichever field has the
 * focus, while an element captured earlier takes precedence over it. The trace line test needs
 * none of that state and compares whole strings.
 */
#include "app/dictation/panel/FocusedField.h"
#include "platform/accessibility/ScriptedAccessibility.h"
#include "platform/audio/tests/AudioTestSupport.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using Field = ScriptedAccessibility::Field;

struct Case {
  const char* name;
  Field field;
  std::string delivered, replacement;
  bool replaced;
  std::string after; // the field's text afterwards
  int caret;         // where the caret is afterwards (code points)
};

class FocusedFieldTest : public ::testing::Test {
protected:
  // Declared before settings because members are initialised in order and the settings path is
  // built from this folder.
  testing::TempFolder folder;
  SettingsStore settings{folder.path() / "settings.json"};
  ScriptedAccessibility accessibility;
};

TEST_F(FocusedFieldTest, OnlyTheDeliveredEndingIsReplaced) {
  const Case cases[] = {
      {"a suffix: the text before it stays, the caret goes after the replacement",
       {"Dear Sam, hi there"},
       "hi there",
       "Hello there.",
       true,
       "Dear Sam, Hello there.",
       22},
      {"text typed after the delivered text",
       {"hi there, and more"},
       "hi there",
       "Hello",
       false,
       "hi there, and more",
       0},
      {"an empty delivered text", {"anything"}, "", "Hello", false, "anything", 0},
      // The caret counts code points: the emoji is one (two UTF-16 units).
      {"a field ending with an emoji",
       {"\U0001F44B hi"},
       "hi",
       "yo \U0001F389",
       true,
       "\U0001F44B yo \U0001F389",
       6},
      {"back to an empty field", {"styled"}, "styled", "", true, "", 0},
      {"a field that cannot be edited",
       {"hi there", false},
       "hi there",
       "Hello",
       false,
       "hi there",
       0},
      {"a password field is never read", {"secret", true, true}, "secret", "x", false, "secret", 0},
      {"the application refuses the edit",
       {"hi there", true, false, 0, true},
       "hi there",
       "Hello",
       false,
       "hi there",
       0},
  };
  // Fields from earlier rows stay in the scripted layer, so each row relies on the newly added
  // field taking the focus.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int id = accessibility.addField(c.field);
    EXPECT_EQ(replaceFocusedText(accessibility, settings, c.delivered, c.replacement, nullptr),
              c.replaced);
    EXPECT_EQ(accessibility.field(id).text, c.after);
    // In the first row, "Dear Sam, " is 10 code points and "Hello there." is 12, giving 22. Rows
    // where nothing is replaced expect 0.
    EXPECT_EQ(accessibility.field(id).caret, c.caret);
  }
}

TEST_F(FocusedFieldTest, NothingIsTouchedWithoutTrustOrWithAutoPasteOff) {
  const int id = accessibility.addField({"hi there"});
  settings.set("autoPasteEnabled", false);
  EXPECT_FALSE(replaceFocusedText(accessibility, settings, "hi there", "Hello", nullptr));
  // Clearing the key lets replacement through again, as the other tests run without it, so the
  // next refusal comes from the missing trust alone.
  settings.remove("autoPasteEnabled");
  accessibility.setTrusted(false);
  EXPECT_FALSE(replaceFocusedText(accessibility, settings, "hi there", "Hello", nullptr));
  EXPECT_EQ(accessibility.field(id).text, "hi there");
  EXPECT_TRUE(accessibility.edits().empty());
}

TEST_F(FocusedFieldTest, TheKeptElementWinsOverTheFocusAndAClosedOneFails) {
  const int pasted = accessibility.addField({"note: hi"});
  // Must be taken before the second field is added, while the first still has the focus.
  AccessibilityElementRef element = focusedAccessibilityElement(accessibility);
  const int other = accessibility.addField({"elsewhere hi"}); // the focus moved on
  EXPECT_TRUE(replaceFocusedText(accessibility, settings, "hi", "Hello", element));
  EXPECT_EQ(accessibility.field(pasted).text, "note: Hello");
  EXPECT_EQ(accessibility.field(other).text, "elsewhere hi");
  accessibility.removeField(pasted);
  // The delivered text is now "Hello", because the first call rewrote the ending of that field.
  EXPECT_FALSE(replaceFocusedText(accessibility, settings, "Hello", "hi", element));
}

TEST_F(FocusedFieldTest, TheUndoTraceLineMarksWhatIsAbsent) {
  UndoableTake take{"raw", "styled", "onDevice", 840, "Mail", std::nullopt, std::nullopt};
  EXPECT_EQ(undoTraceLine("2026-12-17T09:00:00Z", take, true),
            "2026-12-17T09:00:00Z styled app=Mail host=- pocket=- guide=NO engine=onDevice "
            "took=840ms delivery=take undo=1\n");
  // Swaps which optionals are set, so app, host and pocket are each checked both with a value and
  // as "-".
  take = {"raw", "styled", "none", 0, std::nullopt, "example.org", "email"};
  EXPECT_EQ(undoTraceLine("T", take, false),
            "T styled app=- host=example.org pocket=email "
            "guide=NO engine=none took=0ms delivery=take undo=0\n");
}

} // namespace
} // namespace orv
