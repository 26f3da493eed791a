/*
 * Translates the ids that Linux desktops give applications into the bundle identifiers used as
 * table keys, and those identifiers back into display names. Two constant maps hold the data, each
 * built on first use and never changed afterwards. An id is lowered and loses its ".desktop"
 * ending before the lookup, while a bundle identifier is looked up exactly as given. Resolving a
 * window tries its desktop id, class and instance in that order, then falls back to the raw
 * desktop id. The first map takes many ids to one identifier, so going there and back does not
 * return the id that came in.
 */
#include "platform/workspace/ApplicationAliases.h"

#include <algorithm>
#include <map>

namespace orv {
namespace {

// Changes ASCII letters only and ignores the locale, so the same id gives the same key on every
// system; 'C' (67) becomes 'c' (99). Other bytes, such as those of UTF-8 characters, pass through
// unchanged.
std::string lowered(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : char(c); });
  return out;
}

// Lower-case Linux id -> table identifier.
const std::map<std::string, std::string>& table() {
  // Built by the lambda on the first call; C++ makes that initialisation thread-safe. The map is
  // const afterwards, so callers can read it from several threads without a lock.
  static const std::map<std::string, std::string> entries = [] {
    // The left column must be lower case and without a ".desktop" ending, because bundleIdentifier
    // changes its input to that form before looking it up: a row for "Firefox" could never match.
    // An application needs a row for each id it may show, such as its desktop file, its window
    // class and its program name. The right column keeps its exact case, since names() is searched
    // with it.
    const std::pair<const char*, const char*> rows[] = {
        // Browsers
        {"google-chrome", "com.google.Chrome"},
        {"com.google.chrome", "com.google.Chrome"},
        {"google-chrome-stable", "com.google.Chrome"},
        {"google-chrome-beta", "com.google.Chrome.beta"},
        {"google-chrome-unstable", "com.google.Chrome.canary"},
        // The browser's own program (its sound streams name it) and Chromium, which stands in
        // for Chrome.
        {"chrome", "com.google.Chrome"},
        {"chromium", "com.google.Chrome"},
        {"chromium-browser", "com.google.Chrome"},
        {"org.chromium.chromium", "com.google.Chrome"},
        {"firefox", "org.mozilla.firefox"},
        {"firefox-esr", "org.mozilla.firefox"},
        {"org.mozilla.firefox", "org.mozilla.firefox"},
        {"microsoft-edge", "com.microsoft.edgemac"},
        {"microsoft-edge-stable", "com.microsoft.edgemac"},
        {"brave-browser", "com.brave.Browser"},
        {"com.brave.browser", "com.brave.Browser"},
        {"vivaldi-stable", "com.vivaldi.Vivaldi"},
        {"vivaldi", "com.vivaldi.Vivaldi"},
        {"opera", "com.operasoftware.Opera"},
        // Terminals: the desktop's own terminal stands for the system terminal.
        {"org.gnome.terminal", "com.apple.Terminal"},
        {"gnome-terminal", "com.apple.Terminal"},
        {"gnome-terminal-server", "com.apple.Terminal"},
        {"org.gnome.console", "com.apple.Terminal"},
        {"kgx", "com.apple.Terminal"},
        {"org.kde.konsole", "com.apple.Terminal"},
        {"konsole", "com.apple.Terminal"},
        {"xfce4-terminal", "com.apple.Terminal"},
        {"org.xfce.terminal", "com.apple.Terminal"},
        {"mate-terminal", "com.apple.Terminal"},
        {"lxterminal", "com.apple.Terminal"},
        {"xterm", "com.apple.Terminal"},
        {"uxterm", "com.apple.Terminal"},
        {"debian-xterm", "com.apple.Terminal"},
        {"debian-uxterm", "com.apple.Terminal"},
        {"foot", "com.apple.Terminal"},
        {"footclient", "com.apple.Terminal"},
        {"org.codeberg.dnkl.foot", "com.apple.Terminal"},
        {"com.mitchellh.ghostty", "com.mitchellh.ghostty"},
        {"ghostty", "com.mitchellh.ghostty"},
        {"dev.warp.warp", "dev.warp"},
        {"warp-terminal", "dev.warp"},
        {"kitty", "net.kovidgoyal.kitty"},
        {"alacritty", "org.alacritty"},
        {"org.wezfurlong.wezterm", "com.github.wez.wezterm"},
        {"wezterm", "com.github.wez.wezterm"},
        {"hyper", "co.zeit.hyper"},
        // Editors and coding agents
        {"code", "com.microsoft.VSCode"},
        {"code-url-handler", "com.microsoft.VSCode"},
        {"com.visualstudio.code", "com.microsoft.VSCode"},
        {"code-insiders", "com.microsoft.VSCodeInsiders"},
        {"cursor", "com.todesktop.230313mzl4w4u92"},
        {"windsurf", "com.exafunction.windsurf"},
        {"dev.zed.zed", "dev.zed.Zed"},
        {"zed", "dev.zed.Zed"},
        {"dev.zed.zed-preview", "dev.zed.Zed-Preview"},
        {"sublime_text", "com.sublimetext.4"},
        {"jetbrains-idea", "com.jetbrains.intellij"},
        {"jetbrains-pycharm", "com.jetbrains.pycharm"},
        {"obsidian", "md.obsidian"},
        {"md.obsidian.obsidian", "md.obsidian"},
        // Messaging, mail and meetings
        {"slack", "com.tinyspeck.slackmacgap"},
        {"com.slack.slack", "com.tinyspeck.slackmacgap"},
        {"discord", "com.hnc.Discord"},
        {"com.discordapp.discord", "com.hnc.Discord"},
        {"signal", "org.whispersystems.signal-desktop"},
        {"signal-desktop", "org.whispersystems.signal-desktop"},
        {"org.signal.signal", "org.whispersystems.signal-desktop"},
        {"thunderbird", "org.mozilla.thunderbird"},
        {"org.mozilla.thunderbird", "org.mozilla.thunderbird"},
        {"zoom", "us.zoom.xos"},
        {"us.zoom.zoom", "us.zoom.xos"},
        {"teams-for-linux", "com.microsoft.teams"},
        {"evernote", "com.evernote.Evernote"},
        {"org.gnome.evolution", "com.apple.mail"},
        {"evolution", "com.apple.mail"},
        {"whatsapp-for-linux", "net.whatsapp.WhatsApp"},
        {"com.github.eneshecan.whatsappforlinux", "net.whatsapp.WhatsApp"},
        {"zapzap", "net.whatsapp.WhatsApp"},
        {"com.rtosta.zapzap", "net.whatsapp.WhatsApp"},
        // Desktop clients that wrap WhatsApp Web stand for WhatsApp Desktop.
        {"io.github.mimbrero.whatsappdesktop", "desktop.WhatsApp"},
        {"whatsapp-desktop-linux", "desktop.WhatsApp"},
        {"whatsdesk", "desktop.WhatsApp"},
        {"com.ktechpit.whatsie", "desktop.WhatsApp"},
        {"whatsie", "desktop.WhatsApp"},
        // The desktop's own file manager, calendar and notes stand for the system's.
        {"org.gnome.nautilus", "com.apple.finder"},
        {"nautilus", "com.apple.finder"},
        {"org.kde.dolphin", "com.apple.finder"},
        {"nemo", "com.apple.finder"},
        {"thunar", "com.apple.finder"},
        {"org.xfce.thunar", "com.apple.finder"},
        {"caja", "com.apple.finder"},
        {"pcmanfm", "com.apple.finder"},
        {"pcmanfm-qt", "com.apple.finder"},
        {"dolphin", "com.apple.finder"},
        {"nemo-desktop", "com.apple.finder"},
        // The desktop's settings applications stand for the system's settings.
        {"gnome-control-center", "com.apple.systempreferences"},
        {"org.gnome.settings", "com.apple.systempreferences"},
        {"org.gnome.controlcenter", "com.apple.systempreferences"},
        {"systemsettings", "com.apple.systempreferences"},
        {"org.kde.systemsettings", "com.apple.systempreferences"},
        {"systemsettings5", "com.apple.systempreferences"},
        {"xfce-settings-manager", "com.apple.systempreferences"},
        {"xfce4-settings-manager", "com.apple.systempreferences"},
        {"cinnamon-settings", "com.apple.systempreferences"},
        {"mate-control-center", "com.apple.systempreferences"},
        {"lxqt-config", "com.apple.systempreferences"},
        {"org.gnome.calendar", "com.apple.iCal"},
        {"org.gnome.notes", "com.apple.Notes"},
        {"bijiben", "com.apple.Notes"},
    };
    std::map<std::string, std::string> m;
    // With emplace the first row for a key wins, and a later row with the same key is dropped
    // without an error. Check for an existing row before adding one, or the new mapping may have
    // no effect.
    for (auto [linuxId, bundle] : rows)
      m.emplace(linuxId, bundle);
    return m;
  }();
  return entries;
}

// Table identifier -> the name of the Linux application the table maps onto it.
const std::map<std::string, std::string, std::less<>>& names() {
  // The std::less<> comparator lets find take a string_view without building a std::string. Every
  // identifier on the right of table() has an entry here; a new one needs its own, or linuxName
  // returns nothing for it. Names need not be unique: two identifiers share "WhatsApp", so a name
  // can't be turned back into one identifier.
  static const std::map<std::string, std::string, std::less<>> entries{
      {"com.google.Chrome", "Google Chrome"},
      {"com.google.Chrome.beta", "Google Chrome Beta"},
      {"com.google.Chrome.canary", "Google Chrome Unstable"},
      {"org.mozilla.firefox", "Firefox"},
      {"com.microsoft.edgemac", "Microsoft Edge"},
      {"com.brave.Browser", "Brave"},
      {"com.vivaldi.Vivaldi", "Vivaldi"},
      {"com.operasoftware.Opera", "Opera"},
      {"com.apple.Terminal", "Terminal"},
      {"com.mitchellh.ghostty", "Ghostty"},
      {"dev.warp", "Warp"},
      {"net.kovidgoyal.kitty", "kitty"},
      {"org.alacritty", "Alacritty"},
      {"com.github.wez.wezterm", "WezTerm"},
      {"co.zeit.hyper", "Hyper"},
      {"com.microsoft.VSCode", "Visual Studio Code"},
      {"com.microsoft.VSCodeInsiders", "Visual Studio Code Insiders"},
      {"com.todesktop.230313mzl4w4u92", "Cursor"},
      {"com.exafunction.windsurf", "Windsurf"},
      {"dev.zed.Zed", "Zed"},
      {"dev.zed.Zed-Preview", "Zed Preview"},
      {"com.sublimetext.4", "Sublime Text"},
      {"com.jetbrains.intellij", "IntelliJ IDEA"},
      {"com.jetbrains.pycharm", "PyCharm"},
      {"md.obsidian", "Obsidian"},
      {"com.tinyspeck.slackmacgap", "Slack"},
      {"com.hnc.Discord", "Discord"},
      {"org.whispersystems.signal-desktop", "Signal"},
      {"org.mozilla.thunderbird", "Thunderbird"},
      {"us.zoom.xos", "Zoom"},
      {"com.microsoft.teams", "Teams for Linux"},
      {"com.evernote.Evernote", "Evernote"},
      {"com.apple.mail", "Evolution"},
      {"net.whatsapp.WhatsApp", "WhatsApp"},
      {"desktop.WhatsApp", "WhatsApp"},
      {"com.apple.finder", "Files"},
      {"com.apple.systempreferences", "Settings"},
      {"com.apple.iCal", "Calendar"},
      {"com.apple.Notes", "Notes"},
  };
  return entries;
}

} // namespace

// Expects a table identifier in its exact case: "com.google.Chrome" gives "Google Chrome", but
// "com.google.chrome" and the Linux id "firefox" give nothing. As many ids share one identifier,
// the name may differ from the program in use: "konsole" maps to "com.apple.Terminal", whose name
// is "Terminal".
std::optional<std::string> ApplicationAliases::linuxName(std::string_view bundleIdentifier) {
  auto it = names().find(bundleIdentifier);
  if (it == names().end())
    return std::nullopt;
  return it->second;
}

// Accepts desktop file ids, window classes and program names alike, in any ASCII case. Only whole
// ids match, never a prefix or a path, so an id with an extra suffix needs its own row. An empty
// or unknown id gives nullopt, which resolve relies on to move on to its next candidate.
std::optional<std::string> ApplicationAliases::bundleIdentifier(std::string_view linuxId) {
  // Lowering comes before the suffix test, so an ending written ".Desktop" is removed as well.
  std::string key = lowered(linuxId);
  // The size test keeps size() - 8 from wrapping around on short ids and leaves a bare ".desktop"
  // alone. "org.gnome.Nautilus.desktop" has 26 characters and is cut to the 18 of
  // "org.gnome.nautilus". The dot is part of the comparison, so "signal-desktop" and
  // "io.github.mimbrero.whatsappdesktop" stay whole and match their rows.
  if (key.size() > 8 && key.compare(key.size() - 8, 8, ".desktop") == 0)
    key.resize(key.size() - 8);
  auto it = table().find(key);
  if (it == table().end())
    return std::nullopt;
  return it->second;
}

// Returns either a table identifier or, if no candidate is in the table, the desktop id itself. A
// caller therefore can't assume that the result has an entry in names().
std::optional<std::string>
ApplicationAliases::resolve(const std::optional<std::string>& desktopId,
                            const std::optional<std::string>& wmClass,
                            const std::optional<std::string>& wmInstance) {
  // A table match on any candidate beats the raw desktop id. With the desktop id
  // "my-shell.desktop" and the class "XTerm", the first lookup fails and the second gives
  // "com.apple.Terminal". When several candidates match, the earliest wins. The loop goes over
  // pointers so that the optional strings aren't copied, and it skips both absent and empty ones.
  for (const auto* candidate : {&desktopId, &wmClass, &wmInstance})
    if (*candidate && !(*candidate)->empty())
      if (auto id = bundleIdentifier(**candidate))
        return id;
  // The id goes back exactly as received, with its case and any ".desktop" ending:
  // "org.example.Editor.desktop" is not shortened. Code that compares or stores these results sees
  // that spelling, not the lowered key.
  if (desktopId && !desktopId->empty())
    return *desktopId;
  // Reached when no candidate is in the table and the desktop id is absent or empty. An unknown
  // window class or instance is not returned in its place, even when it is the only value given.
  return std::nullopt;
}

} // namespace orv
