#include "app/dictation/panel/PasteDelivery.h"

#include "app/dictation/panel/FocusedField.h"
#include "app/dictation/panel/LeadingSpace.h"
#include "base/Graphemes.h"
#include "base/Log.h"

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
  std::weak_ptr<bool> alive = alive_;
  pasteboard_.whenOffered([this, alive, pasted, done = std::move(done)]() mutable {
    if (alive.expired())
      return;
    autoPaste_.paste([done = std::move(done)](
                         bool ok) { done(ok ? DeliveryOutcome::pasted : DeliveryOutcome::copied); },
                     pasted);
  });
}

} // namespace orv
