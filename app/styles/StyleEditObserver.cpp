/*
 * Reads the focused field of another application to gain two kinds of style example. A capture is
 * a single read: the text before the caret goes through contextBeforeCaret to the store. An edit
 * watch is a chain of asynchronous steps sharing one Watch: a first read finds the pasted text,
 * timed checkpoints read it again, and finish stores the last candidate if it is a meaningful
 * edit. A step may run after its watch was replaced or the observer destroyed, so the callbacks
 * test life_ before touching the observer and, in a watch, the cancelled flag too.
 */
#include "app/styles/StyleEditObserver.h"

#include "app/dictation/corrections/CorrectionLearningService.h"
#include "app/meetings/detection/GoogleMeetDetectionClient.h"
#include "app/styles/PersonalStyleStore.h"
#include "base/CharacterClass.h"
#include "base/Graphemes.h"
#include "base/MainExecutor.h"
#include "base/SettingsStore.h"
#include "base/TextTrimming.h"
#include "base/UnicodeText.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/workspace/Workspace.h"

#include <unicode/brkiter.h>

namespace orv {
namespace {

// Lengths are counted in UTF-16 units because the caret offsets are, so the two can be added and
// compared.
std::int64_t utf16Length(std::string_view text) {
  return UnicodeText::u16(text).length();
}

// The trim comes before the cut, so leading white space uses up none of the allowed length.
std::string trimmedTo600(const std::string& text) {
  return std::string(
      Graphemes::prefix(TextTrimming::trimmed(text), PersonalStyleStore::styledLength));
}

// The start of the user-perceived character that holds the UTF-16 offset.
int32_t characterStart(const icu::UnicodeString& text, int32_t offset) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> it(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status))
    return offset;
  it->setText(text);
  // Offset 11 inside an emoji at units 10 and 11 is no boundary, so preceding gives 10; otherwise
  // a window could open on half a surrogate pair.
  return it->isBoundary(offset) ? offset : it->preceding(offset);
}

} // namespace

// State shared by the callbacks of one watch, which hold it even after watch_ has dropped it. The
// numbers are UTF-16 units taken at the first reading and then stay fixed; later readings are
// measured against them.
struct StyleEditObserver::Watch {
  std::string styled, raw, appKey;
  std::int32_t pid = 0;
  bool cancelled = false;
  Cancellable timer;
  std::int64_t pastedLength = 0, fieldLength = 0, start = 0;
  std::optional<std::string> candidate;
};

StyleEditObserver& StyleEditObserver::shared() {
  // Allocated once and never deleted, so a late callback still finds it.
  static StyleEditObserver* observer = [] {
    Executor& main = MainExecutor::shared();
    auto client = std::make_shared<GoogleMeetDetectionClient>(main);
    return new StyleEditObserver(Environment{
        main, Clock::system(), SettingsStore::standard(), PersonalStyleStore::shared(),
        [&main](std::int32_t pid, std::function<void(Snapshot)> done) {
          // A client of its own for this one read, kept until it answers.
          auto once = std::make_shared<GoogleMeetDetectionClient>(main);
          once->focusedField(pid, [&main, once, done = std::move(done)](Snapshot s) mutable {
            done(std::move(s));
            main.post([client = std::move(once)] {}); // let it go after this call returns
          });
        },
        [client](std::int32_t pid, std::function<void(Snapshot)> done) {
          client->focusedField(pid, std::move(done));
        }});
  }();
  return *observer;
}

StyleEditObserver::StyleEditObserver(Environment environment) : env_(std::move(environment)) {}

Accessibility& StyleEditObserver::accessibility() const {
  return env_.accessibility ? *env_.accessibility : Accessibility::shared();
}

Workspace& StyleEditObserver::workspace() const {
  return env_.workspace ? *env_.workspace : Workspace::shared();
}

bool StyleEditObserver::isFront(std::int32_t pid) const {
  auto front = workspace().frontmostApplication();
  return front && front->processIdentifier == pid;
}

std::optional<std::string> StyleEditObserver::bundleIdentifierOf(std::int32_t pid) const {
  for (const auto& running : workspace().runningApplications())
    if (running.application.processIdentifier == pid)
      return running.application.bundleIdentifier;
  // The front application is asked as well, for a process that the running list does not hold.
  auto front = workspace().frontmostApplication();
  if (front && front->processIdentifier == pid)
    return front->bundleIdentifier;
  return std::nullopt;
}

bool StyleEditObserver::mayRead(std::int32_t pid) const {
  return isPersonalStyleEnabled(env_.settings) && accessibility().isTrusted() &&
         !CorrectionLearningService::isExcluded(bundleIdentifierOf(pid), env_.settings);
}

void StyleEditObserver::captureFieldContext(std::int32_t pid, const std::string& appKey) {
  if (!mayRead(pid))
    return;
  // This expires with the observer, so a late answer returns before it touches `this`.
  std::weak_ptr<int> alive = life_;
  env_.readOnce(pid, [this, alive, pid, appKey](Snapshot snapshot) {
    // The user may have changed application while the read was under way, so the front process is
    // tested when the answer arrives.
    if (alive.expired() || snapshot.status != FocusedFieldReader::Status::read || !isFront(pid))
      return;
    if (auto context = contextBeforeCaret(snapshot.value, snapshot.selectionLocation))
      env_.store.addFieldContext(*context, appKey);
  });
}

std::optional<std::string> StyleEditObserver::contextBeforeCaret(const std::string& text,
                                                                 std::int64_t caret) {
  const icu::UnicodeString units = UnicodeText::u16(text);
  if (caret < 1 || caret > units.length())
    return std::nullopt;
  // With the caret at 1000 the window starts at 600, or at the start of the character holding that
  // unit; up to caret 400 it starts at 0.
  const int32_t start =
      caret <= contextWindow ? 0 : characterStart(units, int32_t(caret - contextWindow));
  std::string window = UnicodeText::u8(UnicodeText::substring(units, start, int32_t(caret)));
  // A window cut from longer text may open in mid-sentence, so everything up to its first break
  // goes. With no break there is no known sentence start, and nothing is returned.
  if (start > 0) {
    auto cut = firstSentenceBreak(window);
    if (!cut)
      return std::nullopt;
    window.erase(0, *cut);
  }
  std::string context = TextTrimming::trimmed(window);
  if (utf16Length(context) < shortestContext)
    return std::nullopt;
  return context;
}

std::optional<std::size_t> StyleEditObserver::firstSentenceBreak(std::string_view text) {
  const auto characters = Graphemes::split(text);
  std::size_t offset = 0;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const std::string_view c = characters[i];
    offset += c.size();
    if (c == "\n")
      return offset;
    // In "v1.2 is out. Next" the first dot has no white space after it, so the break is at byte
    // 12, after "out.". A mark that ends the text is no break.
    if ((c == "." || c == "!" || c == "?") && i + 1 < characters.size() &&
        CharacterClass::isWhitespaceCharacter(characters[i + 1]))
      return offset;
  }
  return std::nullopt;
}

void StyleEditObserver::cancelWatch() {
  if (auto watch = std::exchange(watch_, nullptr)) {
    // The flag is needed besides the timer: a field read already under way has no timer to cancel.
    watch->cancelled = true;
    watch->timer.cancel();
  }
}

void StyleEditObserver::watchEdits(const std::string& styled, const std::string& raw,
                                   const std::string& appKey, std::int32_t pid) {
  // The old watch ends even when the checks below refuse the new paste.
  cancelWatch();
  if (!isPersonalStyleEnabled(env_.settings) || !accessibility().isTrusted())
    return;
  if (TextTrimming::isBlank(styled) || utf16Length(styled) > mostPastedUnits)
    return;
  if (!isFront(pid) ||
      CorrectionLearningService::isExcluded(bundleIdentifierOf(pid), env_.settings))
    return;
  auto watch = std::make_shared<Watch>();
  watch->styled = styled;
  watch->raw = raw;
  watch->appKey = appKey;
  watch->pid = pid;
  // Set before the first read, so that an answer given at once finds the watch in place and can
  // clear it.
  watch_ = watch;
  startWatch(watch);
}

void StyleEditObserver::startWatch(const std::shared_ptr<Watch>& watch) {
  std::weak_ptr<int> alive = life_;
  env_.readWatched(watch->pid, [this, alive, watch](Snapshot first) {
    if (alive.expired() || watch->cancelled)
      return;
    std::optional<int64_t> start;
    if (first.status == FocusedFieldReader::Status::read)
      start = locateInsertedText(first.value, first.selectionLocation, watch->styled);
    // Without the position of the pasted text no later reading can be compared, so the watch ends.
    if (!start) {
      if (watch_ == watch)
        watch_.reset();
      return;
    }
    watch->pastedLength = utf16Length(watch->styled);
    watch->fieldLength = utf16Length(first.value);
    watch->start = *start;
    checkpoint(watch, 0);
  });
}

void StyleEditObserver::checkpoint(const std::shared_ptr<Watch>& watch, std::size_t index) {
  // The marks 5, 15 and 30 become waits of 5, 10 and 15 seconds, each counted from when the
  // reading before it was handled.
  const double wait = checkpoints[index] - (index == 0 ? 0 : checkpoints[index - 1]);
  std::weak_ptr<int> alive = life_;
  watch->timer = env_.main.postAfter(seconds(wait), [this, alive, watch, index] {
    if (alive.expired() || watch->cancelled)
      return;
    // With another application in front the focused field may be a different one, so the watch
    // closes with the candidate it already has.
    if (!isFront(watch->pid))
      return finish(watch);
    env_.readWatched(watch->pid, [this, alive, watch, index](Snapshot now) {
      if (!alive.expired() && !watch->cancelled)
        takeReading(watch, index, now);
    });
  });
}

void StyleEditObserver::takeReading(const std::shared_ptr<Watch>& watch, std::size_t index,
                                    const Snapshot& now) {
  using Status = FocusedFieldReader::Status;
  // A password field discards even the candidate of earlier readings; the other early ends below
  // keep it.
  if (now.status == Status::secure) {
    watch->candidate.reset();
    return finish(watch);
  }
  if (now.status == Status::read) {
    const icu::UnicodeString value = UnicodeText::u16(now.value);
    const std::int64_t length = value.length();
    // The whole change in the field's length is put down to the pasted text. With 100 units pasted
    // at 50 in a field of 150, a field now of 160 gives 110 expected and the region 50 to 160. A
    // field of 100 gives 50, which is not above half, so the text counts as gone.
    const std::int64_t expected = watch->pastedLength + (length - watch->fieldLength);
    if (expected <= watch->pastedLength / 2 || length < watch->start)
      return finish(watch);
    const std::int64_t end = std::min(watch->start + expected, length);
    if (end <= watch->start)
      return finish(watch);
    const std::string region =
        UnicodeText::u8(UnicodeText::substring(value, int32_t(watch->start), int32_t(end)));
    // The latest reading replaces the candidate, so a half-finished edit does not outlast a later
    // checkpoint.
    watch->candidate = PersonalStyleStore::editedText(watch->styled, region);
  }
  // A read that failed also comes here and waits for the next checkpoint, keeping the earlier
  // candidate.
  if (index + 1 < std::size(checkpoints))
    return checkpoint(watch, index + 1);
  finish(watch);
}

void StyleEditObserver::finish(const std::shared_ptr<Watch>& watch) {
  if (watch_ == watch)
    watch_.reset();
  // The switch is read again because it may have been turned off during the watch.
  if (watch->cancelled || !watch->candidate || !isPersonalStyleEnabled(env_.settings))
    return;
  const std::string pasted = trimmedTo600(watch->styled);
  const std::string corrected = trimmedTo600(*watch->candidate);
  if (!corrected.empty() && PersonalStyleStore::isMeaningfulEdit(pasted, corrected))
    env_.store.add(
        {watch->raw, corrected, watch->appKey, StyleExample::Source::edit, env_.clock.wallNow()});
}

} // namespace orv
