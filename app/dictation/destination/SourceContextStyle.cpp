#include "app/dictation/destination/SourceContextStyle.h"

#include "app/dictation/destination/AppStyleGuide.h"
#include "app/dictation/destination/DestinationKey.h"
#include "app/dictation/destination/WebHosts.h"
#include "base/UnicodeText.h"

namespace orv {
namespace {

bool inFamily(const std::string& id, const std::string& entry) {
  return id == entry || (id.size() > entry.size() && id.compare(0, entry.size(), entry) == 0 &&
                         id[entry.size()] == '.');
}
bool inDomain(const std::string& host, const std::string& entry) {
  return host == entry || (host.size() > entry.size() &&
                           host.compare(host.size() - entry.size(), entry.size(), entry) == 0 &&
                           host[host.size() - entry.size() - 1] == '.');
}

} // namespace

const std::vector<PocketTableRow>& appPocketTable() {
  static const std::vector<PocketTableRow> rows{
      {PocketType::email,
       {"com.apple.mail", "com.microsoft.Outlook", "com.readdle.smartemail", "com.airmail",
        "com.superhuman", "com.missiveapp", "com.CanaryMail", "com.freron.MailMate",
        "org.mozilla.thunderbird", "com.bloop.airmail"}},
      {PocketType::text,
       {"com.tinyspeck.slackmacgap", "net.whatsapp.WhatsApp", "desktop.WhatsApp",
        "com.apple.MobileSMS", "com.hnc.Discord", "ru.keepcoder.Telegram", "org.telegram",
        "org.whispersystems.signal-desktop", "com.facebook.archon"}},
      {PocketType::note,
       {"notion.id", "md.obsidian", "net.shinyfrog.bear", "com.apple.Notes", "com.lukilabs.lukiapp",
        "com.culturedcode.ThingsMac", "com.apple.reminders", "com.agiletortoise.Drafts",
        "com.evernote", "com.microsoft.onenote"}},
      {PocketType::social,
       {"maccatalyst.com.atebits.Tweetie2", "com.linkedin", "com.burbn.instagram", "com.buffer",
        "com.hootsuite", "com.tapbots.Tweetbot"}},
      {PocketType::meeting,
       {"us.zoom.xos", "com.microsoft.teams", "com.webex", "com.readdle.spark"}},
      {PocketType::note,
       {"com.apple.Terminal",
        "com.googlecode.iterm2",
        "dev.warp",
        "com.mitchellh.ghostty",
        "net.kovidgoyal.kitty",
        "org.alacritty",
        "com.github.wez.wezterm",
        "co.zeit.hyper",
        "com.microsoft.VSCode",
        "com.microsoft.VSCodeInsiders",
        "com.exafunction.windsurf",
        "dev.zed.Zed-Preview",
        "com.apple.dt.Xcode",
        "com.openai.codex",
        "com.openai.chat",
        "com.anthropic.claudefordesktop",
        "com.jetbrains",
        "com.sublimetext",
        "com.github.atom",
        "dev.zed.Zed",
        "com.todesktop.230313mzl4w4u92"}}};
  return rows;
}

const std::vector<PocketTableRow>& sitePocketTable() {
  namespace H = WebHosts;
  static const std::vector<PocketTableRow> rows{
      {PocketType::email,
       {H::gmail, H::outlookLive, H::outlookOffice, H::outlookOffice365, H::yahooMail, H::fastmail,
        H::protonMail, H::zohoMail, H::superhuman, H::superhumanMail, H::missive, H::hey,
        H::aolMail, H::roundcube}},
      {PocketType::text,
       {H::whatsAppWeb, H::slack, H::telegramWeb, H::discord, H::googleMessages, H::skypeWeb,
        H::googleChat}},
      {PocketType::note,
       {H::notion, H::googleDocs, H::googleKeep, H::roamResearch, H::craft, H::evernote, H::oneNote,
        H::coda, H::slab, H::chatGPT, H::chatGPTFormer, H::claude, H::gemini, H::gitHub, H::gitLab,
        H::linear}},
      {PocketType::social,
       {H::x, H::xFormer, H::linkedIn, H::instagram, H::facebook, H::threads, H::bluesky, H::reddit,
        H::tikTok}},
      {PocketType::meeting,
       {H::googleCalendar, H::googleMeet, H::zoom, H::teams, H::teamsLive, H::calendly}},
      {PocketType::list, {H::todoist, H::asana, H::trello, H::clickUp, H::googleTasks}}};
  return rows;
}

const std::vector<PocketType>& defaultPocketOrder() {
  static const std::vector<PocketType> order{PocketType::email,   PocketType::text,
                                             PocketType::note,    PocketType::list,
                                             PocketType::meeting, PocketType::social};
  return order;
}

std::optional<PocketType> suggestedPocket(const std::optional<NoteSourceContext>& source,
                                          const SettingsStore& defaults) {
  if (!source || !source->bundleIdentifier || source->bundleIdentifier->empty())
    return std::nullopt;
  const std::string& id = *source->bundleIdentifier;
  if (auto overrides = defaults.dictionary(workflowOverridesKey)) {
    auto it = overrides->entries.find(id);
    if (it != overrides->entries.end() && it->is_string())
      if (auto kind = fromRawValue<PocketType>(it->get<std::string>()))
        return kind;
  }
  if (isBrowserBundleIdentifier(id))
    return pocketForWebHost(source->host);
  for (const auto& row : appPocketTable())
    for (const auto& entry : row.entries)
      if (inFamily(id, entry))
        return row.kind;
  return std::nullopt;
}

std::optional<PocketType> pocketForWebHost(const std::optional<std::string>& host) {
  auto normalized = normalizedWebHost(host);
  if (!normalized)
    return std::nullopt;
  for (const auto& row : sitePocketTable())
    for (const auto& entry : row.entries)
      if (inDomain(*normalized, entry))
        return row.kind;
  return std::nullopt;
}

std::string shownSourceName(const NoteSourceContext& source) {
  if (isBrowserBundleIdentifier(source.bundleIdentifier.value_or("")))
    if (auto host = normalizedWebHost(source.host))
      return *host;
  return source.appName;
}

std::string styleLabel(const std::optional<NoteSourceContext>& source,
                       const SettingsStore& defaults) {
  if (!source)
    return "Matching the app you are in";
  if (auto person = personStyleForContext(PersonStyleStore::shared(), source))
    return "Your " + person->name + " style";
  std::string name = shownSourceName(*source);
  auto kind = suggestedPocket(source, defaults);
  if (!kind)
    return name + " \u00B7 general";
  return name + " \u00B7 " + UnicodeText::lowercased(displayName(*kind));
}

std::optional<PersonStyle> personStyleForContext(const PersonStyleStore& store,
                                                 const std::optional<NoteSourceContext>& source) {
  return store.styleForContext(source);
}

std::vector<MeetingAction::App>
followUpApps(PocketType kind, const std::set<std::string>& connected, const IconCheck& hasIcon) {
  using App = MeetingAction::App;
  std::vector<App> candidates;
  switch (kind) {
  case PocketType::email:
    if (connected.count("gmail"))
      candidates.push_back(App::gmail);
    if (connected.count("outlook_email"))
      candidates.push_back(App::outlook);
    if (candidates.empty())
      candidates = {App::gmail, App::outlook};
    break;
  case PocketType::text:
    candidates = {App::whatsapp, App::sms, App::slack};
    break;
  case PocketType::list:
    candidates = {App::reminders};
    break;
  case PocketType::note:
    candidates = {App::orvindle, App::appleNotes};
    break;
  case PocketType::meeting:
    candidates = {App::calendar};
    break;
  case PocketType::social:
  case PocketType::custom:
    break;
  }
  std::vector<App> out;
  for (App app : candidates)
    if (out.size() < 3 && hasIcon && hasIcon(app))
      out.push_back(app);
  return out;
}

} // namespace orv
