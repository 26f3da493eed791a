#pragma once

#include <string>
#include <vector>

namespace orv {

// One entry of the open chat's thread: a day chip or a message.
struct WhatsAppThreadItem {
  enum class Kind { day, message };
  Kind kind = Kind::message;
  std::string label; // `day`
  bool out = false;  // `message`: sent by the user
  std::string text;
  std::string when;

  static WhatsAppThreadItem day(std::string label) {
    return {Kind::day, std::move(label), false, {}, {}};
  }
  static WhatsAppThreadItem message(bool out, std::string text, std::string when) {
    return {Kind::message, {}, out, std::move(text), std::move(when)};
  }

  // The eleven items of the demo conversation, oldest first.
  static const std::vector<WhatsAppThreadItem>& demoThread();
};

} // namespace orv
