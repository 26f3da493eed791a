// The entry point of the module "documents" (platform/documents/DocumentsModuleTable.h).
#include "platform/documents/DocumentsModuleTable.h"
#include "platform/documents/module/DocumentReaders.h"

namespace {

// The entries are matched to the table's members by position. The four text readers share one
// signature, so swapping two of them would still compile.
const orv::DocumentsModuleTable documentsTable{
    &orv::documents::pdfText,  &orv::documents::docxText,      &orv::documents::odtText,
    &orv::documents::htmlText, &orv::documents::zipEntryNames, &orv::documents::zipEntry,
};

} // namespace

// C linkage keeps the exported name unmangled, so it can be looked up as written.
extern "C" __attribute__((visibility("default"))) const void* orvDocumentsModule() {
  return &documentsTable;
}
