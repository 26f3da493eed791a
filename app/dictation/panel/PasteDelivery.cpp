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

std::optional<std::string> PasteDelivery::characterBeforeCaret() {
  if (!accessibility_.isTrusted())
    return std::nullopt;
  std::optional<std::string> before;
  accessibility_.withRequestTimeout(fieldReadBound, [&] {
    AccessibilityElementRef field = focusedAccessibilityElement(accessibility_);
    if (!field)
      return;
    const auto selection = accessibility_.selection(*field);
    if (!selection || selection->start < 0)
      return;
    if (selection->start == 0) {
      before = std::string();
      return;
    }
    before = accessibility_.textRange(*field, selection->start - 1, selection->start);
  });
  return before;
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
  std::optional<std::string> before = characterBeforeCaret();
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
  pasteboard_.setString(pasted);
  clipboardBusy_ = true;
  pasteboard_.whenOffered(life_.bind([pasted, done = std::move(done)](PasteDelivery& d) mutable {
    d.pressPaste(pasted, std::move(done));
  }));
}

void PasteDelivery::pressPaste(const std::string& pasted,
                               std::function<void(DeliveryOutcome)> done) {
  const uint64_t wait = ++readWait_;
  const auto outcome = [](bool ok) {
    return ok ? DeliveryOutcome::pasted : DeliveryOutcome::copied;
  };
  autoPaste_.paste(life_.bindOrElse(
                       [wait, done, outcome](PasteDelivery& d, bool ok) {
                         done(outcome(ok));
                         if (ok)
                           d.awaitRead(wait);
                         else // no keys pressed: nothing will read it
                           d.readServed(wait);
                       },
                       [done, outcome](bool ok) { done(outcome(ok)); }),
                   pasted);
}

void PasteDelivery::awaitRead(uint64_t wait) {
  // Asked once the keys have gone, so that a desktop's own read of a new clipboard (before the
  // keys) does not count; a read that came before this answer costs the bound only. A
  // pasteboard that cannot tell answers within the call (0: asking, 1: asked, 2: answered).
  Executor& main = autoPaste_.main();
  auto phase = std::make_shared<std::atomic<int>>(0);
  pasteboard_.whenRead(
      [phase, served = life_.bindOn(main, [wait](PasteDelivery& d) { d.readServed(wait); })] {
        int asking = 0;
        if (!phase->compare_exchange_strong(asking, 2))
          served();
      });
  int asking = 0;
  if (!phase->compare_exchange_strong(asking, 1))
    return readServed(wait);
  readTimer_ = life_.postAfter(main, readBound, [wait](PasteDelivery& d) {
    if (d.clipboardBusy_ && d.readWait_ == wait)
      Log::line("AutoPaste", "No application read the clipboard in time; the next text may go");
    d.readServed(wait);
  });
}

void PasteDelivery::readServed(uint64_t wait) {
  if (wait != readWait_ || !clipboardBusy_)
    return;
  clipboardBusy_ = false;
  readTimer_.cancel();
  while (!clipboardBusy_ && !held_.empty()) {
    auto next = std::move(held_.front());
    held_.pop_front();
    next();
  }
}

} // namespace orv
