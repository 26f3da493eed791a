#pragma once

#include "base/RegexMatch.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class RegexPattern;
U_NAMESPACE_END

namespace orv {

// A compiled ICU regular expression over UTF-8 text; ranges are byte offsets.
// The compiled pattern is immutable and shared by copies, so one value may be used from many
// threads at once; every search makes its own matcher.
//
// A pattern built from outside text should get a step limit: a search that needs more matcher
// steps than that (counted by ICU's engine, so the same on every machine), or that runs out of
// backtracking stack, gives up and is reported through `failed`. A search that gives up finds
// nothing and a replacement that gives up leaves the text unchanged.
class IcuRegex {
public:
  // The step limit of a pattern built from a take's own words (custom words, correction
  // targets, code terms), in ICU's time-limit units: far above what a real term needs over a
  // long take, while a pathological search gives up instead of stalling the take.
  static constexpr std::int32_t takeTermStepLimit = 2000;

  enum Flags : std::uint32_t {
    none = 0,
    caseInsensitive = 1u << 0,
    multiline = 1u << 1, // ^ and $ match at line ends
    dotAll = 1u << 2,
  };

  // For the program's own fixed patterns: a pattern that does not compile is a programming
  // error and stops the program with a message.
  static IcuRegex compile(std::string_view pattern, std::uint32_t flags = none);
  // For patterns made at run time: nothing when the pattern does not compile.
  static std::optional<IcuRegex> tryCompile(std::string_view pattern, std::uint32_t flags = none,
                                            std::string* error = nullptr);

  // A copy with a limit in ICU matcher steps per search (0: no limit).
  IcuRegex withStepLimit(std::int32_t steps) const;
  std::int32_t stepLimit() const { return stepLimit_; }
  std::size_t groupCount() const;

  // What a caller can tell of the match at one start without running the expression there:
  // none, the match, or `unknown` (the expression is tried there).
  struct StartDecision {
    enum Kind { none, match, unknown } kind = unknown;
    RegexMatch found; // for `match`: the match as the expression would report it
  };
  using StartDecider = std::function<StartDecision(std::size_t start)>;

  std::vector<RegexMatch> findAll(std::string_view text, bool* failed = nullptr) const;
  // The matches of findAll that start at one of `starts` (byte offsets at character starts, in
  // ascending order), tried only there: the same list as findAll's, without scanning the rest
  // of the text, when the caller knows that no match starts anywhere else. A `decide` that
  // settles a start (from the literal text around it) spares the expression there; the text is
  // handed to the expression only when some start stays unknown.
  std::vector<RegexMatch> findAllStartingAt(std::string_view text,
                                            const std::vector<std::size_t>& starts,
                                            const StartDecider& decide = {},
                                            bool* failed = nullptr) const;
  std::optional<RegexMatch> firstMatch(std::string_view text, bool* failed = nullptr) const;
  bool matchesIn(std::string_view text, bool* failed = nullptr) const;
  // True when the whole text matches.
  bool matchesWhole(std::string_view text, bool* failed = nullptr) const;

  // Replaces every match by the template ("$1" for a group, "\" quotes the next character).
  std::string replaceAll(std::string_view text, std::string_view replacementTemplate,
                         bool* failed = nullptr) const;
  std::string replaceFirst(std::string_view text, std::string_view replacementTemplate,
                           bool* failed = nullptr) const;
  using Replacer = std::function<std::string(const RegexMatch&, std::string_view text)>;
  std::string replaceAll(std::string_view text, const Replacer& replacer,
                         bool* failed = nullptr) const;

  // The pieces of the text between matches (leading and trailing empty pieces kept).
  std::vector<std::string_view> split(std::string_view text, bool* failed = nullptr) const;

  // A pattern that matches `literal` exactly.
  static std::string escape(std::string_view literal);
  // A template that inserts `literal` exactly.
  static std::string escapeTemplate(std::string_view literal);
  // The template with its group references filled from `match` in `text`.
  static std::string expandTemplate(std::string_view replacementTemplate, const RegexMatch& match,
                                    std::string_view text);

private:
  IcuRegex(std::shared_ptr<const icu::RegexPattern> pattern, std::int32_t stepLimit)
      : pattern_(std::move(pattern)), stepLimit_(stepLimit) {}
  std::vector<RegexMatch> search(std::string_view text, std::size_t maxMatches, bool* failed) const;

  std::shared_ptr<const icu::RegexPattern> pattern_;
  std::int32_t stepLimit_ = 0;
};

} // namespace orv
