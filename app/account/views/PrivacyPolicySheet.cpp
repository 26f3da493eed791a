/*
 * Supplies the privacy text to LegalDocumentSheet, which does all the rest.
 */
#include "app/account/views/PrivacyPolicySheet.h"

namespace orv {

PrivacyPolicySheet::PrivacyPolicySheet(std::function<void()> onClose, QWidget* parent)
    : LegalDocumentSheet(LegalDocument::privacy(), std::move(onClose), parent) {}

} // namespace orv
