#pragma once

#include "base/RawEnum.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace orv {

// How dictated text is shaped per place: one rule for all applications, a built-in rule for
// e-mail and the user's own rules, each tied to applications or web sites. The rules are kept
// and edited only; no take applies them yet.
struct FormattingRules {
  enum class Style { standard, casual, lowercase, raw };

  struct Scope {
    enum class Kind { app, site };
    Kind kind = Kind::app;
    std::string value; // a bundle identifier, or a bare lower-case host
    bool operator==(const Scope&) const = default;
    // "app:com.apple.mail"
    std::string id() const;
  };

  struct Rule {
    enum class Layer { allApps, email, custom };
    std::string id; // canonical upper-case UUID
    Layer layer = Layer::custom;
    std::string name;
    std::string prompt;
    Style style = Style::standard;
    bool isEnabled = true;
    std::vector<Scope> scopes;
    bool operator==(const Rule&) const = default;
  };

  static constexpr const char* allAppsRuleID = "A11A9955-0000-4000-8000-000000000001";
  static constexpr const char* emailRuleID = "E4A11000-0000-4000-8000-000000000002";
  static constexpr const char* emailPrompt = "Format as an email: greeting on its own line, then "
                                             "short paragraphs. Add a sign off only if I said one.";
  static constexpr size_t nameLimit = 60;
  static constexpr size_t promptLimit = 500;

  // The all-apps rule, then the e-mail rule, built afresh.
  static std::vector<Rule> builtInRules();
  // All-apps rules first, then e-mail, then custom (stable); a missing built-in layer is put in
  // front with its built-in rule.
  static std::vector<Rule> normalized(std::vector<Rule> rules);
  // White-space runs made one space, trimmed, at most 60 characters.
  static std::string cleanedName(std::string_view text);
  // Framing phrases and control characters removed, hyphen runs and white space made one space,
  // trimmed, at most 500 characters.
  static std::string cleanedPrompt(std::string_view text);
  // The bare lower-case host of a typed address; none when it is not one.
  static std::optional<std::string> normalizedHost(std::string_view text);
  // The text without code points of general category Cc or Cf.
  static std::string removingControlCharacters(std::string_view text);

  // The rules file's bytes: version 1, pretty-printed with sorted keys.
  static std::string encodedFile(const std::vector<Rule>& rules);
  // The rules of a file's bytes; none when any key is missing or any value is out of the tables.
  static std::optional<std::vector<Rule>> decodedFile(std::string_view bytes);
  // Writes the file atomically into an owner-only folder.
  static bool write(const std::vector<Rule>& rules, const std::filesystem::path& fileURL,
                    std::error_code& error);
  // "formatting-rules.json" in the store folder.
  static std::filesystem::path defaultFileURL();
};

template <> struct EnumCases<FormattingRules::Style> {
  static constexpr std::string_view typeName = "Style";
  static constexpr std::array cases{
      std::pair{FormattingRules::Style::standard, std::string_view("standard")},
      std::pair{FormattingRules::Style::casual, std::string_view("casual")},
      std::pair{FormattingRules::Style::lowercase, std::string_view("lowercase")},
      std::pair{FormattingRules::Style::raw, std::string_view("raw")}};
};

template <> struct EnumCases<FormattingRules::Rule::Layer> {
  static constexpr std::string_view typeName = "Layer";
  static constexpr std::array cases{
      std::pair{FormattingRules::Rule::Layer::allApps, std::string_view("allApps")},
      std::pair{FormattingRules::Rule::Layer::email, std::string_view("email")},
      std::pair{FormattingRules::Rule::Layer::custom, std::string_view("custom")}};
};

template <> struct EnumCases<FormattingRules::Scope::Kind> {
  static constexpr std::string_view typeName = "Kind";
  static constexpr std::array cases{
      std::pair{FormattingRules::Scope::Kind::app, std::string_view("app")},
      std::pair{FormattingRules::Scope::Kind::site, std::string_view("site")}};
};

} // namespace orv
