/*
 * Hands the terms text, the close action and the parent to LegalDocumentSheet.
 */
#include "app/account/views/TermsOfServiceSheet.h"

namespace orv {

TermsOfServiceSheet::TermsOfServiceSheet(std::function<void()> onClose, QWidget* parent)
    : LegalDocumentSheet(LegalDocument::terms(), std::move(onClose), parent) {}

} // namespace orv
