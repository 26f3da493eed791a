#pragma once

#include "platform/documents/ZipArchive.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// What the module "documents" offers (base/FeatureModule.h): the readers over poppler, libxml2
// and libarchive, which the program does not link.
struct DocumentsModuleTable {
  std::optional<std::string> (*pdf)(std::string_view bytes);
  std::optional<std::string> (*docx)(std::string_view bytes);
  std::optional<std::string> (*odt)(std::string_view bytes);
  std::optional<std::string> (*html)(std::string_view bytes);
  std::optional<std::vector<std::string>> (*zipEntryNames)(std::string_view bytes,
                                                           ZipArchive::Limits limits);
  std::optional<std::string> (*zipEntry)(std::string_view bytes, std::string_view path,
                                         ZipArchive::Limits limits, bool* overCap);
};

inline constexpr const char* documentsModuleName = "documents";
inline constexpr const char* documentsModuleEntry = "orvDocumentsModule";

// The module's table, opened at the first call; none when it cannot be opened (its error is
// logged, and told by DocumentText::unavailable()).
const DocumentsModuleTable* documentsModule();

} // namespace orv
