#include "app/styles/StyleApp.h"

#include "app/dictation/destination/AppStyleGuide.h"
#include "app/dictation/destination/WebHosts.h"
#include "app/styles/FirstUseStyle.h"

#include <unicode/coll.h>
#include <unicode/unistr.h>

#include <memory>

#include <algorithm>
#include <set>

namespace orv {

const std::vector<StyleApp>& StyleApp::builtIn() {
  static const std::vector<StyleApp> apps{
      {"WhatsApp",
       {"net.whatsapp.WhatsApp", WebHosts::whatsAppWeb},
       "net.whatsapp.WhatsApp",
       std::nullopt},
      {"Gmail", {WebHosts::gmail}, std::nullopt, std::string(WebHosts::gmail)},
      {"Slack",
       {"com.tinyspeck.slackmacgap", WebHosts::slack},
       "com.tinyspeck.slackmacgap",
       std::nullopt},
      // The four applications of the onboarding's style step, where their styles are chosen;
      // the desktop's notes application is found under the notes table identifier.
      {"Notes", {"com.apple.Notes"}, "com.apple.Notes", std::nullopt},
  };
  return apps;
}

std::vector<StyleApp> StyleApp::all(const SettingsStore& defaults) {
  std::set<std::string> builtInKeys;
  for (const auto& app : builtIn())
    builtInKeys.insert(app.ids.begin(), app.ids.end());
  // A record holding any value that is not a string reads as empty.
  std::vector<std::pair<std::string, std::string>> remembered;
  if (auto record = defaults.dictionary(FirstUseStyle::appsKey)) {
    for (const auto& [key, value] : record->entries.items()) {
      if (!value.is_string()) {
        remembered.clear();
        break;
      }
      if (!key.empty() && !builtInKeys.contains(key))
        remembered.emplace_back(key, value.get<std::string>());
    }
  }
  // Locale-aware and case-insensitive: the collator at secondary strength.
  UErrorCode status = U_ZERO_ERROR;
  // The POSIX locale's collation is plain code-point order: the root one stands in for it.
  icu::Locale locale = icu::Locale::getDefault();
  if (std::string(locale.getVariant()) == "POSIX")
    locale = icu::Locale::getRoot();
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
  if (U_SUCCESS(status) && collator) {
    collator->setStrength(icu::Collator::SECONDARY);
    std::stable_sort(remembered.begin(), remembered.end(), [&](const auto& a, const auto& b) {
      UErrorCode error = U_ZERO_ERROR;
      return collator->compareUTF8(a.second, b.second, error) == UCOL_LESS;
    });
  }
  std::set<std::string> siteIDs;
  for (const auto& site : AppStyleGuide::builtInSites())
    siteIDs.insert(site.id);
  std::vector<StyleApp> apps = builtIn();
  for (const auto& [key, name] : remembered) {
    StyleApp app{name, {key}, std::nullopt, std::nullopt};
    if (siteIDs.contains(key))
      app.host = key;
    else
      app.bundleId = key;
    apps.push_back(std::move(app));
  }
  return apps;
}

} // namespace orv
