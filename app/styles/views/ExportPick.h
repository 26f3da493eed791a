#pragma once

#include "app/styles/text/WhatsAppExportParser.h"

#include <string>
#include <vector>

namespace orv {

// One parsed chat export awaiting the choice of whose messages to learn from.
struct ExportPick {
  std::string id;       // a new UUID per parsed export
  std::string fileName; // the file's last path component
  std::vector<WhatsAppExportParser::Message> messages;
  std::vector<WhatsAppExportParser::Sender> senders; // most messages first
  bool operator==(const ExportPick&) const = default;
};

} // namespace orv
