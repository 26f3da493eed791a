#pragma once

#include <QByteArray>

#include <filesystem>
#include <optional>
#include <string>

namespace orv {

class NoteExportFolder;

// The one-page A4 PDF of a note: "Orvindle", the title and the body, each cut at its box.
QByteArray renderNotePDF(const std::string& title, const std::string& body);
// Writes the note's PDF into the private export folder under the title's file name; the
// file, or none when it could not be written.
std::optional<std::filesystem::path> makeNotePDF(const std::string& title, const std::string& body);
std::optional<std::filesystem::path> makeNotePDF(const std::string& title, const std::string& body,
                                                 NoteExportFolder& folder);

} // namespace orv
