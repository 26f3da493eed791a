/*
 * Shows the applications, sites and accounts as tiles in groups, with a detail panel under the
 * selected one. tiles joins the destinations with the integrations, sections groups them, and
 * rebuild makes new widgets from that result each time. The selection lives in selectedId_: press
 * and closePanel both go through changeSelection, which records the old widgets, rebuilds and
 * plays the transition to the new ones. Handlers may run inside a widget that rebuild replaces, so
 * deletion and account changes wait for the event loop.
 */
#include "app/styles/views/AppStyleGuidesView.h"

#include "app/dictation/destination/WebHosts.h"
#include "app/dictation/take/views/Palette.h"
#include "app/integrations/IntegrationManager.h"
#include "app/styles/PersonalStyleStore.h"
#include "app/styles/views/AppTileButton.h"
#include "app/styles/views/AppTileDetailPanel.h"
#include "app/styles/views/AppTileGridLayout.h"
#include "app/styles/views/AppTileNotch.h"
#include "app/styles/views/AppTileTransition.h"
#include "app/styles/views/PersonalStyleSettingsSection.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace orv {
namespace {

namespace H = WebHosts;

bool endsWithText(const std::string& text, const std::string& suffix) {
  // The size test comes first because the subtraction on the next line would wrap around for a
  // text shorter than the suffix.
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Gives a copy, or an empty value for an unknown key, so a tile without linked sites or accounts
// needs no special case.
template <class Map> auto valueOr(const Map& map, const std::string& key) {
  auto it = map.find(key);
  return it == map.end() ? typename Map::mapped_type{} : it->second;
}

} // namespace

// Maps a site to the application whose tile shows it. A site listed here gets no tile of its own,
// so an entry both adds it to one tile and hides it as another.
const std::map<std::string, std::string>& AppStyleGuidesView::siteApps() {
  static const std::map<std::string, std::string> table{
      {H::outlookLive, "com.microsoft.Outlook"},
      {H::slack, "com.tinyspeck.slackmacgap"},
      {H::whatsAppWeb, "net.whatsapp.WhatsApp"},
      {H::chatGPT, "com.openai.chat"},
      {H::claude, "com.anthropic.claudefordesktop"}};
  return table;
}

// The same table turned round, built once on first use, so the two cannot disagree. An application
// may collect several sites.
const std::map<std::string, std::vector<std::string>>& AppStyleGuidesView::linkedSites() {
  static const auto table = [] {
    std::map<std::string, std::vector<std::string>> out;
    for (const auto& [host, app] : siteApps())
      out[app].push_back(host);
    return out;
  }();
  return table;
}

// Maps a tile to the integrations whose accounts appear in its panel. tiles skips these accounts
// in its second pass, so they are not shown twice.
const std::map<std::string, std::vector<std::string>>& AppStyleGuidesView::tileAccounts() {
  static const std::map<std::string, std::vector<std::string>> table{
      {"com.microsoft.Outlook", {"outlook_email", "microsoft_calendar"}},
      {H::gmail, {"gmail"}},
      {H::googleCalendar, {"google_calendar"}},
      {"net.whatsapp.WhatsApp", {"whatsapp"}}};
  return table;
}

// Keys are tile ids: a destination's id, or "account:" and the integration's id for a tile that is
// only an account. A tile not listed keeps its default asset.
const std::map<std::string, std::string>& AppStyleGuidesView::tileAssets() {
  static const std::map<std::string, std::string> table{
      {"com.openai.codex", "AppTileCodex"},
      {"com.anthropic.claudefordesktop", "AppTileClaude"},
      {"com.openai.chat", "AppTileChatGPT"},
      {"com.apple.mail", "AppTileEvolution"},
      {"com.microsoft.Outlook", "AppTileOutlook"},
      {"com.tinyspeck.slackmacgap", "AppTileSlack"},
      {"net.whatsapp.WhatsApp", "AppTileWhatsApp"},
      {"com.apple.MobileSMS", "AppTileMessages"},
      {"md.obsidian", "AppTileObsidian"},
      {H::gmail, "AppTileGmail"},
      {H::protonMail, "AppTileProtonMail"},
      {H::fastmail, "AppTileFastmail"},
      {H::superhuman, "AppTileSuperhuman"},
      {H::telegramWeb, "AppTileTelegram"},
      {H::discord, "AppTileDiscord"},
      {H::googleChat, "AppTileGoogleChat"},
      {H::gemini, "AppTileGemini"},
      {H::notion, "AppTileNotion"},
      {H::googleDocs, "AppTileGoogleDocs"},
      {H::googleKeep, "AppTileGoogleKeep"},
      {H::gitHub, "AppTileGitHub"},
      {H::gitLab, "AppTileGitLab"},
      {H::linear, "AppTileLinear"},
      {H::x, "AppTileX"},
      {H::linkedIn, "AppTileLinkedIn"},
      {H::reddit, "AppTileReddit"},
      {H::instagram, "AppTileInstagram"},
      {H::facebook, "AppTileFacebook"},
      {H::threads, "AppTileThreads"},
      {H::bluesky, "AppTileBluesky"},
      {H::tikTok, "AppTileTikTok"},
      {H::googleCalendar, "AppTileGoogleCalendar"},
      {H::todoist, "AppTileTodoist"},
      {H::asana, "AppTileAsana"},
      {H::trello, "AppTileTrello"},
      {H::clickUp, "AppTileClickUp"},
      {H::googleTasks, "AppTileGoogleTasks"},
      {"account:apple_calendar", "AppTileDesktopCalendar"}};
  return table;
}

AppStyleGuidesView::AppStyleGuidesView(Environment environment, QWidget* parent)
    : QWidget(parent), env_(std::move(environment)),
      destinations_(AppStyleGuide::allDestinations(env_.settings)),
      transition_(new AppTileTransition(env_.clock, env_.reduceMotion, this)) {
  // Callers may supply their own count and switch; the shared store and the saved setting are used
  // only where they did not.
  if (!env_.exampleCount)
    env_.exampleCount = [](const std::string& key) {
      return PersonalStyleStore::shared().exampleCount(key);
    };
  // The lambda holds a reference to the settings, not a copy, so a change to the switch shows at
  // the next rebuild. The settings must therefore live as long as this view.
  if (!env_.isPersonalStyleEnabled)
    env_.isPersonalStyleEnabled = [&settings = env_.settings] {
      return isPersonalStyleEnabled(settings);
    };
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(24);
  page->addWidget(new PersonalStyleSettingsSection({&env_.settings}, this));
  // Only the widget in this column is replaced by rebuild; the settings section above it stays in
  // place and keeps its state.
  sectionsColumn_ = new QVBoxLayout;
  sectionsColumn_->setContentsMargins(0, 0, 0, 0);
  page->addLayout(sectionsColumn_);
  page->addStretch(1);
  // A finished sign-in shows without waiting for another draw.
  changes_ = env_.integrations.changed.connect(
      [this] { QTimer::singleShot(0, this, [this] { rebuild(); }); });
  rebuild();
}

AppStyleGuidesView::~AppStyleGuidesView() {
  // The handler captures this view, so it must be gone before the view is. A rebuild already
  // queued is dropped by its timer, which has the view as context.
  env_.integrations.changed.disconnect(changes_);
}

// Two passes: the destinations first, then the integrations that no destination's tile shows.
std::vector<AppTile> AppStyleGuidesView::tiles() const {
  std::vector<AppTile> out;
  std::set<std::string> tableAccounts;
  for (const auto& [id, plugins] : tileAccounts())
    tableAccounts.insert(plugins.begin(), plugins.end());
  for (const auto& d : destinations_) {
    if (siteApps().count(d.id))
      continue; // shown inside its application's tile
    if (!AppStyleGuide::hasDesktopBuild(d))
      continue;
    AppTile tile;
    tile.id = d.id;
    // Removes the four characters of " web", so "Chat web" becomes "Chat"; where the application
    // runs is told by placeLine instead.
    tile.name = endsWithText(d.name, " web") ? d.name.substr(0, d.name.size() - 4) : d.name;
    tile.group = AppTileGroups::fromSummary(d.summary);
    tile.destination = d;
    tile.linkedIds = valueOr(linkedSites(), d.id);
    // placeLine names the first site it can resolve, so a fixed order keeps its text stable.
    std::sort(tile.linkedIds.begin(), tile.linkedIds.end());
    tile.accountIds = valueOr(tileAccounts(), d.id);
    if (auto it = tileAssets().find(d.id); it != tileAssets().end())
      tile.asset = it->second;
    out.push_back(std::move(tile));
  }
  for (const auto& plugin : env_.integrations.plugins()) {
    const std::string id = plugin->id();
    if (tableAccounts.count(id))
      continue;
    AppTile tile;
    // The prefix keeps account ids apart from destination ids, since both are compared with
    // selectedId_. It is also part of the key in tileAssets.
    tile.id = "account:" + id;
    tile.name = plugin->displayName();
    // An id such as apple_calendar goes to planning, the others to accounts.
    tile.group = endsWithText(id, "calendar") ? AppTileGroup::planning : AppTileGroup::accounts;
    tile.accountIds = {id};
    if (auto it = tileAssets().find(tile.id); it != tileAssets().end())
      tile.asset = it->second;
    out.push_back(std::move(tile));
  }
  return out;
}

// The order of groups comes from allCases and the order inside a group from tiles. Groups without
// tiles are left out, so no heading stands alone.
std::vector<AppStyleGuidesView::Section> AppStyleGuidesView::sections() const {
  const auto all = tiles();
  std::vector<Section> out;
  for (AppTileGroup group : AppTileGroups::allCases()) {
    Section section{group, {}};
    for (const auto& tile : all)
      if (tile.group == group)
        section.tiles.push_back(tile);
    if (!section.tiles.empty())
      out.push_back(std::move(section));
  }
  return out;
}

std::string AppStyleGuidesView::placeLine(const AppTile& tile) const {
  // Only the tiles made from integrations have no destination.
  if (!tile.destination)
    return "Account";
  const auto& d = *tile.destination;
  if (d.summary == AppStyleGuide::customSummary)
    return "Desktop app you added";
  // The tile's own id is tried first, so a site names itself; an application takes the first
  // linked site that resolves to a site.
  std::vector<std::string> candidates{d.id};
  candidates.insert(candidates.end(), tile.linkedIds.begin(), tile.linkedIds.end());
  std::optional<std::string> site;
  for (const auto& id : candidates) {
    auto found = AppStyleGuide::destination(id, env_.settings);
    if (found && found->isSite) {
      site = id;
      break;
    }
  }
  if (!site)
    return d.isSite ? "In a browser" : "Desktop app";
  // A desktop application with a linked site gives "Desktop app, and", the site and "in a
  // browser"; a tile that is itself a site gives just the site and "in a browser".
  return d.isSite ? *site + " in a browser" : "Desktop app, and " + *site + " in a browser";
}

std::optional<std::string> AppStyleGuidesView::exampleLine(const AppTile& tile) const {
  if (!tile.destination || !env_.isPersonalStyleEnabled())
    return std::nullopt;
  // Examples stored for linked sites count towards the application: two for it and one for its
  // site read "3 style examples". With none there is no line.
  int count = env_.exampleCount(tile.id);
  for (const auto& id : tile.linkedIds)
    count += env_.exampleCount(id);
  if (count <= 0)
    return std::nullopt;
  return count == 1 ? "1 style example" : std::to_string(count) + " style examples";
}

// One connected account is enough, even when the tile has several. Ids the manager does not know
// are passed over.
bool AppStyleGuidesView::isConnected(const AppTile& tile) const {
  for (const auto& id : tile.accountIds)
    if (auto plugin = env_.integrations.plugin(id))
      if (plugin->connectionState() == IntegrationConnectionState::connected)
        return true;
  return false;
}

void AppStyleGuidesView::press(const std::string& tileId) {
  // Pressing the selected tile again clears the selection; pressing another moves it there without
  // closing first.
  changeSelection(selectedId_ == tileId ? std::nullopt : std::optional<std::string>(tileId));
}

void AppStyleGuidesView::closePanel() {
  changeSelection(std::nullopt);
}

// The order matters: capture needs the old widgets, rebuild reads the new selectedId_ and replaces
// them, and play must be given the widgets that now exist.
void AppStyleGuidesView::changeSelection(std::optional<std::string> selectedId) {
  transition_->capture(tileWidgets(), panel(), notch());
  selectedId_ = std::move(selectedId);
  rebuild();
  transition_->play(tileWidgets(), panel(), notch());
}

// Keyed by tile id, because rebuild replaces every button while the ids stay the same.
std::map<std::string, QWidget*> AppStyleGuidesView::tileWidgets() const {
  std::map<std::string, QWidget*> tiles;
  for (auto* button : tileButtons())
    tiles.emplace(button->tile().id, button);
  return tiles;
}

QWidget* AppStyleGuidesView::notch() const {
  if (!sectionsHost_)
    return nullptr;
  for (auto* notch : sectionsHost_->findChildren<AppTileNotch*>())
    if (!notch->isHidden())
      return notch;
  return nullptr;
}

void AppStyleGuidesView::rebuild() {
  // The old widgets may be running the click that got us here: they go once it returns.
  if (sectionsHost_) {
    // Deletion comes later, so the old tiles are hidden and taken out of the layout now; otherwise
    // they would show beside the new ones for a moment.
    sectionsHost_->hide();
    sectionsColumn_->removeWidget(sectionsHost_);
    sectionsHost_->deleteLater();
  }
  // From here on tileButtons, panel and notch search only below the new host, so they cannot
  // return a widget that is waiting to be deleted.
  sectionsHost_ = new QWidget(this);
  auto* column = new QVBoxLayout(sectionsHost_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(24);
  for (const auto& section : sections())
    column->addWidget(makeSection(section));
  sectionsColumn_->addWidget(sectionsHost_);
}

QWidget* AppStyleGuidesView::makeSection(const Section& section) {
  auto* box = new QWidget(sectionsHost_);
  box->setObjectName(QString::fromStdString(AppTileGroups::title(section.group)));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(PersonalStyleSettingsSection::heading(
      QString::fromStdString(AppTileGroups::title(section.group)).toUpper(), box));

  auto* gridHost = new QWidget(box);
  auto* grid = new AppTileGridLayout(gridHost);
  grid->setContentsMargins(12, 12, 12, 12);
  // Stays empty in sections that do not hold the selected tile, and everywhere when its tile no
  // longer exists; such sections get no panel or notch.
  std::optional<int> selected;
  for (size_t i = 0; i < section.tiles.size(); ++i)
    if (section.tiles[i].id == selectedId_) {
      selected = int(i);
      break;
    }
  grid->selectedIndex = selected;
  for (const auto& tile : section.tiles) {
    // Copied for the handler, because the section and its tiles are temporary and gone by the time
    // of a click.
    const std::string id = tile.id;
    grid->addWidget(new AppTileButton(
        tile, tile.id == selectedId_, isConnected(tile), [this, id] { press(id); },
        env_.reduceMotion, gridHost));
  }
  // The panel and the notch go into the grid after all the buttons, so selectedIndex still counts
  // tiles only.
  if (selected) {
    const AppTile& tile = section.tiles[size_t(*selected)];
    AppTileDetailPanel::Content content{tile, placeLine(tile), exampleLine(tile), {}};
    // An account whose integration is not registered is left out of the panel.
    for (const auto& id : tile.accountIds)
      if (auto plugin = env_.integrations.plugin(id))
        content.accounts.push_back(plugin);
    // After the press: the change it makes rebuilds this page, and with it the panel pressed.
    AppTileDetailPanel::Actions actions{
        [this] { closePanel(); },
        [this](std::shared_ptr<IntegrationPlugin> plugin) {
          // The captured shared pointer keeps the integration alive until the queued call runs,
          // and the call is dropped if the page is destroyed first.
          QTimer::singleShot(0, this, [this, plugin] { env_.integrations.connect(plugin); });
        },
        [this](std::shared_ptr<IntegrationPlugin> plugin) {
          QTimer::singleShot(0, this, [this, plugin] { env_.integrations.disconnect(plugin); });
        }};
    grid->addWidget(new AppTileDetailPanel(std::move(content), std::move(actions), env_.settings,
                                           env_.clock, env_.reduceMotion, gridHost));
    grid->addWidget(new AppTileNotch(gridHost));
  }
  column->addWidget(gridHost);
  return box;
}

std::vector<AppTileButton*> AppStyleGuidesView::tileButtons() const {
  if (!sectionsHost_)
    return {};
  // Searches through all the sections, not just direct children, and copies the pointers; they are
  // valid until the next rebuild has taken effect.
  const auto found = sectionsHost_->findChildren<AppTileButton*>();
  return {found.begin(), found.end()};
}

// Null when nothing is selected, so callers must test the result.
AppTileDetailPanel* AppStyleGuidesView::panel() const {
  return sectionsHost_ ? sectionsHost_->findChild<AppTileDetailPanel*>() : nullptr;
}

std::vector<std::string> AppStyleGuidesView::sectionTitles() const {
  std::vector<std::string> out;
  if (!sectionsHost_)
    return out;
  // Labels are found by object name below the host, so a heading in the settings section above is
  // not included.
  for (auto* label : sectionsHost_->findChildren<QLabel*>("sectionTitle"))
    out.push_back(label->text().toStdString());
  return out;
}

} // namespace orv
