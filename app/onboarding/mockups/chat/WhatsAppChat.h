#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// One row of the chat mock-up's chat list.
struct WhatsAppChat {
  // The picture of a chat: initials on a gradient disc, or a group or person silhouette.
  struct Avatar {
    enum class Kind { initials, group, person };
    Kind kind = Kind::person;
    std::string initials;    // `initials` only
    std::uint32_t color = 0; // 0xRRGGBB
    bool operator==(const Avatar&) const = default;
  };
  enum class Ticks { read, sent };

  std::string id; // a random UUID made when the demo list is built
  std::string name;
  std::string when;
  std::string preview;
  Avatar avatar;
  std::optional<Ticks> ticks;
  bool pinned = false;
  std::optional<int> unread;
  bool active = false;

  // The eight demo chats, made once for the life of the process.
  static const std::vector<WhatsAppChat>& demoList();
  // The open chat's contact: its full name and its initials avatar, shared by the list's second
  // row and the pane header.
  static const std::string& openContactName();
  static const Avatar& openContactAvatar();
};

} // namespace orv
