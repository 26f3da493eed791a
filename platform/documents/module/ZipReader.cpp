/*
 * Reads zip archives from memory with libarchive, going forward through the entries. Both public
 * functions open a fresh reader over the bytes and hand a visitor to eachEntry, which applies the
 * entry cap and skips anything that is not a regular file. The visitor's return value steers the
 * loop: true goes on, false stops.
 */
#include "platform/documents/module/DocumentReaders.h"

#include <archive.h>
#include <archive_entry.h>

#include <functional>
#include <memory>

namespace orv::documents {
namespace {

using ArchivePtr = std::unique_ptr<archive, decltype(&archive_read_free)>;

// libarchive reads from `bytes` in place, so they must outlive the returned handle. Null means the
// reader could not be set up.
ArchivePtr openZip(std::string_view bytes) {
  ArchivePtr a(archive_read_new(), &archive_read_free);
  if (!a || archive_read_support_format_zip(a.get()) != ARCHIVE_OK ||
      archive_read_open_memory(a.get(), bytes.data(), bytes.size()) != ARCHIVE_OK)
    return ArchivePtr(nullptr, &archive_read_free);
  return a;
}

// Calls `visit` with each regular entry until it returns false; false when the archive could
// not be read to the end of what was visited.
bool eachEntry(archive* a, const ZipArchive::Limits& limits,
               const std::function<bool(archive_entry*)>& visit) {
  archive_entry* entry = nullptr;
  for (std::size_t seen = 0; seen < limits.maximumEntries; ++seen) {
    const int status = archive_read_next_header(a, &entry);
    if (status == ARCHIVE_EOF)
      return true;
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
      return false;
    // Directories and other non-regular entries are not visited, yet they count towards
    // `maximumEntries`.
    if (archive_entry_filetype(entry) == AE_IFREG && !visit(entry))
      return true;
  }
  return true;
}

} // namespace

std::optional<std::vector<std::string>> zipEntryNames(std::string_view bytes,
                                                      ZipArchive::Limits limits) {
  ArchivePtr a = openZip(bytes);
  if (!a)
    return std::nullopt;
  std::vector<std::string> names;
  const bool read = eachEntry(a.get(), limits, [&](archive_entry* e) {
    if (const char* name = archive_entry_pathname(e))
      names.emplace_back(name);
    return true;
  });
  // Names read before an error are still returned; only a failure with no name at all gives
  // nothing. An archive without regular entries gives an empty list.
  if (!read && names.empty())
    return std::nullopt;
  return names;
}

std::optional<std::string> zipEntry(std::string_view bytes, std::string_view path,
                                    ZipArchive::Limits limits, bool* overCap) {
  ArchivePtr a = openZip(bytes);
  if (!a)
    return std::nullopt;
  std::optional<std::string> content;
  // The result of eachEntry is not needed: `content` is set only once an entry has been read to
  // its end, so a read error or an exceeded cap leaves it empty.
  eachEntry(a.get(), limits, [&](archive_entry* e) {
    const char* name = archive_entry_pathname(e);
    if (!name || path != name)
      return true;
    std::string out;
    char buffer[64 * 1024];
    for (;;) {
      const la_ssize_t n = archive_read_data(a.get(), buffer, sizeof buffer);
      if (n < 0)
        return false;
      if (n == 0)
        break;
      // Checked on unpacked bytes before they are appended, so `out` never grows past the cap.
      // Content of exactly the cap passes; with a cap of 999, an entry of 1000 bytes is refused.
      // `overCap` is only ever set to true, so the caller must start it at false.
      if (out.size() + std::size_t(n) > limits.maximumEntryBytes) {
        if (overCap)
          *overCap = true;
        return false;
      }
      out.append(buffer, std::size_t(n));
    }
    content = std::move(out);
    // Stops at the first match, so a later entry with the same path is not looked at.
    return false;
  });
  return content;
}

} // namespace orv::documents
