#pragma once

#include "app/dictation/panel/AutoPasteService.h"
#include "app/dictation/panel/FloatingPanelController.h"
#include "base/OwnerToken.h"
#include "platform/paste/Pasteboard.h"
#include "platform/workspace/Workspace.h"

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace orv {

// The take's delivery on the desktop: the text goes onto the pasteboard as plain text and is
// pasted into the focused field by the auto-paste service. A take that would run into the word
// before the caret gets one space in front (see LeadingSpace); where the field cannot be read
// (a terminal, a desktop without an accessibility bus), the end of the last take pasted into
// the same application stands for it, or where the desktop names no front application (KWin
// without accessibility) the last take pasted while none was named; but only for takes in a
// row (`rowBound` after it, with a clock): after a longer pause the user has most likely gone
// on (a new line, another field), and nothing is known, so no space is put.
// Where no clipboard can be set the text is in the take's note only, and nothing is pasted.
// The field reads the clipboard some time after it has handled the paste keys: a take's text
// goes onto the clipboard only once the last paste's read has been served (or `readBound` has
// passed), so a take pressed right after another does not paste its text in the other's place.
class PasteDelivery final : public FloatingPanelController::Delivery {
public:
  static constexpr Duration rowBound = std::chrono::seconds(30);
  // A field that reads the clipboard does so within a few frames, a loaded desktop within some
  // hundred milliseconds; a paste may also go to a window that never reads, and the next take
  // waits this long at most.
  static constexpr Duration readBound = std::chrono::seconds(1);
  // Paste keys may go with the held keys of a shortcut press that the application hears of
  // only afterwards (tens of milliseconds on a busy machine; see ShortcutPressLog): this long
  // after them, the press has been heard, and the field is looked at. Where it did not change,
  // the keys are pressed again, this many times at most.
  static constexpr Duration metCheck = std::chrono::milliseconds(250);
  static constexpr int pressesAgain = 2;

  PasteDelivery(Pasteboard& pasteboard, AutoPasteService& autoPaste, Accessibility& accessibility,
                const Clock* clock = nullptr)
      : pasteboard_(pasteboard), autoPaste_(autoPaste), accessibility_(accessibility),
        clock_(clock), relay_(std::make_shared<Relay>(autoPaste.main())) {}
  ~PasteDelivery() override;
  PasteDelivery(const PasteDelivery&) = delete;
  PasteDelivery& operator=(const PasteDelivery&) = delete;

  void deliver(const std::string& text, std::function<void(DeliveryOutcome)> done) override;
  void copyToPasteboard(const std::string& text) override {
    pasteboard_.setString(text);
    onClipboard_ = text;
  }
  std::optional<std::string> manualPasteKeys() override {
    return autoPaste_.manualPasteKeys(onClipboard_);
  }
  void captureFocusedElement(std::function<void(AccessibilityElementRef)> done) override {
    autoPaste_.captureFocusedElement(std::move(done));
  }
  Accessibility& accessibility() override { return accessibility_; }
  // Hears the text whose paste keys met a press of the shortcut where the field cannot be
  // read, so that nobody can tell whether it went in, with what copies it back onto the
  // clipboard and what pastes it into the focused field (each after the paste that holds the
  // clipboard now, if any).
  using MayNotHavePasted = std::function<void(const std::string& text, std::function<void()> copy,
                                              std::function<void()> paste)>;
  void whenMayNotHavePasted(MayNotHavePasted tell) { mayNotHavePasted_ = std::move(tell); }

private:
  // Where the focused field's caret is and how long its text is: a paste changes it.
  struct FieldMark {
    int64_t caret = 0;
    int64_t length = 0;
    bool operator==(const FieldMark&) const = default;
  };

  void deliverNow(const std::string& text, std::function<void(DeliveryOutcome)> done);
  // `pasted` onto the clipboard, and its keys once the desktop offers it.
  void offerAndPaste(const std::string& pasted, std::optional<FieldMark> mark,
                     std::function<void(DeliveryOutcome)> done);
  void pressPaste(const std::string& pasted, std::optional<FieldMark> mark,
                  std::function<void(DeliveryOutcome)> done);
  // The keys of wait `wait` went, into a field marked `mark` before them: were they met?
  void watchMet(uint64_t wait, std::optional<FieldMark> mark);
  void checkMet(uint64_t wait, std::optional<FieldMark> mark);
  void metChecked(uint64_t wait);
  // Asks the pasteboard for the next read; false where it cannot tell.
  bool askForRead(uint64_t wait);
  // The keys of wait `wait` have been pressed: the read they cause is waited for this long.
  void boundRead(uint64_t wait);
  // The clipboard's text of wait `wait` has been read, or will not be: the next take may go
  // once the check of its keys is over too.
  void readServed(uint64_t wait);
  void releaseClipboard();
  // The words of a paste that may not have gone, back on the clipboard, or pasted again.
  void copyBack(const std::string& text);
  void pasteBack(const std::string& text);

  struct Field {
    // Its last character before the caret ("" at its start); none when it cannot be read.
    std::optional<std::string> before;
    std::optional<FieldMark> mark;
  };
  Field readField();

  struct LastPaste {
    std::optional<Workspace::Application> application; // none: the desktop named none
    std::string lastCharacter;
    TimePoint at{};
  };

  Pasteboard& pasteboard_;
  AutoPasteService& autoPaste_;
  Accessibility& accessibility_;
  const Clock* clock_;
  std::optional<LastPaste> last_;
  std::string onClipboard_; // the last text this delivery put on the clipboard
  std::string pasting_;     // the text of the last paste keys
  MayNotHavePasted mayNotHavePasted_;
  // The way from a read notice, on any thread and perhaps after this delivery (and the main
  // executor) are gone, to the main thread: cut when the delivery ends.
  struct Relay {
    explicit Relay(Executor& main) : main(&main) {}
    std::mutex mutex;
    Executor* main;
  };

  std::shared_ptr<Relay> relay_;
  bool clipboardBusy_ = false; // a paste's text is on it, not yet read
  uint64_t readWait_ = 0;
  bool readOver_ = false; // wait `readWait_` has been read or is no longer waited for
  bool checking_ = false; // its keys' check is not over
  int pressedAgain_ = 0;
  Cancellable readTimer_;
  Cancellable metTimer_;
  std::deque<std::function<void()>> held_; // deliveries waiting for the clipboard
  OwnerToken<PasteDelivery> life_{this};   // last: the waits' callbacks end first
};

} // namespace orv
