#pragma once

#include "platform/documents/ZipArchive.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The readers over poppler, libxml2 and libarchive, linked into the module "documents" (and
// into this folder's tests): DocumentText and ZipArchive call them through its table.
namespace orv::documents {

std::optional<std::string> pdfText(std::string_view bytes);
std::optional<std::string> docxText(std::string_view bytes);
std::optional<std::string> odtText(std::string_view bytes);
std::optional<std::string> htmlText(std::string_view bytes);
std::optional<std::vector<std::string>> zipEntryNames(std::string_view bytes,
                                                      ZipArchive::Limits limits);
std::optional<std::string> zipEntry(std::string_view bytes, std::string_view path,
                                    ZipArchive::Limits limits, bool* overCap);

} // namespace orv::documents
