#include "app/dictation/panel/PasteDelivery.h"

#include "app/dictation/panel/FocusedField.h"
#include "app/dictation/panel/LeadingSpace.h"
#include "base/Graphemes.h"
#include "base/Log.h"

#include <atomic>
#include <chrono>

namespace orv {
namespace {

// Each read of the field asks another application; a slow one does not hold the paste up.
constexpr std::chrono::milliseconds fieldReadBound{300};

} // namespace

PasteDelivery::Field PasteDelivery::readField() {
  if (!accessibility_.isTrusted())
    return {};
  Field read;
  accessibility_.withRequestTimeout(fieldReadBound, [&] {
    AccessibilityElementRef field = focusedAccessibilityElement(accessibility_);
    if (!field)
      return;
    const auto selection = accessibility_.selection(*field);
    if (!selection || selection->start < 0)
      return;
    if (const auto length = accessibility_.characterCount(*field))
      read.mark = FieldMark{selection->start, *length};
    if (selection->start == 0) {
      read.before = std::string();
      return;
    }
    read.before = accessibility_.textRange(*field, selection->start - 1, selection->start);
  });
  return read;
}

void PasteDelivery::deliver(const std::string& text, std::function<void(DeliveryOutcome)> done) {
  if (clipboardBusy_) {
    Log::line("AutoPaste", "The text waits until the last paste has read the clipboard");
    held_.push_back(
        [this, text, done = std::move(done)]() mutable { deliverNow(text, std::move(done)); });
    return;
  }
  deliverNow(text, std::move(done));
}

void PasteDelivery::deliverNow(const std::string& text, std::function<void(DeliveryOutcome)> done) {
  const std::optional<Workspace::Application> front = autoPaste_.workspace().frontmostApplication();
  const Field field = readField();
  std::optional<std::string> before = field.before;
  const TimePoint now = clock_ ? clock_->now() : TimePoint{};
  const bool inARow = !clock_ || (last_ && now - last_->at < rowBound);
  if (!before && last_ && last_->application == front && inARow)
    before = last_->lastCharacter;
  const std::string pasted = before && LeadingSpace::wanted(*before, text) ? " " + text : text;
  if (!pasted.empty())
    last_ = LastPaste{front, std::string(Graphemes::suffix(pasted, 1)), now};
  else
    last_.reset();
  if (!pasteboard_.isAvailable()) {
    Log::line("AutoPaste", "Skipped \u2014 no clipboard can be set here; the text is in Notes");
    autoPaste_.reportMissingAccessibility();
    return done(DeliveryOutcome::inNotes);
  }
  offerAndPaste(pasted, field.mark, std::move(done));
}

void PasteDelivery::offerAndPaste(const std::string& pasted, std::optional<FieldMark> mark,
                                  std::function<void(DeliveryOutcome)> done) {
  pasteboard_.setString(pasted);
  onClipboard_ = pasted;
  clipboardBusy_ = true;
  pasteboard_.whenOffered(
      life_.bind([pasted, mark, done = std::move(done)](PasteDelivery& d) mutable {
        d.pressPaste(pasted, mark, std::move(done));
      }));
}

void PasteDelivery::pressPaste(const std::string& pasted, std::optional<FieldMark> mark,
                               std::function<void(DeliveryOutcome)> done) {
  const uint64_t wait = ++readWait_;
  pasting_ = pasted;
  readOver_ = checking_ = false;
  pressedAgain_ = 0;
  // The read is asked for as the keys go, not before: GNOME reads each new text itself while
  // the keys wait for the shortcut's, and that read is not the field's paste.
  auto canTell = std::make_shared<bool>(false);
  const auto outcome = [](bool ok) {
    return ok ? DeliveryOutcome::pasted : DeliveryOutcome::copied;
  };
  autoPaste_.paste(
      life_.bindOrElse(
          [wait, mark, done, outcome, canTell](PasteDelivery& d, bool ok) {
            done(outcome(ok));
            if (ok && d.autoPaste_.watchesShortcut())
              d.watchMet(wait, mark);
            if (!ok || !*canTell) // nothing to wait for
              return d.readServed(wait);
            d.boundRead(wait);
          },
          [done, outcome](bool ok) { done(outcome(ok)); }),
      pasted, life_.bind([wait, canTell](PasteDelivery& d) { *canTell = d.askForRead(wait); }));
}

bool PasteDelivery::askForRead(uint64_t wait) {
  // Asked before the keys go: the read they cause is the next one, and it may come before the
  // keys' answer. A pasteboard that cannot tell answers within the call (0: asking, 1: asked,
  // 2: answered). An xterm reads the primary selection, which in a Wayland session is
  // XWayland's while the clipboard is the compositor's: a read of either is the paste's, the
  // first one counts.
  auto phase = std::make_shared<std::atomic<int>>(0);
  auto counted = std::make_shared<std::atomic<bool>>(false);
  auto whenRead = [&](Pasteboard& board) {
    board.whenRead([phase, counted, relay = std::weak_ptr<Relay>(relay_),
                    served = life_.bind([wait](PasteDelivery& d) { d.readServed(wait); })] {
      if (counted->exchange(true))
        return;
      int asking = 0;
      if (phase->compare_exchange_strong(asking, 2))
        return;
      if (auto held = relay.lock()) {
        std::lock_guard lock(held->mutex);
        if (held->main)
          held->main->post(served);
      }
    });
  };
  whenRead(pasteboard_);
  if (Pasteboard* primary = autoPaste_.primaryPasteboard(); primary && primary != &pasteboard_)
    whenRead(*primary);
  int asking = 0;
  return phase->compare_exchange_strong(asking, 1);
}

void PasteDelivery::boundRead(uint64_t wait) {
  if (!clipboardBusy_ || readWait_ != wait || readOver_)
    return; // read already
  // From the keys' answer: keys held back until the shortcut's are up do not use the bound up.
  readTimer_ = life_.postAfter(autoPaste_.main(), readBound, [wait](PasteDelivery& d) {
    if (d.clipboardBusy_ && d.readWait_ == wait)
      Log::line("AutoPaste", "No application read the clipboard in time; the next text may go");
    d.readServed(wait);
  });
}

// The clipboard keeps the text until the check is over, so that keys pressed again paste it.
// A read says nothing here: the desktop's clipboard manager may read every new text.
void PasteDelivery::watchMet(uint64_t wait, std::optional<FieldMark> mark) {
  checking_ = true;
  metTimer_ = life_.postAfter(autoPaste_.main(), metCheck,
                              [wait, mark](PasteDelivery& d) { d.checkMet(wait, mark); });
}

void PasteDelivery::checkMet(uint64_t wait, std::optional<FieldMark> mark) {
  if (wait != readWait_ || !checking_)
    return;
  if (!autoPaste_.lastChordMayHaveMet())
    return metChecked(wait);
  const std::optional<FieldMark> now = readField().mark;
  if (!mark || !now) {
    // Where the keys went with the shortcut's held Ctrl and Alt they pasted nothing, and the
    // next take would replace the clipboard: the user is told, with the words at hand.
    Log::line("AutoPaste", "The paste keys went as the shortcut was pressed, and the field "
                           "cannot be read: the take may not have been pasted");
    if (mayNotHavePasted_)
      mayNotHavePasted_(pasting_,
                        life_.bind([text = pasting_](PasteDelivery& d) { d.copyBack(text); }),
                        life_.bind([text = pasting_](PasteDelivery& d) { d.pasteBack(text); }));
    return metChecked(wait);
  }
  if (*now != *mark || pressedAgain_ >= pressesAgain)
    return metChecked(wait); // pasted, or the field takes no paste
  ++pressedAgain_;
  // Looked at again as the keys go: a field that pasted late has its text already.
  autoPaste_.pressAgain(
      life_.bindOr(false,
                   [wait, mark](PasteDelivery& d) {
                     return d.readWait_ == wait && d.readField().mark == mark;
                   }),
      life_.bindOrElse([wait, mark](PasteDelivery& d,
                                    bool ok) { ok ? d.watchMet(wait, mark) : d.metChecked(wait); },
                       [](bool) {}));
}

void PasteDelivery::metChecked(uint64_t wait) {
  if (wait != readWait_)
    return;
  checking_ = false;
  if (readOver_)
    releaseClipboard();
}

PasteDelivery::~PasteDelivery() {
  life_.end();
  std::lock_guard lock(relay_->mutex);
  relay_->main = nullptr;
}

void PasteDelivery::readServed(uint64_t wait) {
  if (wait != readWait_ || !clipboardBusy_)
    return;
  readOver_ = true;
  readTimer_.cancel();
  if (!checking_)
    releaseClipboard();
}

void PasteDelivery::copyBack(const std::string& text) {
  if (clipboardBusy_) // a later take's paste reads it now
    return held_.push_back([this, text] { copyBack(text); });
  Log::line("AutoPaste", "The take that may not have been pasted is on the clipboard again");
  copyToPasteboard(text);
  if (Pasteboard* primary = autoPaste_.primaryPasteboard())
    primary->setPrimary(text);
}

// Asked from the notice: it goes once the paste that holds the clipboard now has been read, as
// a take's text would, and is checked as a take's keys are.
void PasteDelivery::pasteBack(const std::string& text) {
  if (clipboardBusy_)
    return held_.push_back([this, text] { pasteBack(text); });
  if (!pasteboard_.isAvailable())
    return;
  Log::line("AutoPaste", "Pasting the take that may not have been pasted, as asked");
  offerAndPaste(text, readField().mark, [](DeliveryOutcome outcome) {
    if (outcome != DeliveryOutcome::pasted)
      Log::line("AutoPaste", "The take asked for again was not pasted; it is on the clipboard");
  });
}

void PasteDelivery::releaseClipboard() {
  clipboardBusy_ = false;
  while (!clipboardBusy_ && !held_.empty()) {
    auto next = std::move(held_.front());
    held_.pop_front();
    next();
  }
}

} // namespace orv
