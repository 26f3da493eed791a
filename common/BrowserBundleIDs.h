#pragma once

#include <set>
#include <string>

namespace orv {

// The browsers whose windows show web sites, by bundle identifier: the application's destination
// tables and the detector service's meeting scan look at the same ones.
inline const std::set<std::string>& knownBrowserBundleIDs() {
  static const std::set<std::string> ids{"com.google.Chrome",
                                         "com.google.Chrome.beta",
                                         "com.google.Chrome.canary",
                                         "com.apple.Safari",
                                         "com.apple.SafariTechnologyPreview",
                                         "com.microsoft.edgemac",
                                         "com.brave.Browser",
                                         "company.thebrowser.Browser",
                                         "company.thebrowser.dia",
                                         "org.mozilla.firefox",
                                         "com.operasoftware.Opera",
                                         "com.vivaldi.Vivaldi"};
  return ids;
}

} // namespace orv
