#pragma once

#include "app/account/views/LegalDocumentSheet.h"

namespace orv {

// The built-in terms of service in its sheet.
class TermsOfServiceSheet : public LegalDocumentSheet {
  Q_OBJECT
public:
  explicit TermsOfServiceSheet(std::function<void()> onClose = {}, QWidget* parent = nullptr);
};

} // namespace orv
