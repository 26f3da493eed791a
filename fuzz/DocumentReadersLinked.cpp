// DocumentText and ZipArchive over the readers themselves, for the fuzzers: they link the
// readers (platform/documents/module/) rather than open the module the application does.
#include "base/TextTrimming.h"
#include "platform/documents/DocumentText.h"
#include "platform/documents/RtfReader.h"
#include "platform/documents/ZipArchive.h"
#include "platform/documents/module/DocumentReaders.h"

namespace orv {

// Handed on as the reader returns it; unlike rtf below, no check for blank text is made here.
std::optional<std::string> DocumentText::pdf(std::string_view bytes) {
  return documents::pdfText(bytes);
}

std::optional<std::string> DocumentText::docx(std::string_view bytes) {
  return documents::docxText(bytes);
}

std::optional<std::string> DocumentText::odt(std::string_view bytes) {
  return documents::odtText(bytes);
}

std::optional<std::string> DocumentText::html(std::string_view bytes) {
  return documents::htmlText(bytes);
}

// RTF goes to RtfReader directly, and blank text is turned into no result. A document holding
// nothing but spaces therefore looks the same to the caller as one that could not be read.
std::optional<std::string> DocumentText::rtf(std::string_view bytes) {
  auto text = RtfReader::plainText(bytes);
  // The empty optional is tested first, because the blank check dereferences it.
  if (!text || TextTrimming::isBlank(*text))
    return std::nullopt;
  return text;
}

std::optional<std::string> DocumentText::unavailable() {
  return std::nullopt;
}

// Without limits from the caller, a default Limits applies.
std::optional<std::vector<std::string>> ZipArchive::entryNames(std::string_view bytes) {
  return documents::zipEntryNames(bytes, Limits{});
}

// Uses the default limits and passes null for the overCap flag, so this form gives the caller no
// flag to look at.
std::optional<std::string> ZipArchive::entry(std::string_view bytes, std::string_view path) {
  return documents::zipEntry(bytes, path, Limits{}, nullptr);
}

std::optional<std::vector<std::string>> ZipArchive::entryNames(std::string_view bytes,
                                                               Limits limits) {
  return documents::zipEntryNames(bytes, limits);
}

// The caller's limits and flag pointer go to the reader unchanged.
std::optional<std::string> ZipArchive::entry(std::string_view bytes, std::string_view path,
                                             Limits limits, bool* overCap) {
  return documents::zipEntry(bytes, path, limits, overCap);
}

} // namespace orv
