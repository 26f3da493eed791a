#pragma once

#include "app/account/LegalDocument.h"

#include <QDialog>

#include <functional>

class QScrollArea;

namespace orv {

// A legal document in a fixed 560 x 600 modal dialog: a header with the title, the "Last
// updated" line and a close button, a hairline, then the scrolling body (version, effective
// date, the opening paragraphs, one card per section, the footer). Colours follow the
// appearance the dialog is drawn in. The close button runs `onClose` when one is given (the
// presenter then closes the dialog); without one the dialog dismisses itself.
class LegalDocumentSheet : public QDialog {
  Q_OBJECT
public:
  static constexpr int sheetWidth = 560;
  static constexpr int sheetHeight = 600;

  LegalDocumentSheet(const LegalDocument& document, std::function<void()> onClose,
                     QWidget* parent = nullptr);
  const LegalDocument& document() const { return document_; }
  // What the close button does.
  void closeTapped();
  QScrollArea* body() const { return body_; }

private:
  QWidget* makeHeader(bool dark);
  QWidget* makeBody(bool dark);

  LegalDocument document_;
  std::function<void()> onClose_;
  QScrollArea* body_ = nullptr;
};

} // namespace orv
