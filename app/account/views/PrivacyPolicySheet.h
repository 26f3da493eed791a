#pragma once

#include "app/account/views/LegalDocumentSheet.h"

namespace orv {

// The built-in privacy policy in its sheet.
class PrivacyPolicySheet : public LegalDocumentSheet {
  Q_OBJECT
public:
  explicit PrivacyPolicySheet(std::function<void()> onClose = {}, QWidget* parent = nullptr);
};

} // namespace orv
