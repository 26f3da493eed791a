// The style edit observer with a scripted field reader on a manual clock: the context before the
// caret at the start of a take, and the half-minute watch of the user's edits after a paste.
#include "app/styles/StyleEditObserver.h"
#include "app/dictation/corrections/CorrectionLearningService.h"
#include "app/dictation/testing/DictationTestSupport.h"
#include "app/styles/PersonalStyleStore.h"
#include "base/ManualClock.h"
#include "base/TextTrimming.h"
#include "base/UnicodeText.h"
#include "platform/accessibility/ScriptedAccessibility.h"
#include "platform/workspace/ScriptedWorkspace.h"

#include <deque>

namespace orv {
namespace {

using Status = FocusedFieldReader::Status;
using Snapshot = FocusedFieldReader::Snapshot;

// Feeds the observer scripted field snapshots that are answered inside the read call itself, while
// time moves when a test advances the clock. onceScript answers the read made at the start of a
// take; watchScript answers the first read of a watch and then its checkpoints, so a script has to
// be filled before the call that reads it. The tests set what the observer consults (front
// application, accessibility trust, settings), make the call and then look at what reached the
// store. Caret offsets count UTF-16 units, so the default caret is the value's length in those
// units.
Snapshot fieldRead(const std::string& value, std::int64_t caret = -1) {
  return {Status::read, value, caret >= 0 ? caret : std::int64_t(UnicodeText::u16(value).length()),
          0};
}

// Mail is in front when a test begins, and the calls pass its process identifier, 42, unless a
// mismatch is wanted.
class StyleEditObserverTest : public ::testing::Test {
protected:
  StyleEditObserverTest() {
    workspace.setFrontmost(mail);
    workspace.setRunningApplications({{mail}, {other}});
  }
  // Each read answers the next scripted snapshot; the last one repeats.
  void answer(std::deque<Snapshot>& script, std::function<void(Snapshot)> done) {
    // Counts the requests, so a test can show that a refused call never reached the field.
    ++reads;
    // The hook is emptied before it runs, so it acts on a single read and cannot leak into the
    // next row.
    if (beforeAnswer)
      std::exchange(beforeAnswer, nullptr)();
    // The snapshot is copied out first because pop_front destroys the element that front() refers
    // to. An empty script answers unreadable.
    Snapshot next = script.empty() ? Snapshot::unreadable() : script.front();
    if (script.size() > 1)
      script.pop_front();
    done(next);
  }
  std::vector<StyleExample> stored() { return store.examples("mail", 100); }

  const Workspace::Application mail{"Mail", "com.example.Mail", 42};
  const Workspace::Application other{"Notes", "com.example.Notes", 77};
  ManualClock clock;
  std::unique_ptr<SettingsStore> settings = test::freshSettings();
  PersonalStyleStore store{test::tempFolder("observer"), *settings, clock};
  ScriptedAccessibility accessibility;
  ScriptedWorkspace workspace;
  std::deque<Snapshot> onceScript, watchScript;
  int reads = 0;
  std::function<void()> beforeAnswer; // runs between a read's request and its answer
  // Declared last because it is handed references and pointers to the members above: it is built
  // after them and destroyed before them.
  StyleEditObserver observer{{clock, clock, *settings, store,
                              [this](std::int32_t, auto done) { answer(onceScript, done); },
                              [this](std::int32_t, auto done) { answer(watchScript, done); },
                              &accessibility, &workspace}};
};

TEST_F(StyleEditObserverTest, TheContextBeforeTheCaret) {
  // The loop ends on "word " at exactly 400 units. The final space is swapped for a "w", since
  // trimming would otherwise shorten the text and the row that expects all of it would fail.
  std::string plain; // 400 units, no sentence break
  while (plain.size() < 400)
    plain += "word ";
  plain.resize(399);
  plain += "w";
  // With the caret at 401, the 400 units before it leave out the leading "x", so the text counts
  // as cut and the context has to start after a sentence break.
  auto cut = [&](const std::string& head) { // head then filler to 401 units, after one "x"
    std::string text = "x" + head;
    return text + plain.substr(0, 401 - text.size());
  };
  const std::string emoji = "\xF0\x9F\x98\x80"; // two UTF-16 units
  struct ContextRow {
    std::string text;
    std::int64_t caret;
    std::optional<std::string> context;
  };
  const std::string forty(40, 'a');
  // In the cut rows, substr(9) skips "xThanks. " and substr(6) skips "xDone\n", leaving what
  // follows the break. A full stop with no space after it is no break. The two rows of a's pin the
  // minimum of 40 units after trimming. In the emoji row the window would start at unit 1, inside
  // the pair, so the whole 401 units are expected.
  const std::vector<ContextRow> rows = {
      {plain, 0, std::nullopt},
      {plain, 401, std::nullopt},
      {plain, 400, plain},
      {"x" + plain, 401, std::nullopt}, // cut, and no break in the window
      {cut("Thanks.See you"), 401, std::nullopt},
      {cut("Thanks. See you"), 401, TextTrimming::trimmed(cut("Thanks. See you").substr(9))},
      {cut("Done\nand more"), 401, TextTrimming::trimmed(cut("Done\nand more").substr(6))},
      {"  " + forty.substr(1) + " \n", 42, std::nullopt}, // 39 units after trimming
      {"  " + forty + " \n", 43, forty},
      {emoji + plain.substr(0, 399), 401, emoji + plain.substr(0, 399)}, // never half an emoji
  };
  for (const auto& row : rows)
    EXPECT_EQ(StyleEditObserver::contextBeforeCaret(row.text, row.caret), row.context)
        << row.text.substr(0, 20) << " @" << row.caret;
  // A carriage return with a line feed is not reported as a break here, and the 4 is the offset of
  // the space after the question mark.
  EXPECT_EQ(StyleEditObserver::firstSentenceBreak("a\r\nb"), std::nullopt);
  EXPECT_EQ(StyleEditObserver::firstSentenceBreak("Why? Because"), 4u);
}

TEST_F(StyleEditObserverTest, TheFieldAtTheStartOfATakeBecomesAnExample) {
  // 54 units once the trailing space is trimmed: above the minimum of 40 and short enough not to
  // be cut.
  const std::string text = "Dear Sam, thanks for the quick reply about the launch. ";
  struct CaptureRow {
    std::string name;
    Snapshot snapshot;
    std::function<void()> before;
    bool stored;
  };
  // The row in which another app comes to the front switches between the request and the answer,
  // so the front application has to be checked again once the snapshot arrives. The other refusals
  // are in place before the call or come with the snapshot itself.
  const std::vector<CaptureRow> rows = {
      {"read", fieldRead(text), [] {}, true},
      {"secure", Snapshot::secure(), [] {}, false},
      {"unreadable", Snapshot::unreadable(), [] {}, false},
      {"another app came to the front", fieldRead(text),
       [this] { beforeAnswer = [this] { workspace.setFrontmost(other); }; }, false},
      {"untrusted", fieldRead(text), [this] { accessibility.setTrusted(false); }, false},
      {"learning off", fieldRead(text),
       [this] { settings->set(PersonalStyleStore::enabledKey, false); }, false},
      {"excluded", fieldRead(text),
       [this] { CorrectionLearningService::addExcludedApp("com.example.Mail", *settings); }, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The rows share one store and one settings object, so whatever an earlier row changed is
    // undone before this row's own change is made.
    store.forget();
    // With the key absent learning is on, as the "read" row shows by storing an example.
    settings->remove(PersonalStyleStore::enabledKey);
    CorrectionLearningService::removeExcludedApp("com.example.Mail", *settings);
    accessibility.setTrusted(true);
    workspace.setFrontmost(mail);
    onceScript = {row.snapshot};
    row.before();
    observer.captureFieldContext(42, "mail");
    // Learning is switched back on before the store is read, so the count reflects what the
    // capture kept.
    settings->remove(PersonalStyleStore::enabledKey);
    const auto kept = stored();
    ASSERT_EQ(kept.size(), row.stored ? 1u : 0u);
    if (row.stored) {
      EXPECT_EQ(kept[0].styled, "Dear Sam, thanks for the quick reply about the launch.");
      EXPECT_EQ(kept[0].source, StyleExample::Source::fieldContext);
    }
  }
}

TEST_F(StyleEditObserverTest, TheWatchKeepsTheUsersCorrection) {
  const std::string head = "Hi Sam, ";
  const std::string pasted = "see you at the meeting on monday morning";
  const std::string edited = "see you at the meeting on tuesday morning instead";
  const Snapshot start = fieldRead(head + pasted);
  const Snapshot changed = fieldRead(head + edited);
  struct WatchRow {
    std::string name;
    std::vector<Snapshot> checkpoints; // the reads at 5, 15 and 30 s
    std::optional<std::string> stored;
    std::function<void()> at10 = [] {};
  };
  // An edit seen at a checkpoint becomes the candidate. Finding the original paste again drops it,
  // and so does a password field; a mostly deleted or unreadable field leaves it alone. Switching
  // away ends the watch but still keeps the candidate, while learning turned off by the end
  // discards it.
  const std::vector<WatchRow> rows = {
      {"kept", {changed}, edited},
      {"reverted", {changed, start}, std::nullopt},
      {"mostly deleted after an edit", {changed, fieldRead(head + "see")}, edited},
      {"unreadable keeps the candidate", {changed, Snapshot::unreadable()}, edited},
      {"a password field", {changed, Snapshot::secure()}, std::nullopt},
      {"switched away after an edit", {changed}, edited, [this] { workspace.setFrontmost(other); }},
      {"learning off at the end",
       {changed},
       std::nullopt,
       [this] { settings->set(PersonalStyleStore::enabledKey, false); }},
      {"only punctuation added",
       {fieldRead(head + "see you at the meeting on monday morning!")},
       std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    store.forget();
    settings->remove(PersonalStyleStore::enabledKey);
    workspace.setFrontmost(mail);
    // The first snapshot is the read that locates the paste; the checkpoints follow, and the last
    // one repeats if a row lists fewer than three.
    watchScript = {start};
    watchScript.insert(watchScript.end(), row.checkpoints.begin(), row.checkpoints.end());
    observer.watchEdits(pasted, "see you at the meeting monday morning", "mail", 42);
    EXPECT_TRUE(observer.isWatching());
    // Ten seconds pass the checkpoint at 5 s but not the one at 15 s, so at10 acts when a first
    // edit has already been seen. The next 21 seconds carry the watch past its end at 30 s.
    clock.advanceSeconds(10);
    row.at10();
    clock.advanceSeconds(21);
    EXPECT_FALSE(observer.isWatching());
    settings->remove(PersonalStyleStore::enabledKey);
    const auto kept = stored();
    ASSERT_EQ(kept.size(), row.stored ? 1u : 0u);
    if (row.stored) {
      EXPECT_EQ(kept[0].styled, *row.stored);
      EXPECT_EQ(kept[0].raw, "see you at the meeting monday morning");
      EXPECT_EQ(kept[0].source, StyleExample::Source::edit);
    }
  }
}

TEST_F(StyleEditObserverTest, WatchesThatStartNothingOrEndEarly) {
  const std::string pasted = "see you at the meeting on monday morning";
  const Snapshot changed = fieldRead("see you at the meeting on tuesday morning instead");
  // Too long, blank, another application in front, untrusted: no read at all.
  observer.watchEdits(std::string(2001, 'a'), "", "mail", 42);
  // Text that is blank after trimming is refused, and 77 in the next call is Notes, which is not
  // in front.
  observer.watchEdits(" \n ", "", "mail", 42);
  observer.watchEdits(pasted, "", "mail", 77);
  accessibility.setTrusted(false);
  observer.watchEdits(pasted, "", "mail", 42);
  accessibility.setTrusted(true);
  // Zero reads proves that the four refusals came before the field was looked at, not from an
  // unreadable answer.
  EXPECT_EQ(reads, 0);
  EXPECT_FALSE(observer.isWatching());
  // 2,000 units are watched.
  watchScript = {fieldRead(std::string(2000, 'a'))};
  // This watch is still running when the next watchEdits call replaces it.
  observer.watchEdits(std::string(2000, 'a'), "", "mail", 42);
  EXPECT_TRUE(observer.isWatching());
  // Switching away before the first checkpoint: nothing to keep.
  watchScript = {fieldRead(pasted), changed};
  observer.watchEdits(pasted, "", "mail", 42);
  workspace.setFrontmost(other);
  // The first checkpoint finds another application in front, so the changed text waiting in the
  // script never becomes a candidate.
  clock.advanceSeconds(31);
  EXPECT_FALSE(observer.isWatching());
  workspace.setFrontmost(mail);
  // A second paste cancels the first watch, which had an edit, before its own checks.
  watchScript = {fieldRead(pasted), changed};
  observer.watchEdits(pasted, "", "mail", 42);
  // Six seconds pass the first checkpoint, so the watch holds a candidate when the next call,
  // itself refused for its length, cancels it.
  clock.advanceSeconds(6);
  observer.watchEdits(std::string(2001, 'a'), "", "mail", 42);
  EXPECT_FALSE(observer.isWatching());
  // The pasted text not found in the field: no watch.
  watchScript = {fieldRead("something else entirely")};
  observer.watchEdits(pasted, "", "mail", 42);
  EXPECT_FALSE(observer.isWatching());
  // Runs past every checkpoint a cancelled watch could still have pending. The store was never
  // cleared in this test, so the empty result covers each case above.
  clock.advanceSeconds(40);
  EXPECT_TRUE(stored().empty());
}

} // namespace
} // namespace orv
