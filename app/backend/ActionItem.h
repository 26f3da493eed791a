#pragma once

#include "base/StrictJson.h"

#include <cstdint>
#include <optional>
#include <string>

namespace orv {

// One follow-up item the backend keeps for a note. Only "id", "note_id" and "title" are
// required; every other member takes its default when absent or null, but a value of another
// JSON type still fails. The three enumerations read their text case-insensitively and fall
// back to a default case; fromRawValue<>() elsewhere stays exact.
struct ActionItem {
  enum class Kind { task, email, message, calendar, file };
  enum class Priority { high, normal, low };
  enum class OwnerRole { me, other };

  int64_t id = 0;
  int64_t noteId = 0;
  std::string noteTitle;
  std::string title;
  std::string detail;
  std::string who;
  std::string owner;
  OwnerRole ownerRole = OwnerRole::other;
  std::string whenHint;
  std::optional<std::string> dueDate;
  Priority priority = Priority::normal;
  Kind kind = Kind::task;
  std::optional<std::string> app;
  bool needsFile = false;
  std::string quote;
  double confidence = 1.0;
  std::optional<std::string> doneAt;
  std::optional<std::string> dismissedAt;
  std::string createdAt;

  static constexpr std::string_view jsonTypeName = "ActionItem";
  static ActionItem decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const ActionItem&) const = default;
};

template <> struct EnumCases<ActionItem::Kind> {
  static constexpr std::string_view typeName = "Kind";
  static constexpr std::array cases{
      std::pair{ActionItem::Kind::task, std::string_view("task")},
      std::pair{ActionItem::Kind::email, std::string_view("email")},
      std::pair{ActionItem::Kind::message, std::string_view("message")},
      std::pair{ActionItem::Kind::calendar, std::string_view("calendar")},
      std::pair{ActionItem::Kind::file, std::string_view("file")},
  };
};

template <> struct EnumCases<ActionItem::Priority> {
  static constexpr std::string_view typeName = "Priority";
  static constexpr std::array cases{
      std::pair{ActionItem::Priority::high, std::string_view("high")},
      std::pair{ActionItem::Priority::normal, std::string_view("normal")},
      std::pair{ActionItem::Priority::low, std::string_view("low")},
  };
};

template <> struct EnumCases<ActionItem::OwnerRole> {
  static constexpr std::string_view typeName = "OwnerRole";
  static constexpr std::array cases{
      std::pair{ActionItem::OwnerRole::me, std::string_view("me")},
      std::pair{ActionItem::OwnerRole::other, std::string_view("other")},
  };
};

} // namespace orv
