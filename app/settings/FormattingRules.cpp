/*
 * Turns formatting rules into the bytes of their JSON file and back, and cleans the names, prompts
 * and hosts that go into them. The record types wrap the plain rule types, which so carry no JSON
 * code. encodedFile puts the list in order before wrapping it, but decodedFile returns the rules
 * as they were read, so its caller has to run normalized. Neither of them cleans text: that has to
 * happen before a rule is stored.
 */
#include "app/settings/FormattingRules.h"

#include "app/dictation/destination/WebHosts.h"
#include "base/AtomicFile.h"
#include "base/CanonicalUUID.h"
#include "base/Graphemes.h"
#include "base/IcuRegex.h"
#include "base/Paths.h"
#include "base/StrictJson.h"
#include "base/UnicodeText.h"

#include <algorithm>
#include <cerrno>

namespace orv {
namespace {

using Rule = FormattingRules::Rule;
using Scope = FormattingRules::Scope;

struct ScopeRecord {
  static constexpr std::string_view jsonTypeName = "Scope";
  Scope scope;
  static ScopeRecord decode(const JsonReader& r) {
    return {{r.required<Scope::Kind>("kind"), r.required<std::string>("value")}};
  }
  void encode(JsonWriter& w) const {
    w.put("kind", scope.kind);
    w.put("value", scope.value);
  }
};

struct RuleRecord {
  static constexpr std::string_view jsonTypeName = "Rule";
  Rule rule;
  static RuleRecord decode(const JsonReader& r) {
    RuleRecord out;
    // An id that is no UUID fails the whole file, not just this rule. The dereference below relies
    // on dataCorrupted not returning.
    auto id = canonicalUUID(r.required<std::string>("id"));
    if (!id)
      r.dataCorrupted("Attempted to decode UUID from invalid UUID string.");
    out.rule.id = *id;
    out.rule.isEnabled = r.required<bool>("isEnabled");
    out.rule.layer = r.required<Rule::Layer>("layer");
    out.rule.name = r.required<std::string>("name");
    out.rule.prompt = r.required<std::string>("prompt");
    for (auto& s : r.required<std::vector<ScopeRecord>>("scopes"))
      out.rule.scopes.push_back(std::move(s.scope));
    out.rule.style = r.required<FormattingRules::Style>("style");
    return out;
  }
  void encode(JsonWriter& w) const {
    std::vector<ScopeRecord> scopes;
    for (const auto& s : rule.scopes)
      scopes.push_back({s});
    // An id that is no UUID is written as it stands, but decode would then refuse the file, so ids
    // must be valid before they get here.
    w.put("id", canonicalUUID(rule.id).value_or(rule.id));
    w.put("isEnabled", rule.isEnabled);
    w.put("layer", rule.layer);
    w.put("name", rule.name);
    w.put("prompt", rule.prompt);
    w.put("scopes", scopes);
    w.put("style", rule.style);
  }
};

struct RulesFileRecord {
  static constexpr std::string_view jsonTypeName = "File";
  int64_t version = 1;
  std::vector<RuleRecord> rules;
  static RulesFileRecord decode(const JsonReader& r) {
    return {r.required<int64_t>("version"), r.required<std::vector<RuleRecord>>("rules")};
  }
  void encode(JsonWriter& w) const {
    w.put("version", version);
    w.put("rules", rules);
  }
};

// The order in which Layer declares its cases is the sort order, so moving a case there reorders
// the rules.
int layerRank(Rule::Layer layer) {
  return int(layer); // allApps 0, email 1, custom 2
}

// Brings a built-in host to the same form as a typed one, so that the two compare equal; text that
// is not a host is kept unchanged.
std::string hostOrText(const char* host) {
  return FormattingRules::normalizedHost(host).value_or(host);
}

const IcuRegex& whitespaceRun() {
  static const IcuRegex regex = IcuRegex::compile("\\s+");
  return regex;
}

} // namespace

std::string Scope::id() const {
  return std::string(rawValue(kind)) + ":" + value;
}

std::vector<Rule> FormattingRules::builtInRules() {
  Rule all{allAppsRuleID, Rule::Layer::allApps, "All apps", "", Style::standard, true, {}};
  Rule email{emailRuleID,
             Rule::Layer::email,
             "Email",
             emailPrompt,
             Style::standard,
             true,
             {{Scope::Kind::site, hostOrText(WebHosts::gmail)},
              {Scope::Kind::site, hostOrText(WebHosts::outlookLive)},
              {Scope::Kind::site, hostOrText(WebHosts::outlookOffice)},
              {Scope::Kind::app, "com.apple.mail"}}};
  return {all, email};
}

std::vector<Rule> FormattingRules::normalized(std::vector<Rule> rules) {
  auto builtIns = builtInRules();
  // Goes backwards because each insertion lands in front: with both layers missing, e-mail is put
  // in first and all-apps then goes before it. Only a missing layer is filled in; a second rule in
  // the same layer stays.
  for (auto it = builtIns.rbegin(); it != builtIns.rend(); ++it) {
    const auto layer = it->layer;
    if (std::none_of(rules.begin(), rules.end(), [&](const Rule& r) { return r.layer == layer; }))
      rules.insert(rules.begin(), *it);
  }
  // Stability keeps the user's order within a layer: custom B, e-mail, custom A becomes all-apps,
  // e-mail, B, A.
  std::stable_sort(rules.begin(), rules.end(), [](const Rule& a, const Rule& b) {
    return layerRank(a.layer) < layerRank(b.layer);
  });
  return rules;
}

// The cut comes last, so white space that collapses or is trimmed away does not count towards the
// limit.
std::string FormattingRules::cleanedName(std::string_view text) {
  auto single = whitespaceRun().replaceAll(text, " ");
  auto trimmed = UnicodeText::trimmedWhitespaceAndNewlines(single);
  return std::string(Graphemes::prefix(trimmed, nameLimit));
}

std::string FormattingRules::removingControlCharacters(std::string_view text) {
  static const IcuRegex controls = IcuRegex::compile("[\\p{Cc}\\p{Cf}]");
  return controls.replaceAll(text, "");
}

// The phrases go before the hyphen runs because two of them begin with one: were "---" replaced
// first, "--- END" would no longer match and "END" would stay. So "Be brief --- END now" ends as
// "Be brief now".
std::string FormattingRules::cleanedPrompt(std::string_view text) {
  static const std::vector<IcuRegex> phrases = [] {
    std::vector<IcuRegex> out;
    for (const char* phrase :
         {"--- BEGIN", "--- END", "USER STYLE", "POCKET SPEC", "USER TEMPLATE", "SYSTEM RULES"})
      out.push_back(IcuRegex::compile(IcuRegex::escape(phrase), IcuRegex::caseInsensitive));
    return out;
  }();
  static const IcuRegex hyphens = IcuRegex::compile("-{3,}");
  std::string out(text);
  for (const auto& phrase : phrases)
    out = phrase.replaceAll(out, " ");
  // Done before the hyphen pass: two hyphens, a zero-width space and a third hyphen join into a
  // run of three here, which the next step then replaces.
  out = removingControlCharacters(out);
  out = hyphens.replaceAll(out, " ");
  out = whitespaceRun().replaceAll(out, " ");
  out = UnicodeText::trimmedWhitespaceAndNewlines(out);
  return std::string(Graphemes::prefix(out, promptLimit));
}

std::optional<std::string> FormattingRules::normalizedHost(std::string_view text) {
  std::string host = UnicodeText::lowercased(UnicodeText::trimmedWhitespaceAndNewlines(text));
  if (auto at = host.find("://"); at != std::string::npos)
    host = host.substr(at + 3);
  if (auto at = host.find('/'); at != std::string::npos)
    host = host.substr(0, at);
  if (auto at = host.rfind('@'); at != std::string::npos)
    host = host.substr(at + 1);
  if (auto at = host.find(':'); at != std::string::npos)
    host = host.substr(0, at);
  if (host.starts_with("www."))
    host = host.substr(4);
  if (host.find('.') == std::string::npos || host.starts_with('.') || host.ends_with('.') ||
      whitespaceRun().matchesIn(host))
    return std::nullopt;
  return host;
}

std::string FormattingRules::encodedFile(const std::vector<Rule>& rules) {
  RulesFileRecord file;
  for (const auto& r : normalized(rules))
    file.rules.push_back({r});
  return toJson(file).dump(2) + "\n";
}

std::optional<std::vector<Rule>> FormattingRules::decodedFile(std::string_view bytes) {
  auto decoded = decodeJson<RulesFileRecord>(bytes);
  if (!decoded)
    return std::nullopt;
  std::vector<Rule> out;
  for (auto& r : decoded->rules)
    out.push_back(std::move(r.rule));
  return out;
}

bool FormattingRules::write(const std::vector<Rule>& rules, const std::filesystem::path& fileURL,
                            std::error_code& error) {
  error.clear();
  std::filesystem::create_directories(fileURL.parent_path(), error);
  // An error from creating the folder does not matter as long as the folder is there.
  if (error && !std::filesystem::is_directory(fileURL.parent_path()))
    return false;
  if (!ensureOwnerOnlyFolder(fileURL.parent_path())) {
    error = std::error_code(errno ? errno : EACCES, std::generic_category());
    return false;
  }
  if (writeFileAtomically(fileURL, encodedFile(rules), &error))
    return true;
  // Each return of false leaves an error set, so the caller has a message to show.
  if (!error)
    error = std::make_error_code(std::errc::io_error);
  return false;
}

std::filesystem::path FormattingRules::defaultFileURL() {
  return Paths::storeFolder() / "formatting-rules.json";
}

} // namespace orv
