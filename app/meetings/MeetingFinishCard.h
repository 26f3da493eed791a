#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// What the card shown over the notch after a meeting says about the saved note.
struct MeetingFinishCard {
  struct Person {
    std::int64_t id = 0; // identity of the chip within the card
    std::string name;    // "You" and "Them" are the two generic sides
    bool isOwner = false;
    std::int64_t ordinal = 0; // picks the chip colour

    bool operator==(const Person&) const = default;
  };

  std::string title;
  std::string duration;       // ready-made display text
  std::vector<Person> people; // owner first
  std::vector<std::string> points;
  std::optional<std::int64_t> noteID; // none while saving

  bool operator==(const MeetingFinishCard&) const = default;
};

} // namespace orv
