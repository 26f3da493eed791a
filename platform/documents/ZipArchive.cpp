/*
 * Forwards to the function table that documentsModule() returns; the short overloads first fill in
 * default Limits. When there is no table the answer is nothing, just as for an unreadable archive,
 * and `overCap` keeps the value the caller gave it.
 */
#include "platform/documents/ZipArchive.h"

#include "platform/documents/DocumentsModuleTable.h"

namespace orv {

std::optional<std::vector<std::string>> ZipArchive::entryNames(std::string_view bytes) {
  return entryNames(bytes, Limits{});
}

std::optional<std::string> ZipArchive::entry(std::string_view bytes, std::string_view path) {
  return entry(bytes, path, Limits{});
}

std::optional<std::vector<std::string>> ZipArchive::entryNames(std::string_view bytes,
                                                               Limits limits) {
  const auto* module = documentsModule();
  return module ? module->zipEntryNames(bytes, limits) : std::nullopt;
}

std::optional<std::string> ZipArchive::entry(std::string_view bytes, std::string_view path,
                                             Limits limits, bool* overCap) {
  const auto* module = documentsModule();
  return module ? module->zipEntry(bytes, path, limits, overCap) : std::nullopt;
}

} // namespace orv
