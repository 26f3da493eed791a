#pragma once

#include <string>

namespace orv {

class FloatingPanelViewModel;

// Which card the notch shows for a take, worked out from the take's model whenever it is
// needed: the style question, a draft (with its text), the writing state, or nothing.
struct NotchTakePhase {
  enum class Kind { draft, none, writing, style };
  Kind kind = Kind::none;
  std::string draftText; // draft only

  NotchTakePhase() = default;
  // An open question (even an empty one) wins, then a draft of at least one character, then
  // the drafting flag.
  explicit NotchTakePhase(const FloatingPanelViewModel& model);
  static NotchTakePhase draft(std::string text) {
    return NotchTakePhase(Kind::draft, std::move(text));
  }
  static NotchTakePhase of(Kind kind) { return NotchTakePhase(kind, {}); }

  bool isCard() const { return kind == Kind::draft || kind == Kind::style; }
  bool operator==(const NotchTakePhase&) const = default;

private:
  NotchTakePhase(Kind k, std::string text) : kind(k), draftText(std::move(text)) {}
};

} // namespace orv
