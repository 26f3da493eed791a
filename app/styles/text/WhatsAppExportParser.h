#pragma once

#include "base/IcuRegex.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads a WhatsApp chat export: its messages with their senders, and the number of messages per
// sender, so that the user can pick whose writing a person style learns from. No state; the
// header patterns are built once.
namespace orv::WhatsAppExportParser {

struct Message {
  std::string sender; // as written, trimmed of spaces and tabs; 1 to 60 characters
  std::string text;   // cleaned, never empty; lines joined with a line feed
  bool operator==(const Message&) const = default;
};

struct Sender {
  std::string name;
  int count = 0;
  bool operator==(const Sender&) const = default;
};

// `tooLarge`: a chat file over 64 MiB; `tooManyFiles`: an archive of over 10,000 entries (the
// caps of WhatsAppExportFiles.h).
enum class ImportError { unreadable, noMessages, tooLarge, tooManyFiles };
// The user-facing text of an import error.
std::string description(ImportError error);

inline constexpr size_t maximumSenderCharacters = 60;

// The messages of an export's text, in file order.
std::vector<Message> parse(std::string_view text);
// One entry per sender name, most messages first, equal counts by name.
std::vector<Sender> senders(const std::vector<Message>& messages);
// Without edit markers and attachment lines, trimmed; may be empty.
std::string cleanText(std::string_view raw);
// A system line (deleted message, missed call, shared location...) or a media placeholder.
bool isSystemText(std::string_view text);

// An export's bytes as text: UTF-8, else UTF-16 by its byte-order mark (little-endian without
// one). Nothing when neither fits; bytes holding NUL are not taken as UTF-8 (they are UTF-16).
std::optional<std::string> decodeExportText(std::string_view bytes);

const IcuRegex& bracketedHeaderPattern();
const IcuRegex& dashHeaderPattern();
const std::vector<std::string>& systemPhrases();

} // namespace orv::WhatsAppExportParser
