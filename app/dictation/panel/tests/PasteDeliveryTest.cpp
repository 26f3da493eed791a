#include "app/dictation/panel/PasteDelivery.h"
#include "app/dictation/panel/LeadingSpace.h"
#include "app/dictation/panel/RecordingTakeNudges.h"
#include "app/dictation/panel/ScriptedTakeAlerts.h"
#include "base/ManualClock.h"
#include "platform/accessibility/ScriptedAccessibility.h"
#include "platform/audio/tests/AudioTestSupport.h"
#include "platform/paste/ScriptedPasteKeys.h"
#include "platform/paste/ScriptedPasteboard.h"
#include "platform/workspace/ScriptedWorkspace.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(LeadingSpaceTest, ASpaceOnlyWhereTheTakeWouldRunIntoTheWordBefore) {
  const struct {
    const char* before;
    const char* take;
    bool wanted;
  } cases[] = {
      {"are you", "well", true},
      {"Done.", "Next", true},
      {"caf\u00E9", "ol\u00E9", true}, // letters beyond ASCII on both sides
      {"\u00BB", "oui", true},         // a closing guillemet ends a quote
      {"\"", "well", true},            // a straight quote may close: a space
      {"", "well", false},             // the start of the field
      {"are you ", "well", false},
      {"line\n", "well", false},
      {"tab\t", "well", false},
      {"\u00A0", "well", false}, // a no-break space is white space too
      {"(", "well", false},
      {"\u201C", "well", false},
      {"\u00BF", "Qu\u00E9", false},
      {"are you", ", thanks", false}, // punctuation that closes belongs to the word
      {"are you", "?", false},
      {"are you", "\u2026", false},
      {"are you", " well", false}, // the take brings its own
      {"are you", "", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LeadingSpace::wanted(c.before, c.take), c.wanted)
        << '"' << c.before << "\" + \"" << c.take << '"';
}

class PasteDeliveryTest : public ::testing::Test {
protected:
  void front(int pid, bool terminal = false) {
    workspace.setFrontmost(Workspace::Application{"App", "org.app", pid, terminal});
  }

  testing::TempFolder folder;
  SettingsStore settings{folder.path() / "settings.json"};
  ScriptedAccessibility accessibility;
  ScriptedPasteKeys keys;
  ScriptedPasteboard pasteboard;
  ScriptedWorkspace workspace;
  RecordingTakeNudges nudges;
  ScriptedTakeAlerts alerts;
  ManualClock clock;
  AutoPasteService autoPaste{
      {settings, accessibility, keys, workspace, nudges, alerts, clock, clock}};
  PasteDelivery delivery{pasteboard, autoPaste, accessibility, &clock};
};

// A field that can be read decides from its character before the caret; a selection is
// replaced, so the character before it counts.
TEST_F(PasteDeliveryTest, AReadableFieldDecidesFromTheCharacterBeforeTheCaret) {
  front(7);
  const struct {
    const char* name;
    ScriptedAccessibility::Field field;
    const char* pasted;
  } cases[] = {
      {"after a word", {.text = "How are you", .caret = 11}, " well"},
      {"after a space", {.text = "How are you ", .caret = 12}, "well"},
      {"empty field", {.text = "", .caret = 0}, "well"},
      {"caret at the start of a full field", {.text = "you", .caret = 0}, "well"},
      {"caret inside, after a letter", {.text = "ab cd", .caret = 2}, " well"},
      {"after a letter beyond ASCII", {.text = "Cze\u015B\u0107", .caret = 5}, " well"},
      {"a selection after a space",
       {.text = "are you there", .caret = 13, .selection = Accessibility::Selection{8, 5}},
       "well"},
  };
  for (const auto& c : cases) {
    const int id = accessibility.addField(c.field);
    delivery.deliver("well", [](DeliveryOutcome) {});
    EXPECT_EQ(pasteboard.string(), c.pasted) << c.name;
    accessibility.removeField(id);
  }
  EXPECT_EQ(keys.chords.size(), std::size(cases));       // every one pasted
  ASSERT_FALSE(accessibility.requestTimeouts().empty()); // a slow field holds nothing up
  for (auto bound : accessibility.requestTimeouts())
    EXPECT_LE(bound.count(), 300);
}

// A terminal has no readable field: the last take pasted into the same application stands for
// what is before the caret.
TEST_F(PasteDeliveryTest, WithoutAReadableFieldTheLastTakeIntoTheSameApplicationCounts) {
  front(11, true);
  delivery.deliver("How are you", [](DeliveryOutcome) {});
  EXPECT_EQ(pasteboard.string(), "How are you");
  delivery.deliver("well", [](DeliveryOutcome) {});
  EXPECT_EQ(pasteboard.string(), " well");
  delivery.deliver("Thanks. ", [](DeliveryOutcome) {});
  EXPECT_EQ(pasteboard.string(), " Thanks. ");
  delivery.deliver("Bye", [](DeliveryOutcome) {});
  EXPECT_EQ(pasteboard.string(), "Bye"); // the last take ended with a space

  front(12, true); // another terminal: nothing is known of it
  delivery.deliver("ls", [](DeliveryOutcome) {});
  EXPECT_EQ(pasteboard.string(), "ls");

  // A readable field wins over the memory.
  const int id = accessibility.addField({.text = "", .caret = 0, .processIdentifier = 12});
  delivery.deliver("again", [](DeliveryOutcome) {});
  EXPECT_EQ(pasteboard.string(), "again");
  accessibility.removeField(id);
}

// Where the desktop names no front application (KWin without an accessibility bus), takes in a
// row are spaced as into one application; a named application afterwards starts afresh.
TEST_F(PasteDeliveryTest, WithNoFrontApplicationTheLastTakeWithNoneCounts) {
  workspace.setFrontmost(std::nullopt);
  delivery.deliver("the", [](DeliveryOutcome) {});
  EXPECT_EQ(pasteboard.string(), "the");
  delivery.deliver("well", [](DeliveryOutcome) {});
  EXPECT_EQ(pasteboard.string(), " well");
  front(13);
  delivery.deliver("ls", [](DeliveryOutcome) {});
  EXPECT_EQ(pasteboard.string(), "ls");
  workspace.setFrontmost(std::nullopt);
  delivery.deliver("to", [](DeliveryOutcome) {});
  EXPECT_EQ(pasteboard.string(), "to"); // the last take went into a named one
}

// Without a readable field the memory of the last take holds only for takes in a row: after a
// pause the user has most likely gone on (pressed Return, opened a new field), so nothing is
// known and no space is put, in a named application or with none named.
TEST_F(PasteDeliveryTest, TheLastTakeCountsOnlyForTakesInARow) {
  for (const bool named : {true, false}) {
    SCOPED_TRACE(named ? "a named application" : "none named");
    PasteDelivery fresh{pasteboard, autoPaste, accessibility, &clock};
    if (named)
      front(21, true);
    else
      workspace.setFrontmost(std::nullopt);
    fresh.deliver("first", [](DeliveryOutcome) {});
    clock.advanceSeconds(29);
    fresh.deliver("second", [](DeliveryOutcome) {});
    EXPECT_EQ(pasteboard.string(), " second");
    clock.advanceSeconds(31);
    fresh.deliver("New line", [](DeliveryOutcome) {});
    EXPECT_EQ(pasteboard.string(), "New line");
  }
}

// The outcome says how far the text got: pasted, left on the clipboard, or only in Notes when
// the desktop lets no clipboard be set (then nothing is pressed either).
TEST_F(PasteDeliveryTest, TheOutcomeSaysHowFarTheTextGot) {
  front(7);
  std::vector<DeliveryOutcome> outcomes;
  auto note = [&](DeliveryOutcome o) { outcomes.push_back(o); };
  delivery.deliver("one", note);
  keys.fail = true;
  delivery.deliver("two", note);
  keys.fail = false;
  pasteboard.available = false;
  delivery.deliver("three", note);
  EXPECT_EQ(outcomes,
            (std::vector<DeliveryOutcome>{DeliveryOutcome::pasted, DeliveryOutcome::copied,
                                          DeliveryOutcome::inNotes}));
  EXPECT_EQ(pasteboard.writes.size(), 2u);
  EXPECT_EQ(keys.chords.size(), 1u);
}

// Where the desktop copies the clipboard over for its other applications, the paste is pressed
// only once it has; a delivery that went meanwhile presses nothing.
TEST_F(PasteDeliveryTest, ThePasteWaitsUntilTheDesktopHasTheClipboard) {
  front(7);
  pasteboard.holdOffer = true;
  std::vector<DeliveryOutcome> outcomes;
  delivery.deliver("one", [&](DeliveryOutcome o) { outcomes.push_back(o); });
  EXPECT_EQ(pasteboard.string(), "one");
  EXPECT_TRUE(keys.chords.empty()) << "pressed before the desktop had the text";
  pasteboard.offer();
  EXPECT_EQ(keys.chords.size(), 1u);
  EXPECT_EQ(outcomes, std::vector<DeliveryOutcome>{DeliveryOutcome::pasted});

  {
    PasteDelivery gone{pasteboard, autoPaste, accessibility};
    gone.deliver("two", [&](DeliveryOutcome o) { outcomes.push_back(o); });
  }
  pasteboard.offer();
  EXPECT_EQ(keys.chords.size(), 1u);
  EXPECT_EQ(outcomes.size(), 1u);
}

// The field reads the clipboard after it has handled the keys: the next take's text goes on
// only once that read has been served, or after the bound where nothing reads (a field that
// ignores the paste); the answer to the take itself does not wait. A wait that outlives its
// delivery does nothing.
TEST_F(PasteDeliveryTest, TheNextTextWaitsUntilThePasteHasReadTheClipboard) {
  front(7);
  pasteboard.holdRead = true;
  std::vector<DeliveryOutcome> outcomes;
  auto note = [&](DeliveryOutcome o) { outcomes.push_back(o); };
  delivery.deliver("one.", note);
  delivery.deliver("Two.", note);
  EXPECT_EQ(pasteboard.writes, std::vector<std::string>{"one."}) << "replaced before the read";
  EXPECT_EQ(outcomes, std::vector<DeliveryOutcome>{DeliveryOutcome::pasted});
  pasteboard.read();
  EXPECT_EQ(pasteboard.writes.size(), 1u) << "the notice comes through the main thread";
  clock.runPending();
  EXPECT_EQ(pasteboard.writes, (std::vector<std::string>{"one.", " Two."}));
  EXPECT_EQ(keys.chords.size(), 2u);

  delivery.deliver("Three.", note); // nothing reads "Two."
  clock.advance(PasteDelivery::readBound - std::chrono::milliseconds(1));
  EXPECT_EQ(pasteboard.writes.size(), 2u);
  clock.advance(std::chrono::milliseconds(1));
  EXPECT_EQ(pasteboard.writes.back(), " Three.");
  EXPECT_EQ(outcomes.size(), 3u);

  pasteboard.read(); // "Three." read: the next text goes at once
  clock.runPending();
  delivery.deliver("Four.", note);
  EXPECT_EQ(pasteboard.writes.back(), " Four.");

  {
    PasteDelivery gone{pasteboard, autoPaste, accessibility, &clock};
    gone.deliver("five", note);
    gone.deliver("six", note);
  }
  pasteboard.read();
  clock.runPending();
  clock.advance(PasteDelivery::readBound);
  EXPECT_EQ(pasteboard.writes.back(), "five");
}

// In a Wayland session an xterm reads the take from XWayland's primary selection while the
// clipboard is the compositor's: that read is the paste's, and the next text goes at once. A
// read of either counts once.
TEST_F(PasteDeliveryTest, AReadOfThePrimarySelectionIsThePastesRead) {
  ScriptedPasteboard primary;
  primary.holdRead = pasteboard.holdRead = true;
  AutoPasteService::Environment env{settings, accessibility, keys,  workspace,
                                    nudges,   alerts,        clock, clock};
  env.primary = &primary;
  AutoPasteService withPrimary{std::move(env)};
  PasteDelivery both{pasteboard, withPrimary, accessibility, &clock};
  front(7);
  both.deliver("one.", [](DeliveryOutcome) {});
  both.deliver("Two.", [](DeliveryOutcome) {});
  EXPECT_EQ(pasteboard.writes, std::vector<std::string>{"one."});
  primary.read();
  clock.runPending();
  EXPECT_EQ(pasteboard.writes, (std::vector<std::string>{"one.", " Two."}));
  // "Two." is read on the clipboard, where the late read of "one." changes nothing.
  pasteboard.read();
  clock.runPending();
  both.deliver("Three.", [](DeliveryOutcome) {});
  both.deliver("Four.", [](DeliveryOutcome) {});
  EXPECT_EQ(pasteboard.writes.back(), " Three.");
  primary.read();
  clock.runPending();
  EXPECT_EQ(pasteboard.writes.back(), " Four.");
}

// Keys that were not pressed leave nothing to read: the next text goes at once.
TEST_F(PasteDeliveryTest, AFailedPasteDoesNotHoldTheNextText) {
  front(7);
  pasteboard.holdRead = true;
  keys.fail = true;
  delivery.deliver("one", [](DeliveryOutcome) {});
  keys.fail = false;
  delivery.deliver("two", [](DeliveryOutcome) {});
  EXPECT_EQ(pasteboard.writes.size(), 2u);
}

// Paste keys pressed as the next press of a desktop's shortcut went down, before the
// application heard of it, go with that shortcut's held keys and paste nothing. Once the press
// has been heard, a field that did not change gets the keys again when the shortcut's keys are
// up, and the clipboard keeps the text until then; keys that met no press, or a field that
// changed, are left alone.
class PasteAgainTest : public PasteDeliveryTest {
protected:
  AutoPasteService::Environment environment() {
    AutoPasteService::Environment env{settings, accessibility, keys,  workspace,
                                      nudges,   alerts,        clock, clock};
    env.untilShortcutKeysUp = [this] { return keysUpIn; };
    env.shortcutHeardLate = [this](int64_t fromNs, int64_t untilNs) {
      EXPECT_LE(fromNs, untilNs);
      return heardLate;
    };
    return env;
  }
  void pasteInto(int id) { // what the field does with keys that reached it
    auto& field = accessibility.edit(id);
    field.text += *pasteboard.string();
    field.caret = int(field.text.size());
  }

  Duration keysUpIn{0};
  bool heardLate = true;
  AutoPasteService paste{environment()};
  PasteDelivery pastes{pasteboard, paste, accessibility, &clock};
  std::function<void(DeliveryOutcome)> ignore = [](DeliveryOutcome) {};
};

TEST_F(PasteAgainTest, KeysThatMetTheShortcutArePressedAgainWhereTheFieldDidNotChange) {
  front(7);
  const int id = accessibility.addField({.text = "", .caret = 0});
  pastes.deliver("one.", ignore);
  pastes.deliver("Two.", ignore);
  keysUpIn = std::chrono::milliseconds(400); // the next take's shortcut is held
  clock.advance(PasteDelivery::metCheck);
  EXPECT_EQ(keys.chords.size(), 1u) << "waits for the shortcut's keys";
  keysUpIn = Duration(0);
  clock.advance(std::chrono::milliseconds(400));
  EXPECT_EQ(keys.chords, (std::vector<std::string>{"ctrl+v", "ctrl+v"}));
  EXPECT_EQ(pasteboard.writes, std::vector<std::string>{"one."}) << "kept for the keys";
  pasteInto(id);
  clock.advance(PasteDelivery::metCheck);
  EXPECT_EQ(pasteboard.writes.back(), " Two.") << "pasted: the next text goes";
  EXPECT_EQ(keys.chords.size(), 3u);

  // A field that never changes: twice more at most, then the next text goes.
  pastes.deliver("Three.", ignore);
  for (int i = 0; i < 3; ++i)
    clock.advance(PasteDelivery::metCheck);
  EXPECT_EQ(keys.chords.size(), 6u);
  EXPECT_EQ(pasteboard.writes.back(), " Three.");
}

TEST_F(PasteAgainTest, KeysThatMetNoPressOrChangedTheFieldAreNotPressedAgain) {
  front(7);
  const struct {
    const char* name;
    bool heardLate, pasted, readable;
  } cases[] = {
      {"no press met them", false, false, true},
      {"the field has the text", true, true, true},
      {"the field cannot be read", true, false, false},
  };
  for (const auto& c : cases) {
    heardLate = c.heardLate;
    const int id =
        accessibility.addField({.text = "", .caret = 0, .noCharacterCount = !c.readable});
    const size_t chords = keys.chords.size(), writes = pasteboard.writes.size();
    pastes.deliver("one.", ignore);
    if (c.pasted)
      pasteInto(id);
    pastes.deliver("Two.", ignore);
    EXPECT_EQ(pasteboard.writes.size(), writes + 1) << c.name << ": kept until the check";
    clock.advance(PasteDelivery::metCheck);
    EXPECT_EQ(pasteboard.writes.size(), writes + 2) << c.name;
    EXPECT_EQ(keys.chords.size(), chords + 2) << c.name << ": none again";
    heardLate = false; // "Two." is let go
    clock.advance(PasteDelivery::metCheck);
    accessibility.removeField(id);
  }
}

// Keys that met a press where the field cannot be read may have pasted nothing, and nobody
// can tell: only then is it said, and what it hands over puts the words back on the clipboard,
// once a later take's paste that holds it has let it go.
TEST_F(PasteAgainTest, OnlyKeysThatMetAPressWhereTheFieldCannotBeReadMayNotHavePasted) {
  front(7);
  std::vector<std::string> told;
  std::function<void()> copy;
  pastes.whenMayNotHavePasted(
      [&](const std::string& text, std::function<void()> copyBack, std::function<void()>) {
        told.push_back(text);
        copy = std::move(copyBack);
      });
  const struct {
    const char* name;
    bool heardLate, readable, told;
  } cases[] = {
      {"a press met them, the field cannot be read", true, false, true},
      {"a press met them, the field has the text", true, true, false},
      {"no press met them", false, false, false},
  };
  for (const auto& c : cases) {
    heardLate = c.heardLate;
    told.clear();
    const int id =
        accessibility.addField({.text = "", .caret = 0, .noCharacterCount = !c.readable});
    pastes.deliver("one.", ignore);
    if (c.readable)
      pasteInto(id);
    clock.advance(PasteDelivery::metCheck);
    EXPECT_EQ(told.size(), c.told ? 1u : 0u) << c.name;
    if (c.told)
      EXPECT_EQ(told.front(), "one.") << c.name;
    accessibility.removeField(id);
  }

  heardLate = true;
  const int id = accessibility.addField({.text = "", .caret = 0, .noCharacterCount = true});
  told.clear();
  pastes.deliver("Two.", ignore);
  clock.advance(PasteDelivery::metCheck);
  ASSERT_EQ(told.size(), 1u);
  const std::string lost = told.front();
  const std::function<void()> copyLost = copy;
  heardLate = false; // the next take's keys met nothing
  pastes.deliver("Three.", ignore);
  const size_t writes = pasteboard.writes.size();
  copyLost();
  EXPECT_EQ(pasteboard.writes.size(), writes) << "the next take's paste holds the clipboard";
  clock.advance(PasteDelivery::metCheck);
  EXPECT_EQ(told.size(), 1u);
  EXPECT_EQ(pasteboard.writes.back(), lost);
  pastes.deliver("Four.", ignore);
  clock.advance(PasteDelivery::metCheck);
  copyLost(); // again, with the clipboard free
  EXPECT_EQ(pasteboard.writes.back(), lost);
  accessibility.removeField(id);
}

// GNOME reads each new text itself, while the keys still wait for the shortcut's: that read is
// not the field's paste, and the next text waits for the one after the keys.
TEST_F(PasteAgainTest, AReadBeforeTheKeysWentIsNotThePastes) {
  front(7);
  heardLate = false;
  pasteboard.holdRead = true;
  keysUpIn = std::chrono::milliseconds(300);
  pastes.deliver("one.", ignore);
  pasteboard.read(); // the desktop's own
  pastes.deliver("Two.", ignore);
  keysUpIn = Duration(0);
  clock.advance(std::chrono::milliseconds(300));
  EXPECT_EQ(keys.chords.size(), 1u);
  clock.advance(PasteDelivery::metCheck);
  EXPECT_EQ(pasteboard.writes, std::vector<std::string>{"one."}) << "the field has not read it";
  pasteboard.read();
  clock.runPending();
  EXPECT_EQ(pasteboard.writes.back(), " Two.");
}

// The notice's Paste puts those words into the focused field, after the next take's paste
// that holds the clipboard: its keys go after that paste's keys, with its own text on the
// clipboard, and only once.
TEST_F(PasteAgainTest, APasteAskedFromTheNoticeGoesAfterTheNextTakesPaste) {
  front(7);
  std::function<void()> paste;
  pastes.whenMayNotHavePasted(
      [&](const std::string&, std::function<void()>, std::function<void()> pasteBack) {
        paste = std::move(pasteBack);
      });
  const int id = accessibility.addField({.text = "", .caret = 0, .noCharacterCount = true});
  pastes.deliver("One.", ignore);
  clock.advance(PasteDelivery::metCheck);
  ASSERT_TRUE(paste);
  heardLate = false; // the next take's keys met nothing
  pastes.deliver("Two.", ignore);
  const size_t chords = keys.chords.size();
  keysUpIn = std::chrono::milliseconds(200); // the user's keys, as the notice is clicked
  paste();
  EXPECT_EQ(pasteboard.writes.back(), "Two.") << "the next take's paste holds the clipboard";
  clock.advance(PasteDelivery::metCheck);
  EXPECT_EQ(pasteboard.writes.back(), "One.");
  EXPECT_EQ(keys.chords.size(), chords) << "waits for the shortcut's keys";
  keysUpIn = Duration(0);
  clock.advance(std::chrono::milliseconds(200));
  EXPECT_EQ(keys.chords.size(), chords + 1);
  clock.advance(PasteDelivery::metCheck);
  EXPECT_EQ(keys.chords.size(), chords + 1);
  accessibility.removeField(id);
}

// The field pastes late, while the keys wait for the shortcut's to be up: they are not
// pressed over its text.
TEST_F(PasteAgainTest, AFieldThatPastesWhileTheKeysWaitGetsThemNoMore) {
  front(7);
  const int id = accessibility.addField({.text = "", .caret = 0});
  pastes.deliver("one.", ignore);
  keysUpIn = std::chrono::milliseconds(300);
  clock.advance(PasteDelivery::metCheck);
  pasteInto(id);
  keysUpIn = Duration(0);
  clock.advance(std::chrono::milliseconds(300));
  EXPECT_EQ(keys.chords.size(), 1u);
  pastes.deliver("Two.", ignore);
  EXPECT_EQ(pasteboard.writes.back(), " Two.") << "the clipboard was let go";
}

} // namespace
} // namespace orv
