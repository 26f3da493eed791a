#pragma once

#include "app/styles/text/WhatsAppExportParser.h"

#include <filesystem>
#include <variant>

// The files of a WhatsApp chat export: the .zip archive (read in memory, nothing unpacked to
// disk) or the plain .txt file, and the import of either as the Styles settings run it.
namespace orv::WhatsAppExportParser {

// What a chat file may hold, and how many entries an archive may list, before it is refused
// (`tooLarge`, `tooManyFiles`; their texts name these caps).
inline constexpr size_t maximumChatBytes = 64 * 1024 * 1024;
inline constexpr size_t maximumArchiveEntries = 10'000;

using TextResult = std::variant<std::string, ImportError>;

// The chat text inside a .zip export: "_chat.txt", else the first .txt whose name begins with
// "WhatsApp Chat" (any case), else the first .txt, in archive order; entries under "__MACOSX/"
// are skipped. `unreadable` for anything that is not such an archive, `tooManyFiles` for an
// archive over the entry cap, `tooLarge` for a chat file over the size cap.
TextResult unzipChatText(const std::filesystem::path& zip);
// The text of a plain export file: a regular file of at most maximumChatBytes (else
// `tooLarge`), decoded.
TextResult readExportFile(const std::filesystem::path& file);

struct Import {
  std::vector<Message> messages;
  std::vector<Sender> senders;
};
// One dropped or chosen file: a ".zip" (any case) is unpacked, any other file read as text;
// `noMessages` when no sender is found. Blocks; callers run it off the main executor.
std::variant<Import, ImportError> importFile(const std::filesystem::path& file);

} // namespace orv::WhatsAppExportParser
