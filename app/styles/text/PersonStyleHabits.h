#pragma once

#include "app/styles/PersonStyle.h"
#include "base/IcuRegex.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// How one person writes short messages, learnt on the spot from their sample texts and never
// stored: greetings, emoji, pauses, "&", sign-off and signed name, repeated lines, layout and
// spelling. Also the small text operations and word lists that the person style writer shares
// with the learner. A character is a user-perceived character; texts are compared in normal
// form C.
struct PersonStyleHabits {
  // A made-up spoken version of something the person typed, to show the model how talk becomes
  // this person's writing.
  struct ExamplePair {
    std::string said;  // a spoken opener, then the spoken form of `typed`
    std::string typed; // a body, or a paragraph of one, as the person wrote it
    bool operator==(const ExamplePair&) const = default;
  };
  struct PhraseRewrite {
    IcuRegex pattern; // case-insensitive
    std::string replacement;
  };

  bool greets = false;
  std::optional<std::string> greetingWord;
  bool greetsWithGood = false;
  bool greetsWithTimeOfDay = false;
  bool capitalisesTimeOfDay = false;
  std::string greetingPunctuation = "!";
  std::optional<std::string> greetingShape;
  std::vector<std::string> emojis;
  std::map<std::string, std::string> emojiVariants;
  std::set<std::string> lineEndEmojis;
  std::optional<std::string> pause;
  bool usesAmpersand = false;
  std::optional<std::string> signOff;
  std::optional<std::string> signedName;
  std::optional<std::string> openingLine;
  std::vector<std::string> stockLines;
  bool linePerThought = false;
  bool blankLineBetween = false;
  bool ukSpelling = false;
  double bodyEmojisPerLine = 0;
  bool stopBeforeEmoji = false;

  bool operator==(const PersonStyleHabits&) const = default;

  // --- Learning ---
  static PersonStyleHabits learn(const std::vector<std::string>& texts, const std::string& name);
  // The learner over a style's sample texts, in order, and its name.
  static PersonStyleHabits init(const PersonStyle& style);

  // Plain-language labels of what was learnt, for the Styles settings.
  std::vector<std::string> chips() const;

  // --- Shared text operations ---
  // Split at "\n", each piece trimmed of white space (not "\r"), empty pieces dropped.
  static std::vector<std::string> lines(std::string_view text);
  static bool isEmoji(std::string_view character);
  // Without skin-tone modifiers and the emoji variation selector.
  static std::string emojiBase(std::string_view text);
  static std::string emojiCharacters(std::string_view text);
  static std::string removingEmoji(std::string_view text);
  // The most frequent text; among equals the smallest; nothing for an empty list.
  static std::optional<std::string> mostCommon(const std::vector<std::string>& texts);
  // The part of a sample between its greeting and its sign-off. `nameWords` are lowered.
  static std::string body(std::string_view text, const PersonStyleHabits& habits,
                          const std::set<std::string>& nameWords);

  // --- Example pairs ---
  // The openers put in front of the spoken side, taken in turn: "hey mate, ", "so ", ...
  static const std::vector<std::string>& spokenPrefixes();
  // Written stock phrases and their plain spoken wording, applied in order.
  static const std::vector<PhraseRewrite>& formalPhraseRewrites();
  // How a typed text would sound said: no emoji, stock phrases spoken plainly, lines run
  // together with commas.
  static std::string spokenForm(std::string_view text);
  // Said/Typed pairs of every paragraph of each text's body (when it has several), then of the
  // whole body. `nameWords` are lowered.
  static std::vector<ExamplePair> examplePairs(const std::vector<std::string>& texts,
                                               const PersonStyleHabits& habits,
                                               const std::set<std::string>& nameWords);

  // --- The learner's steps ---
  static std::string closingPunctuation(std::string_view line);
  static std::string shapeOfGreeting(std::string_view line, std::string_view punctuation);
  static std::optional<std::string> timeOfDayWord(std::string_view line);
  // The longest sign-off phrase that opens the lowered last line before the name.
  static std::optional<std::string> signOffBeforeName(std::string_view loweredLastLine,
                                                      std::string_view firstName,
                                                      std::string_view fullName);
  static bool prefersUKSpelling(std::string_view text);
  // Texts by count, highest first, equal counts by text (smallest first).
  static std::vector<std::string> countOrder(const std::map<std::string, int>& counts);

  // --- Word lists and patterns ---
  static const IcuRegex& greetingPattern();
  static const IcuRegex& timeOfDayPattern();
  static const IcuRegex& pausePattern();
  static const std::set<std::string>& signOffWords();
  // The same set under the name the first-use screens know it by.
  static const std::set<std::string>& signOffPhrases() { return signOffWords(); }
  static const std::vector<std::string>& timeOfDayWords();
  static const std::vector<std::string>& ukSpellings();
  static const std::vector<std::string>& usSpellings();
  static const IcuRegex& hopeOrTrustPattern();
  static const IcuRegex& plannedEventPattern();
};

} // namespace orv
