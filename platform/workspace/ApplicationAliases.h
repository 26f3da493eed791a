#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orv {

// Linux applications named by the identifiers the destination tables use ("com.google.Chrome",
// "com.apple.Terminal"...). Keys are desktop-file ids (without ".desktop") and WM_CLASS
// values, compared ignoring ASCII case; an application not in the table keeps its desktop id.
class ApplicationAliases {
public:
  // The table identifier of a desktop id or WM_CLASS value; none when it has no entry.
  static std::optional<std::string> bundleIdentifier(std::string_view linuxId);

  // The name of the Linux application that a table identifier stands for ("Evolution" for
  // "com.apple.mail"); none for an identifier no Linux application maps onto.
  static std::optional<std::string> linuxName(std::string_view bundleIdentifier);

  // The identifier a window's application reports: the first of its desktop id, WM_CLASS class
  // and WM_CLASS instance that has an entry; else the desktop id; else none.
  static std::optional<std::string> resolve(const std::optional<std::string>& desktopId,
                                            const std::optional<std::string>& wmClass,
                                            const std::optional<std::string>& wmInstance);
};

} // namespace orv
