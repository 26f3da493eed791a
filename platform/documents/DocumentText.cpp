/*
 * Gives each document format one entry point that answers with text or nothing. PDF, Word,
 * OpenDocument and HTML go through the function table of a separately opened module, while RTF is
 * read by RtfReader and works without that module.
 */
#include "platform/documents/DocumentText.h"

#include "base/FeatureModule.h"
#include "base/TextTrimming.h"
#include "platform/documents/DocumentsModuleTable.h"
#include "platform/documents/RtfReader.h"

namespace orv {

const DocumentsModuleTable* documentsModule() {
  try {
    // A throwing initialisation leaves it to the next call.
    static const DocumentsModuleTable& table =
        FeatureModule::table<DocumentsModuleTable>(documentsModuleName, documentsModuleEntry);
    return &table;
  } catch (const FeatureModuleError&) {
    // Callers turn the null into an empty answer, the same as for an unreadable document;
    // unavailable() tells the two apart.
    return nullptr;
  }
}

std::optional<std::string> DocumentText::unavailable() {
  return FeatureModule::unavailable(documentsModuleName, documentsModuleEntry);
}

std::optional<std::string> DocumentText::pdf(std::string_view bytes) {
  const auto* module = documentsModule();
  return module ? module->pdf(bytes) : std::nullopt;
}

std::optional<std::string> DocumentText::docx(std::string_view bytes) {
  const auto* module = documentsModule();
  return module ? module->docx(bytes) : std::nullopt;
}

std::optional<std::string> DocumentText::odt(std::string_view bytes) {
  const auto* module = documentsModule();
  return module ? module->odt(bytes) : std::nullopt;
}

std::optional<std::string> DocumentText::html(std::string_view bytes) {
  const auto* module = documentsModule();
  return module ? module->html(bytes) : std::nullopt;
}

std::optional<std::string> DocumentText::rtf(std::string_view bytes) {
  auto text = RtfReader::plainText(bytes);
  // RtfReader can succeed with an empty or blank text, which counts as no text here.
  if (!text || TextTrimming::isBlank(*text))
    return std::nullopt;
  return text;
}

} // namespace orv
