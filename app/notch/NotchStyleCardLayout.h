#pragma once

#include "app/backend/NoteSourceContext.h"
#include "app/backend/PocketType.h"

#include <optional>
#include <string>

namespace orv {

// The style card's rules that do not depend on drawing: 88-point chips 8 apart, the clamped
// highlight, whether the key hints fit beside the chips, and the card's texts.
struct NotchStyleCardLayout {
  static constexpr double cardWidth = 380;
  static constexpr double cardHeight = 108;
  static constexpr double chipWidth = 88;
  static constexpr double chipHeight = 24;
  static constexpr double chipPitch = 96;
  static constexpr double keyHintsWidth = 65;

  // highlightedIndex clamped to 0 ... max(n - 1, 0).
  static int highlightedSlot(int highlightedIndex, int choiceCount);
  // max(0, 96 n - 8).
  static double chipRowWidth(int choiceCount);
  // 16 + row + 8 + 65 + 12 <= 380: up to two choices.
  static bool hintsFit(int choiceCount);

  // The question as shown: "Which style?" only when there is none (an empty one stays empty).
  static std::string questionText(const std::optional<std::string>& question);
  // The source's host when it has one, else its application name.
  static std::string sourceName(const NoteSourceContext& source);
  // "Rewrite in <name in lower case> style".
  static std::string chipTooltip(const std::string& displayName);
  // The name, with ", suggested" for the suggested style.
  static std::string chipAccessibilityLabel(const std::string& displayName, PocketType style,
                                            const std::optional<PocketType>& suggested);
};

} // namespace orv
