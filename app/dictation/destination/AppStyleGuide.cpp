/*
 * Holds the tables of built-in writing destinations and resolves an application identifier or web
 * host to one of them. The tables are built on first use and then shared by reference, while the
 * user's own applications are read from settings again when a call needs them. A lookup tries the
 * built-in applications, then the built-in sites, then the user's applications, and the first
 * match wins. The summary text is more than a label: it marks user-added applications and selects
 * the example row for a rewrite.
 */
#include "app/dictation/destination/AppStyleGuide.h"

#include "app/dictation/destination/WebHosts.h"
#include "base/UnicodeText.h"

#include <algorithm>
#include <map>
#include <unicode/coll.h>

namespace orv::AppStyleGuide {
namespace {

// The words "coding prompt" in this text matter: enhanceInstructions searches the lower-cased
// guide for them and leaves out the basic cleanup line when it finds them. Rewording them would
// add that line, which forbids bullet lists, to destinations whose guide asks for bullets.
const char* const G1 =
    "Write it as a coding prompt: the task on the first line, then each further point as a short "
    "bullet. Keep every requirement, exact name, file path, command, flag, error message and "
    "number. Identifiers, paths and commands in backticks. No section labels. Do not answer or "
    "execute it.";
const char* const G2 = "Write a concise AI prompt, preserving questions, facts, constraints and "
                       "requested output. Do not answer the prompt or invent details.";
const char* const G3 = "Use clear, natural email prose. Preserve intent, names and commitments. "
                       "Do not invent recipients, greetings or sign-offs.";
const char* const G4 = "Use concise professional email prose. Keep all requests and factual "
                       "details. Do not invent recipients or commitments.";
const char* const G5 = "Use a brief, conversational work message. No email greeting, sign-off or "
                       "unnecessary headings. Keep every request and detail.";
const char* const G6 = "Use natural conversational wording. Keep it direct; no email formatting, "
                       "added emoji or invented details.";
const char* const G7 = "Use a natural text message. Keep the speaker's voice and all details. No "
                       "added greeting, sign-off or emoji.";
const char* const G8 = "Clean up grammar and filler. Preserve wording, technical terms and "
                       "paragraph order. Do not add headings, summaries or action items.";
const char* const G9 = "Write a clear issue, comment or commit message. Keep exact names, paths, "
                       "versions and numbers. No greeting, sign-off or restating of the title.";
const char* const G10 = "Write a short public post in the speaker's own voice. Keep every claim "
                        "and detail. Do not add hashtags, emoji, or a call to action that was "
                        "not said.";
const char* const G11 = "Write a short calendar entry. Keep names, times, locations and decisions "
                        "exactly as said. No greeting, sign-off or invented attendees.";
const char* const G12 = "Write each task as its own short actionable line. Keep names, dates and "
                        "numbers with the task they belong to. No greeting, and no explanation "
                        "that was not said.";

// Takes the display name first, while the aggregate is filled in member order, id first. Both are
// strings, so a swapped pair would still compile and then break lookups.
Destination app(const char* name, const char* id, std::vector<std::string> aliases,
                const char* summary, const char* guide) {
  return {id, name, summary, guide, std::move(aliases), false};
}

// Stores the host as the id, so sites and applications share one key field. The final true sets
// isSite.
Destination site(const char* name, const char* host, std::vector<std::string> aliases,
                 const char* summary, const char* guide) {
  return {host, name, summary, guide, std::move(aliases), true};
}

// Has to equal a summary in exampleText's rows, which are compared as exact text.
const char* const coding = "Coding prompt";

// Aliases cover variants that the family rule can't reach: "com.microsoft.VSCodeInsiders"
// continues "com.microsoft.VSCode" without a dot, so inFamily rejects it, whereas
// "dev.warp.Preview" already matches "dev.warp".
std::vector<Destination> makeCodingApps() {
  return {app("Terminal", "com.apple.Terminal", {}, coding, G1),
          app("iTerm2", "com.googlecode.iterm2", {}, coding, G1),
          app("Ghostty", "com.mitchellh.ghostty", {}, coding, G1),
          app("Warp", "dev.warp", {}, coding, G1),
          app("kitty", "net.kovidgoyal.kitty", {}, coding, G1),
          app("Alacritty", "org.alacritty", {}, coding, G1),
          app("WezTerm", "com.github.wez.wezterm", {}, coding, G1),
          app("Hyper", "co.zeit.hyper", {}, coding, G1),
          app("VS Code", "com.microsoft.VSCode", {"com.microsoft.VSCodeInsiders"}, coding, G1),
          app("Cursor", "com.todesktop.230313mzl4w4u92", {}, coding, G1),
          app("Windsurf", "com.exafunction.windsurf", {}, coding, G1),
          app("Zed", "dev.zed.Zed", {"dev.zed.Zed-Preview"}, coding, G1)};
}

std::vector<Destination> makeApps() {
  std::vector<Destination> apps{app("Codex", "com.openai.codex", {}, coding, G1),
                                app("Claude", "com.anthropic.claudefordesktop", {}, coding, G1),
                                app("ChatGPT", "com.openai.chat", {}, "Task prompt", G2),
                                app("Evolution", "com.apple.mail", {}, "Email prose", G3),
                                app("Outlook", "com.microsoft.Outlook", {}, "Email prose", G4),
                                app("Slack", "com.tinyspeck.slackmacgap", {}, "Short message", G5),
                                app("WhatsApp", "net.whatsapp.WhatsApp", {}, "Short message", G6),
                                app("Messages", "com.apple.MobileSMS", {}, "Short message", G7),
                                app("Obsidian", "md.obsidian", {}, "Cleanup only", G8)};
  // Twelve coding applications follow the nine above, which gives 21. This call completes the
  // static list in codingApps while the one in builtInApps is still being built, so codingApps
  // must not call builtInApps in turn.
  for (auto& d : codingApps())
    apps.push_back(d);
  return apps;
}

// A service can have another guide here than as an application: WhatsApp web uses G5 and the
// application G6, Outlook web G3 and the application G4.
std::vector<Destination> makeSites() {
  namespace H = WebHosts;
  const char* mail = "Email prose";
  const char* chat = "Short message";
  // Has no row of its own in exampleText, so these sites get the examples of the last, unlabelled
  // row.
  const char* cleanup = "Cleanup only";
  const char* issue = "Issue or comment";
  const char* post = "Public post";
  const char* task = "Task line";
  return {site("Gmail", H::gmail, {}, mail, G3),
          site("Outlook web", H::outlookLive, {H::outlookOffice, H::outlookOffice365}, mail, G3),
          site("Proton Mail", H::protonMail, {}, mail, G3),
          site("Fastmail", H::fastmail, {}, mail, G3),
          site("Superhuman", H::superhuman, {H::superhumanMail}, mail, G3),
          site("Slack web", H::slack, {}, chat, G5),
          site("WhatsApp web", H::whatsAppWeb, {}, chat, G5),
          site("Telegram web", H::telegramWeb, {}, chat, G5),
          site("Discord", H::discord, {}, chat, G5),
          site("Google Chat", H::googleChat, {}, chat, G5),
          site("ChatGPT web", H::chatGPT, {H::chatGPTFormer}, "Task prompt", G2),
          site("Claude web", H::claude, {}, coding, G1),
          site("Gemini", H::gemini, {}, "Task prompt", G2),
          site("Notion", H::notion, {}, cleanup, G8),
          site("Google Docs", H::googleDocs, {}, cleanup, G8),
          site("Google Keep", H::googleKeep, {}, cleanup, G8),
          site("GitHub", H::gitHub, {}, issue, G9),
          site("GitLab", H::gitLab, {}, issue, G9),
          site("Linear", H::linear, {}, issue, G9),
          site("X", H::x, {H::xFormer}, post, G10),
          site("LinkedIn", H::linkedIn, {}, post, G10),
          site("Reddit", H::reddit, {}, post, G10),
          site("Instagram", H::instagram, {}, post, G10),
          site("Facebook", H::facebook, {}, post, G10),
          site("Threads", H::threads, {}, post, G10),
          site("Bluesky", H::bluesky, {}, post, G10),
          site("TikTok", H::tikTok, {}, post, G10),
          site("Google Calendar", H::googleCalendar, {}, "Calendar entry", G11),
          site("Todoist", H::todoist, {}, task, G12),
          site("Asana", H::asana, {}, task, G12),
          site("Trello", H::trello, {}, task, G12),
          site("ClickUp", H::clickUp, {}, task, G12),
          site("Google Tasks", H::googleTasks, {}, task, G12)};
}

// The custom applications as stored; a missing or malformed value reads as empty.
std::map<std::string, std::string> customApps(const SettingsStore& defaults) {
  // Ordered by identifier, which later decides the order of custom applications whose names
  // compare equal.
  std::map<std::string, std::string> out;
  auto dict = defaults.dictionary(customAppsKey);
  if (!dict)
    return out;
  for (auto it = dict->entries.begin(); it != dict->entries.end(); ++it) {
    // A single value that is not text discards the whole dictionary, including the entries already
    // copied to out.
    if (!it.value().is_string())
      return {};
    out.emplace(it.key(), it.value().get<std::string>());
  }
  return out;
}

bool startsWith(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}
bool endsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() &&
         s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}
// The added dot keeps matches on a component boundary: "org.alacritty.nightly" belongs to
// "org.alacritty", "org.alacrittyx" does not. Case counts.
bool inFamily(const std::string& key, const std::string& id) {
  return key == id || startsWith(key, id + ".");
}
// Mirrors inFamily, as hosts grow to the left: for "example.com", the key "mail.example.com"
// matches and "notexample.com" does not.
bool inDomain(const std::string& key, const std::string& host) {
  return key == host || endsWith(key, "." + host);
}

// Applies one matching rule to the id and then to the aliases; the caller picks inFamily for
// applications or inDomain for sites.
template <class Match>
bool anyCandidate(const Destination& d, const std::string& key, Match match) {
  if (match(key, d.id))
    return true;
  return std::any_of(d.aliases.begin(), d.aliases.end(),
                     [&](const std::string& a) { return match(key, a); });
}

} // namespace

// A function-local static is initialised once, even when first calls run concurrently, and the
// returned reference stays valid until the program exits.
const std::vector<Destination>& codingApps() {
  static const std::vector<Destination> list = makeCodingApps();
  return list;
}
const std::vector<Destination>& builtInApps() {
  static const std::vector<Destination> list = makeApps();
  return list;
}
const std::vector<Destination>& builtInSites() {
  static const std::vector<Destination> list = makeSites();
  return list;
}

bool hasDesktopBuild(const Destination& destination) {
  // Messages and iTerm2 exist only on another platform.
  return destination.isSite ||
         (destination.id != "com.apple.MobileSMS" && destination.id != "com.googlecode.iterm2");
}

std::vector<Destination> allDestinations(const SettingsStore& defaults) {
  std::vector<Destination> out = builtInApps();
  out.insert(out.end(), builtInSites().begin(), builtInSites().end());
  // 21 applications and 33 sites make 54. Custom entries are gathered in a vector of their own, so
  // out keeps this size during the check below.
  const size_t builtInCount = out.size();
  std::vector<std::pair<std::string, std::string>> custom;
  for (auto& [id, name] : customApps(defaults)) {
    // Compares whole ids, without aliases or families. A stored entry under a built-in id is
    // dropped, so the table's name and guide stand.
    bool builtIn = std::any_of(out.begin(), out.begin() + long(builtInCount),
                               [&id = id](const Destination& d) { return d.id == id; });
    if (!builtIn)
      custom.emplace_back(id, name);
  }
  // Localized, case-insensitive order of the display names.
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(
      icu::Collator::createInstance(icu::Locale::getDefault(), status));
  // Secondary strength ignores case but still tells accents apart: "slack" equals "Slack", while
  // "resume" and "résumé" differ.
  if (U_SUCCESS(status))
    collator->setStrength(icu::Collator::SECONDARY);
  // A stable sort leaves equal names in the identifier order they had in the map.
  std::stable_sort(custom.begin(), custom.end(), [&](const auto& a, const auto& b) {
    if (!U_SUCCESS(status))
      return UnicodeText::foldCase(a.second) < UnicodeText::foldCase(b.second);
    // Starts fresh for each comparison, because ICU functions do nothing when handed a code that
    // already holds an error.
    UErrorCode s = U_ZERO_ERROR;
    return collator->compare(UnicodeText::u16(a.second), UnicodeText::u16(b.second), s) ==
           UCOL_LESS;
  });
  // The guide stays empty because guideText reads the user's text through customGuide. The
  // customSummary label is how destination and toneKeyFor recognise these entries.
  for (auto& [id, name] : custom)
    out.push_back({id, name, customSummary, "", {}, false});
  return out;
}

// Built-in entries come first, so a custom id inside a built-in family, say "dev.warp.test",
// resolves to Warp. A key that matches nothing gives nullopt, which guideText and
// prefersShortOutput both handle.
std::optional<Destination> destination(const std::string& key, const SettingsStore& defaults) {
  for (const auto& d : builtInApps())
    if (anyCandidate(d, key, inFamily))
      return d;
  for (const auto& d : builtInSites())
    if (anyCandidate(d, key, inDomain))
      return d;
  // The combined list repeats the built-in entries already tried above; the summary test skips
  // them.
  for (const auto& d : allDestinations(defaults))
    if (d.summary == customSummary && inFamily(key, d.id))
      return d;
  return std::nullopt;
}

// The names are stored as one dictionary value, so a change loads them, sets one entry and writes
// everything back. A known id gets the new name. If the stored value was malformed, customApps
// returns nothing and the new entry is all that is written.
void setCustomAppName(const std::string& id, const std::string& name, SettingsStore& defaults) {
  auto apps = customApps(defaults);
  apps[id] = name;
  SettingsStore::Dictionary dict;
  for (auto& [k, v] : apps)
    dict.entries[k] = v;
  defaults.set(customAppsKey, dict);
}

} // namespace orv::AppStyleGuide
